#pragma once

#include "FilterCategories.h"
#include "models/availability/VehicleResponse.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

class QThreadPool;

namespace tarvo {

// The ticked filter options, per category raw value.
using FilterSelection = QHash<QString, QSet<QString>>;

// The price range of the filters, in single precision like the slider that edits it. Amounts
// are narrowed to the same precision before they are compared, so a bound taken from a price
// point never excludes the price it came from.
struct PriceRange
{
    float lower = 0.0f;
    float upper = 1.0f;

    bool contains(double amount) const
    {
        const float a = float(amount);
        return lower <= a && a <= upper;
    }
    friend bool operator==(const PriceRange &, const PriceRange &) = default;
};

// One option of a filter group: whether some offer has it together with the other ticks and a
// price in range, and the lowest such price as text ("" when none).
struct FilterOptionRow
{
    Q_GADGET
    Q_PROPERTY(QString option MEMBER option)
    Q_PROPERTY(bool isAvailable MEMBER isAvailable)
    Q_PROPERTY(QString lowestPrice MEMBER lowestPrice)

public:
    QString option;
    bool isAvailable = false;
    QString lowestPrice;

    friend bool operator==(const FilterOptionRow &, const FilterOptionRow &) = default;
};

namespace filtering {

// The threads that passes and offer tables are worked out on, apart from the application's
// pool. A tap starts a pass while the GUI thread is still handling it, and a thread that has
// slept since the last pass is owed time: where no other processor is free, the scheduler can
// hand it the GUI thread's processor on the spot. Work on these threads calls
// settlePassThread() first, and then waits for its turn instead, with the same share of the
// processor as any other thread.
QThreadPool *passPool();
void settlePassThread();

// Floor of the smallest and ceiling of the largest first-price amount; 0 and 1 when no offer
// has a price.
double minimumPrice(const QList<VehicleResponse> &vehicles);
double maximumPrice(const QList<VehicleResponse> &vehicles);
PriceRange fullRange(const QList<VehicleResponse> &vehicles);

// Every price of every offer, distinct and ascending.
QList<float> pricePoints(const QList<VehicleResponse> &vehicles);

// How many offers pass the filters: what "Show results" would list.
qsizetype countMatching(const QList<VehicleResponse> &vehicles, const FilterSelection &selection,
                        PriceRange range);

// What the filters look at in every offer of an answer, read once: each category's value as a
// number standing for its text, and the prices in the precision of the range. Counting over it
// touches no text and allocates nothing, so a tick can count on the GUI thread at once.
struct OfferTable
{
    // Per category (in the order of allFilterCategories): the number of each distinct value,
    // and each offer's value as that number.
    std::array<QHash<QString, int>, allFilterCategories.size()> valueNumbers;
    std::array<QList<int>, allFilterCategories.size()> offerValues;
    // The prices of offer i are prices[priceStart[i]] up to prices[priceStart[i + 1]].
    QList<float> prices;
    QList<qsizetype> priceStart;
};
OfferTable offerTable(const QList<VehicleResponse> &vehicles);
// The same count as countMatching() over the offers the table was read from.
qsizetype countMatching(const OfferTable &table, const FilterSelection &selection,
                        PriceRange range);

// The positions in `vehicles` of the offers that pass the filters, sorted by `sortOption` when
// one is given (else in the order given): what the results list shows after "Show results".
QList<qsizetype> sortAndFilterPositions(const QList<VehicleResponse> &vehicles,
                                        const std::optional<QString> &sortOption,
                                        const FilterSelection &selection, PriceRange range);
// The same offers themselves.
QList<VehicleResponse> sortAndFilter(const QList<VehicleResponse> &vehicles,
                                     const std::optional<QString> &sortOption,
                                     const FilterSelection &selection, PriceRange range);

// Stable, ascending by the offer's sort index under `sortOption` (letter case ignored);
// offers without one come last, in the order given.
QList<VehicleResponse> sortVehicles(const QList<VehicleResponse> &vehicles,
                                    const QString &sortOption);

// The rows of every group, keyed by the category's raw value: each category's distinct
// values in string order. The one `currencySymbol` serves every row.
QHash<QString, QList<FilterOptionRow>>
allFilterOptions(const QList<VehicleResponse> &vehicles, const FilterSelection &selection,
                 PriceRange range, const std::optional<QString> &currencySymbol);

// What one pass over the offers gives the results: the list "Show results" shows when asked
// for, as positions in the offers the pass was given, and the rows of every filter group. A
// pass for the sheet alone leaves the list empty.
struct FilterPass
{
    QList<qsizetype> shown;
    QHash<QString, QList<FilterOptionRow>> rows;
};
FilterPass filterPass(const QList<VehicleResponse> &vehicles,
                      const std::optional<QString> &sortOption, const FilterSelection &selection,
                      PriceRange range, const std::optional<QString> &currencySymbol,
                      bool withList);

// "Capitalised" under the current locale, spaces removed: "distance to location" gives
// "DistanceToLocation".
QString sortOptionDisplayName(const QString &name);

} // namespace filtering

} // namespace tarvo
