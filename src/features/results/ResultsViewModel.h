#pragma once

#include "FilterOptionsModel.h"
#include "ResultsFiltering.h"
#include "VehicleListModel.h"
#include "models/availability/AvailRequest.h"
#include "models/availability/AvailResponse.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigRecords.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvo {

// The state of the results: runs the availability search for the panel's criteria, keeps the
// answer, and derives from it the price range, the sort options, the filter groups and the
// list of offers the results screen shows.
//
// Only the latest search and the latest filter pass publish: an answer or a pass that a newer
// one overtook is dropped.
class ResultsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPresentingResultsScreen READ isPresentingResultsScreen WRITE
                   setPresentingResultsScreen NOTIFY isPresentingResultsScreenChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // What the results list shows: placeholders, the list of cars (none when the answer or the
    // filters left none), the error message, or, before any list, the empty message.
    Q_PROPERTY(ListState listState READ listState NOTIFY listStateChanged)

    Q_PROPERTY(bool hasAvailResponse READ hasAvailResponse NOTIFY availResponseChanged)
    // The currency symbol and rental length of the answer, for prices and labels.
    Q_PROPERTY(QString currencySymbol READ currencySymbol NOTIFY availResponseChanged)
    Q_PROPERTY(int vehicleCount READ vehicleCount NOTIFY availResponseChanged)

    Q_PROPERTY(bool hasSearchCriteria READ hasSearchCriteria NOTIFY searchCriteriaChanged)
    Q_PROPERTY(
        tarvo::SearchCriteria searchCriteria READ searchCriteriaValue NOTIFY searchCriteriaChanged)
    Q_PROPERTY(bool hasSelectedCurrency READ hasSelectedCurrency NOTIFY selectedCurrencyChanged)
    Q_PROPERTY(
        tarvo::Currency selectedCurrency READ selectedCurrencyValue NOTIFY selectedCurrencyChanged)

    // The offers shown, in the order shown; created lazily by the list's delegates.
    Q_PROPERTY(tarvo::VehicleListModel *filteredVehicles READ filteredVehicles CONSTANT)

    // The price range of the filters (single precision, whole-number bounds from the answer).
    Q_PROPERTY(qreal priceRangeLower READ priceRangeLower WRITE setPriceRangeLower NOTIFY
                   vehiclePriceRangeChanged)
    Q_PROPERTY(qreal priceRangeUpper READ priceRangeUpper WRITE setPriceRangeUpper NOTIFY
                   vehiclePriceRangeChanged)
    Q_PROPERTY(qreal minimumPrice READ minimumPrice NOTIFY availResponseChanged)
    Q_PROPERTY(qreal maximumPrice READ maximumPrice NOTIFY availResponseChanged)
    // Every price of every offer, distinct and ascending: the slider snaps to them.
    Q_PROPERTY(QList<qreal> pricePoints READ pricePoints NOTIFY availResponseChanged)

    Q_PROPERTY(QStringList availableSortOptions READ availableSortOptions NOTIFY
                   availableSortOptionsChanged)
    Q_PROPERTY(QString selectedSortOption READ selectedSortOption WRITE setSelectedSortOption NOTIFY
                   selectedSortOptionChanged)

    // The filter groups' rows; their ticks follow the selection at once, the rest follows each
    // pass over the offers.
    Q_PROPERTY(tarvo::FilterOptionsModel *filterOptions READ filterOptions CONSTANT)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY filtersChanged)
    // How many offers the current choices let through; 0 without active filters. Counted when
    // read, so that the sheet never shows a number of choices it no longer holds.
    Q_PROPERTY(int filteredResultsCount READ filteredResultsCount NOTIFY filtersChanged)

public:
    enum ListState { Loading, Error, Cars, Empty };
    Q_ENUM(ListState)

    explicit ResultsViewModel(QObject *parent = nullptr);
    ~ResultsViewModel() override;

    bool isLoading() const { return m_isLoading; }
    bool isPresentingResultsScreen() const { return m_isPresentingResultsScreen; }
    void setPresentingResultsScreen(bool presenting);
    QString errorMessage() const { return m_errorMessage; }
    ListState listState() const { return m_listState; }

    const std::optional<AvailResponse> &availResponse() const { return m_availResponse; }
    // Stores an answer and derives everything from it, as a search does.
    void setAvailResponse(std::optional<AvailResponse> response);
    bool hasAvailResponse() const { return m_availResponse.has_value(); }
    QString currencySymbol() const;
    int vehicleCount() const;

    const std::optional<SearchCriteria> &searchCriteria() const { return m_searchCriteria; }
    bool hasSearchCriteria() const { return m_searchCriteria.has_value(); }
    SearchCriteria searchCriteriaValue() const
    {
        return m_searchCriteria.value_or(SearchCriteria());
    }

    const std::optional<Currency> &selectedCurrency() const { return m_selectedCurrency; }
    bool hasSelectedCurrency() const { return m_selectedCurrency.has_value(); }
    Currency selectedCurrencyValue() const { return m_selectedCurrency.value_or(Currency()); }

    VehicleListModel *filteredVehicles() const { return m_filteredVehicles; }
    // Whether there is a list to show, even an empty one: an answer with a vehicle list or a
    // "Show results" gave one; a later search, failed or not, keeps it until its answer brings
    // a list of its own.
    bool hasFilteredVehicles() const { return m_hasFilteredVehicles; }

    PriceRange vehiclePriceRange() const { return m_vehiclePriceRange; }
    void setVehiclePriceRange(PriceRange range);
    qreal priceRangeLower() const { return m_vehiclePriceRange.lower; }
    void setPriceRangeLower(qreal lower);
    qreal priceRangeUpper() const { return m_vehiclePriceRange.upper; }
    void setPriceRangeUpper(qreal upper);
    qreal minimumPrice() const;
    qreal maximumPrice() const;
    QList<qreal> pricePoints() const;

    QStringList availableSortOptions() const { return m_availableSortOptions; }
    QString selectedSortOption() const { return m_selectedSortOption; }
    void setSelectedSortOption(const QString &option);

    const FilterSelection &selectedFilterOptions() const { return m_selectedFilterOptions; }
    FilterOptionsModel *filterOptions() const { return m_filterOptions; }
    bool hasActiveFilters() const;
    int filteredResultsCount() const;

    // `option` is compared in Unicode normalisation form C, as the rows give it.
    Q_INVOKABLE void updateFilterSelection(const QString &key, const QString &option,
                                           bool isSelected);
    // Clears the ticks and widens the range to the full bounds of the current answer (0 to 1
    // without one); the list shown stays until the next apply.
    Q_INVOKABLE void resetFilters();
    // "Show results": sorts and filters on the thread pool with the choices of this moment, and
    // publishes the list on this thread.
    Q_INVOKABLE void startApplyFilters();

    // Runs the availability search; its outcome lands in the fields, an error goes no further.
    Q_INVOKABLE void search(const tarvo::SearchCriteria &criteria);
    // Picks a currency for the next search (the criteria follow it) and repeats the last
    // search in it.
    Q_INVOKABLE void changeCurrency(const tarvo::Currency &currency);
    void updateCurrency(const Currency &currency);
    // The search itself: rethrows the service's error after publishing its message.
    QCoro::Task<> searchAvailability(SearchCriteria criteria);

Q_SIGNALS:
    void isLoadingChanged();
    void isPresentingResultsScreenChanged();
    void errorMessageChanged();
    void listStateChanged();
    void availResponseChanged();
    void searchCriteriaChanged();
    void selectedCurrencyChanged();
    void vehiclePriceRangeChanged();
    void availableSortOptionsChanged();
    void selectedSortOptionChanged();
    // The ticks or the price range changed: filter rows and counts need computing again.
    void filtersChanged();
    // A pass published the rows for the latest choices.
    void filterOptionsRefreshed();
    // A filter pass published its list.
    void filtersApplied();

private:
    void setLoading(bool loading);
    void setErrorMessage(const QString &message);
    void updateListState();
    // Shows the offers of the answer at `shown` as the list, or takes the list away.
    void setFilteredVehicles(std::optional<QList<qsizetype>> shown);
    void processAvailResponse();
    void updateSortOptions();
    void setSelectedFilterOptions(FilterSelection selection);
    // What a pass was started for: the answer and the choices it saw, and the "Show results"
    // whose list it makes (0: none, a pass for the rows alone).
    struct PassStamp
    {
        quint64 generation = 0;
        quint64 revision = 0;
        quint64 listRequest = 0;
    };
    // Runs a pass for the rows and the count of the current choices; while one runs, one more
    // follows it with the choices as they then stand.
    void refreshFilterOptions();
    void launchFilterPass(quint64 listRequest);
    void finishFilterPass(const filtering::FilterPass &pass, PassStamp stamp);
    QCoro::Task<> searchDroppingError(SearchCriteria criteria);
    // Takes the answer and its list away unless `asked` (none: no request could be made, or no
    // list came) looked for the same cars as the search that brought the list shown; a repeat
    // in another currency keeps them.
    void dropListUnlessAskedFor(const std::optional<AvailParamsRequest> &asked);
    // Reads the answer's offers for counting on the thread pool; until it is in, the count
    // reads the offers themselves.
    void buildOfferTable();

    bool m_isLoading = false;
    bool m_isPresentingResultsScreen = false;
    QString m_errorMessage;
    ListState m_listState = Empty;
    std::optional<AvailResponse> m_availResponse;
    std::optional<SearchCriteria> m_searchCriteria;
    std::optional<Currency> m_selectedCurrency;
    // The chosen range and the bounds of the answer it belongs to: each answer, or its
    // absence, sets both.
    PriceRange m_vehiclePriceRange;
    PriceRange m_fullPriceRange;
    VehicleListModel *m_filteredVehicles;
    bool m_hasFilteredVehicles = false;
    // What the search whose answer gave the list shown asked for; none when the list came
    // otherwise (an answer stored directly).
    std::optional<AvailParamsRequest> m_listRequest;
    FilterOptionsModel *m_filterOptions;
    std::shared_ptr<const filtering::OfferTable> m_offerTable;
    // Counts the changes of the ticks and the range; only rows of the latest choices publish.
    quint64 m_choicesRevision = 0;
    // Counts the taps on "Show results"; only the list of the latest one publishes, whenever
    // the passes of earlier ones end.
    quint64 m_listRequests = 0;
    bool m_rowsPassRunning = false;
    bool m_rowsPassWaiting = false;
    FilterSelection m_selectedFilterOptions;
    QStringList m_availableSortOptions;
    QString m_selectedSortOption;
    // Each search and each answer takes a number; a pass over an older answer publishes nothing.
    quint64 m_searchGeneration = 0;
    quint64 m_filterGeneration = 0;
};

} // namespace tarvo
