/*
 * Filters, sorts and counts the offers of an answer and works out the rows of the filter groups.
 * Filtering yields positions in the given list, which are then stably sorted and, where the offers
 * themselves are wanted, copied out by pick(). Ticks are alternatives within a category but
 * requirements across categories, and an offer also needs a price in range. Counting has two forms
 * that must agree: one reads the offers, the other an OfferTable built from them beforehand. The
 * passes work only on their arguments, so they can run away from the GUI thread; the thread pool
 * and each thread's scheduling policy are what outlives a call.
 */
#include "ResultsFiltering.h"

#include "components/PriceFormatter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif

using namespace Qt::StringLiterals;

namespace tarvo::filtering {

namespace {

// Only an offer's first price counts towards the bounds, while matching accepts any of its prices.
// An offer priced 50 and 80 thus adds 50 to the bounds but still matches a range of 70 to 90.
// Offers without prices are skipped, since constFirst() needs a non-empty list.
template<typename F>
void forEachFirstAmount(const QList<VehicleResponse> &vehicles, F &&f)
{
    for (const VehicleResponse &vehicle : vehicles)
        if (!vehicle.prices.isEmpty())
            f(vehicle.prices.constFirst().cost.amount);
}

// An offer without prices is never in range, not even in the full one, because any_of over nothing
// is false.
bool someOfItsPricesInRange(const VehicleResponse &vehicle, PriceRange range)
{
    return std::any_of(vehicle.prices.begin(), vehicle.prices.end(),
                       [range](const Price &price) { return range.contains(price.cost.amount); });
}

} // namespace

double minimumPrice(const QList<VehicleResponse> &vehicles)
{
    // Empty until the first amount arrives, so that a real price of 0 is not mistaken for "no
    // prices".
    std::optional<double> smallest;
    forEachFirstAmount(vehicles,
                       [&](double a) { smallest = smallest ? std::min(*smallest, a) : a; });
    return smallest ? std::floor(*smallest) : 0.0;
}

double maximumPrice(const QList<VehicleResponse> &vehicles)
{
    std::optional<double> largest;
    forEachFirstAmount(vehicles, [&](double a) { largest = largest ? std::max(*largest, a) : a; });
    return largest ? std::ceil(*largest) : 1.0;
}

// Rounding outwards keeps every first price inside: 45.30 and 80.10 give 45 to 81. A lone first
// price of 45 gives 45 to 45, a range without span.
PriceRange fullRange(const QList<VehicleResponse> &vehicles)
{
    return {float(minimumPrice(vehicles)), float(maximumPrice(vehicles))};
}

QList<float> pricePoints(const QList<VehicleResponse> &vehicles)
{
    QList<float> points;
    for (const VehicleResponse &vehicle : vehicles)
        for (const Price &price : vehicle.prices)
            points.append(float(price.cost.amount));
    // unique() drops only equal neighbours, so the sort has to come first. The amounts are already
    // narrowed to float here, so two that differ only beyond that precision become one point.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

namespace {

// The non-empty ticks per category, looked up once per pass rather than once per offer.
using TickedCategories = QList<std::pair<FilterCategories, const QSet<QString> *>>;

// The result points into the sets of `selection`, which must outlive it and stay unchanged
// meanwhile. A category without ticks is left out and so restricts nothing.
TickedCategories tickedCategories(const FilterSelection &selection)
{
    TickedCategories ticked;
    for (FilterCategories category : allFilterCategories) {
        const auto found = selection.constFind(rawValue(category));
        if (found != selection.cend() && !found->isEmpty())
            ticked.append({category, &*found});
    }
    return ticked;
}

// With A and B ticked in one category and C in another, an offer needs A or B, and also C. With
// nothing ticked the price alone decides.
bool matches(const VehicleResponse &vehicle, const TickedCategories &ticked, PriceRange range)
{
    for (const auto &[category, options] : ticked)
        if (!options->contains(categoryValue(category, vehicle)))
            return false;
    return someOfItsPricesInRange(vehicle, range);
}

// `lowerOption` must already be in lower case. The direct comparison comes first because it spares
// the lower-case copy of the name when the two are equal. The first option that fits wins, and an
// offer without one gets the largest key, which puts it last.
qint64 sortKey(const VehicleResponse &vehicle, const QString &lowerOption)
{
    if (vehicle.sortBy)
        for (const SortOption &option : *vehicle.sortBy)
            if (option.name.compare(lowerOption, Qt::CaseSensitive) == 0
                || option.name.toLower() == lowerOption)
                return option.sortIndex;
    return std::numeric_limits<qint64>::max();
}

// Stable, ascending by sort key, over the given positions of `vehicles`.
void sortPositions(QList<qsizetype> &positions, const QList<VehicleResponse> &vehicles,
                   const QString &sortOption)
{
    const QString lower = sortOption.toLower();
    // The keys are worked out once per offer, since the sort compares each position several times
    // and sortKey() walks a list of names.
    QHash<qsizetype, qint64> keys;
    keys.reserve(positions.size());
    for (qsizetype p : positions)
        keys.insert(p, sortKey(vehicles[p], lower));
    // Every position has its key by now, so the lookups never insert into the hash while the sort
    // runs. Equal keys keep the order of `positions`.
    std::stable_sort(positions.begin(), positions.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
}

QList<VehicleResponse> pick(const QList<VehicleResponse> &vehicles,
                            const QList<qsizetype> &positions)
{
    QList<VehicleResponse> picked;
    picked.reserve(positions.size());
    for (qsizetype p : positions)
        picked.append(vehicles[p]);
    return picked;
}

} // namespace

namespace {

// The positions come out ascending, which is what makes ties in the later stable sort fall back to
// the order of `vehicles`.
QList<qsizetype> matchingPositions(const QList<VehicleResponse> &vehicles,
                                   const FilterSelection &selection, PriceRange range)
{
    const TickedCategories ticked = tickedCategories(selection);
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < vehicles.size(); ++i)
        if (matches(vehicles[i], ticked, range))
            positions.append(i);
    return positions;
}

} // namespace

qsizetype countMatching(const QList<VehicleResponse> &vehicles, const FilterSelection &selection,
                        PriceRange range)
{
    const TickedCategories ticked = tickedCategories(selection);
    return std::count_if(vehicles.begin(), vehicles.end(), [&](const VehicleResponse &vehicle) {
        return matches(vehicle, ticked, range);
    });
}

QList<qsizetype> sortAndFilterPositions(const QList<VehicleResponse> &vehicles,
                                        const std::optional<QString> &sortOption,
                                        const FilterSelection &selection, PriceRange range)
{
    // Filtering first and sorting what is left gives the same list as the other way round,
    // since the sort is stable, and touches far fewer offers.
    QList<qsizetype> positions = matchingPositions(vehicles, selection, range);
    // Without a sort option the positions stay in the order the offers were given.
    if (sortOption)
        sortPositions(positions, vehicles, *sortOption);
    return positions;
}

OfferTable offerTable(const QList<VehicleResponse> &vehicles)
{
    OfferTable table;
    for (size_t c = 0; c < allFilterCategories.size(); ++c) {
        QHash<QString, int> &numbers = table.valueNumbers[c];
        QList<int> &values = table.offerValues[c];
        values.reserve(vehicles.size());
        for (const VehicleResponse &vehicle : vehicles) {
            const QString value = categoryValue(allFilterCategories[c], vehicle);
            auto number = numbers.find(value);
            // The size is read before the insertion, so numbers run from 0 in order of first
            // appearance: the values A, B, A become 0, 1, 0. They can therefore index a list as
            // long as the hash.
            if (number == numbers.end())
                number = numbers.insert(value, int(numbers.size()));
            values.append(*number);
        }
    }
    // One entry more than there are offers, so that the last offer has an end too. Offers with 2,
    // 0 and 1 prices give 0, 2, 2, 3; the second one's stretch is empty and it never matches.
    table.priceStart.reserve(vehicles.size() + 1);
    for (const VehicleResponse &vehicle : vehicles) {
        table.priceStart.append(table.prices.size());
        for (const Price &price : vehicle.prices)
            table.prices.append(float(price.cost.amount));
    }
    table.priceStart.append(table.prices.size());
    return table;
}

qsizetype countMatching(const OfferTable &table, const FilterSelection &selection, PriceRange range)
{
    // For each ticked category, which of its values pass.
    QList<std::pair<const QList<int> *, QList<bool>>> ticked;
    for (size_t c = 0; c < allFilterCategories.size(); ++c) {
        const auto found = selection.constFind(rawValue(allFilterCategories[c]));
        if (found == selection.cend() || found->isEmpty())
            continue;
        // One flag per distinct value, indexed by its number. A ticked option that no offer has
        // finds no number and is skipped; if that goes for all ticks of the category, every flag
        // stays false and no offer passes, as in the count over the offers.
        QList<bool> passes(table.valueNumbers[c].size(), false);
        for (const QString &option : *found)
            if (const auto number = table.valueNumbers[c].constFind(option);
                number != table.valueNumbers[c].cend())
                passes[*number] = true;
        ticked.append({&table.offerValues[c], std::move(passes)});
    }
    qsizetype count = 0;
    // A table that was never filled has no entries here, which gives -1: the loop does not run and
    // the count is 0.
    const qsizetype offers = table.priceStart.size() - 1;
    for (qsizetype i = 0; i < offers; ++i) {
        const bool held = std::all_of(ticked.cbegin(), ticked.cend(), [i](const auto &category) {
            return category.second[(*category.first)[i]];
        });
        if (!held)
            continue;
        const auto first = table.prices.cbegin() + table.priceStart[i];
        const auto last = table.prices.cbegin() + table.priceStart[i + 1];
        // Adds 1 for an offer with at least one price in range, however many it has. The test has
        // to stay the same as PriceRange::contains(); the amounts were narrowed when the table was
        // built.
        count += std::any_of(first, last,
                             [range](float a) { return range.lower <= a && a <= range.upper; });
    }
    return count;
}

QList<VehicleResponse> sortAndFilter(const QList<VehicleResponse> &vehicles,
                                     const std::optional<QString> &sortOption,
                                     const FilterSelection &selection, PriceRange range)
{
    return pick(vehicles, sortAndFilterPositions(vehicles, sortOption, selection, range));
}

QList<VehicleResponse> sortVehicles(const QList<VehicleResponse> &vehicles,
                                    const QString &sortOption)
{
    QList<qsizetype> positions(vehicles.size());
    // Starts from all positions in their own order, 0, 1, 2 and so on, as nothing is filtered
    // here.
    std::iota(positions.begin(), positions.end(), 0);
    sortPositions(positions, vehicles, sortOption);
    return pick(vehicles, positions);
}

namespace {

// Every offer's value of every category, read once per computation.
using ValueTable = std::array<QList<QString>, allFilterCategories.size()>;

// Indexed by category first, then by offer. rowsOf() needs the values of the other categories as
// well, so one shared table saves reading them again for each group.
ValueTable valueTable(const QList<VehicleResponse> &vehicles)
{
    ValueTable table;
    for (size_t c = 0; c < allFilterCategories.size(); ++c) {
        table[c].reserve(vehicles.size());
        for (const VehicleResponse &vehicle : vehicles)
            table[c].append(categoryValue(allFilterCategories[c], vehicle));
    }
    return table;
}

QList<FilterOptionRow> rowsOf(size_t categoryIndex, const ValueTable &table,
                              const QList<VehicleResponse> &vehicles,
                              const FilterSelection &selection, PriceRange range,
                              const std::optional<QString> &currencySymbol)
{
    const QList<QString> &values = table[categoryIndex];

    // The ticks of the other categories, by their index in the table.
    const QString ownKey = rawValue(allFilterCategories[categoryIndex]);
    bool unknownKeyTicked = false;
    QList<std::pair<size_t, const QSet<QString> *>> others;
    for (auto it = selection.cbegin(); it != selection.cend(); ++it) {
        if (it.key() == ownKey || it.value().isEmpty())
            continue;
        const auto other = filterCategoryFromRawValue(it.key());
        if (!other) {
            unknownKeyTicked = true; // no offer has a value for it
            continue;
        }
        // The category's numeric value serves as its index in the table, so the enum has to be
        // numbered from 0 in the order of allFilterCategories.
        others.append({size_t(*other), &it.value()});
    }

    // One walk over the offers; ticks within the examined category never restrict its own
    // options. The map keeps the options in string order.
    struct Option
    {
        bool available = false;
        double lowest = std::numeric_limits<double>::infinity();
    };
    QMap<QString, Option> options;
    for (qsizetype i = 0; i < vehicles.size(); ++i) {
        // Looking the option up creates it, and this happens before any check, so a value whose
        // offers all fail still gets a row, marked unavailable.
        Option &option = options[values[i]];
        if (unknownKeyTicked)
            continue;
        const bool othersHold = std::all_of(others.begin(), others.end(), [&](const auto &o) {
            return o.second->contains(table[o.first][i]);
        });
        if (!othersHold || !someOfItsPricesInRange(vehicles[i], range))
            continue;
        option.available = true;
        for (const Price &price : vehicles[i].prices)
            option.lowest = std::min(option.lowest, price.cost.amount);
    }

    QList<FilterOptionRow> rows;
    rows.reserve(options.size());
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        // The lowest price is still infinite when no offer qualified, and the text then stays
        // empty, as it does without a currency symbol.
        const QString lowestText = currencySymbol && std::isfinite(it->lowest)
                                       ? formattedPrice(*currencySymbol, it->lowest)
                                       : QString();
        rows.append({it.key(), it->available, lowestText});
    }
    return rows;
}

} // namespace

QHash<QString, QList<FilterOptionRow>>
allFilterOptions(const QList<VehicleResponse> &vehicles, const FilterSelection &selection,
                 PriceRange range, const std::optional<QString> &currencySymbol)
{
    const ValueTable table = valueTable(vehicles);
    QHash<QString, QList<FilterOptionRow>> all;
    for (size_t c = 0; c < allFilterCategories.size(); ++c)
        all.insert(rawValue(allFilterCategories[c]),
                   rowsOf(c, table, vehicles, selection, range, currencySymbol));
    return all;
}

FilterPass filterPass(const QList<VehicleResponse> &vehicles,
                      const std::optional<QString> &sortOption, const FilterSelection &selection,
                      PriceRange range, const std::optional<QString> &currencySymbol, bool withList)
{
    FilterPass pass;
    // The rows never depend on the sort option or the list, so a pass for the rows alone skips
    // this work.
    if (withList)
        pass.shown = sortAndFilterPositions(vehicles, sortOption, selection, range);
    pass.rows = allFilterOptions(vehicles, selection, range, currencySymbol);
    return pass;
}

QString sortOptionDisplayName(const QString &name)
{
    // Each word's first letter in upper case, its other letters in lower case.
    const QLocale locale;
    QString out;
    out.reserve(name.size());
    bool wordStart = true;
    for (const QChar c : name) {
        // Digits count as part of a word, so "2ND" gives "2nd". Other characters end the word and,
        // apart from the space, are kept: "low-high" gives "Low-High". The view model compares the
        // result with "Price" exactly, so "price" has to come out in that form.
        if (c.isLetterOrNumber()) {
            out += wordStart ? locale.toUpper(QString(c)) : locale.toLower(QString(c));
            wordStart = false;
        } else {
            wordStart = true;
            if (c != u' ')
                out += c;
        }
    }
    return out;
}

QThreadPool *passPool()
{
    // A child of the application, as the global pool is in effect: it goes with it, waiting
    // for the passes under way, before the statics that a pass reads are destroyed.
    static QPointer<QThreadPool> pool;
    // The pointer clears itself when the application deletes the pool, so a later application
    // object gets a new one. Call this on the application's thread: the creation takes no lock,
    // and a child object must be made on its parent's thread.
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(u"tarvo-filter"_s);
        pool->setExpiryTimeout(30'000);
    }
    return pool;
}

void settlePassThread()
{
#ifdef Q_OS_LINUX
    // The batch policy: no taking the processor from the thread that woke it.
    static thread_local const bool settled = [] {
        // The batch policy takes no priority but 0, which the empty braces give.
        const sched_param normal{};
        return pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal) == 0;
    }();
    Q_UNUSED(settled);
#endif
}

} // namespace tarvo::filtering
