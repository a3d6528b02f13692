#include "ResultsViewModel.h"

#include "models/availability/AvailRequest.h"
#include "models/availability/SearchServices.h"
#include "network/Logging.h"
#include "network/NetworkError.h"
#include "shell/SessionGate.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <numeric>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

const QString pickupRequiredMessage = u"Pick-up location is required."_s;
const QString unexpectedErrorMessage = u"An unexpected error occurred."_s;
const QString priceSortOption = u"Price"_s;

QList<VehicleResponse> vehiclesOf(const std::optional<AvailResponse> &response)
{
    return response && response->vehicles ? *response->vehicles : QList<VehicleResponse>();
}

// Whether two searches look for the same cars: the same places, times, driver's age and
// residency. The currency only changes how their prices read.
bool sameCars(const AvailParamsRequest &a, const AvailParamsRequest &b)
{
    return a.pickupLocation == b.pickupLocation && a.dropoffLocation == b.dropoffLocation
           && a.pickupDateTime == b.pickupDateTime && a.dropoffDateTime == b.dropoffDateTime
           && a.driverAge == b.driverAge && a.residency == b.residency;
}

template<typename Work>
auto runOnPassThread(Work work)
{
    return QtConcurrent::run(filtering::passPool(), [work = std::move(work)] {
        filtering::settlePassThread();
        return work();
    });
}

} // namespace

ResultsViewModel::ResultsViewModel(QObject *parent)
    : QObject(parent)
    , m_filteredVehicles(new VehicleListModel(this))
    , m_filterOptions(new FilterOptionsModel(this))
{
    connect(this, &ResultsViewModel::filtersChanged, this, &ResultsViewModel::refreshFilterOptions);
    connect(this, &ResultsViewModel::isLoadingChanged, this, &ResultsViewModel::updateListState);
    connect(this, &ResultsViewModel::errorMessageChanged, this, &ResultsViewModel::updateListState);
}

ResultsViewModel::~ResultsViewModel() = default;

void ResultsViewModel::setPresentingResultsScreen(bool presenting)
{
    if (presenting == m_isPresentingResultsScreen)
        return;
    m_isPresentingResultsScreen = presenting;
    Q_EMIT isPresentingResultsScreenChanged();
}

void ResultsViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ResultsViewModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void ResultsViewModel::updateListState()
{
    // A list that filters or the answer left empty is still the list: it shows no card and
    // no message.
    const ListState state = m_isLoading                 ? Loading
                            : m_hasFilteredVehicles     ? Cars
                            : !m_errorMessage.isEmpty() ? Error
                                                        : Empty;
    if (state == m_listState)
        return;
    m_listState = state;
    Q_EMIT listStateChanged();
}

void ResultsViewModel::setFilteredVehicles(std::optional<QList<qsizetype>> shown)
{
    m_hasFilteredVehicles = shown.has_value();
    if (shown)
        m_filteredVehicles->setVehicles(vehiclesOf(m_availResponse), std::move(*shown));
    else
        m_filteredVehicles->setVehicles({});
    updateListState();
}

void ResultsViewModel::setAvailResponse(std::optional<AvailResponse> response)
{
    m_listRequest.reset();
    std::optional<AvailResponse> previous = std::exchange(m_availResponse, std::move(response));
    processAvailResponse();
    Q_EMIT availResponseChanged();
    // Thousands of offers take milliseconds to free, and the list shows none of them any more:
    // the last of them, if no one else still holds them, is let go on the thread pool.
    if (previous && previous->vehicles && !previous->vehicles->isEmpty())
        QThreadPool::globalInstance()->start(
            [previous = std::move(previous)]() mutable { previous.reset(); });
}

QString ResultsViewModel::currencySymbol() const
{
    return m_availResponse ? m_availResponse->selection.currencySymbol : QString();
}

int ResultsViewModel::vehicleCount() const
{
    return m_availResponse && m_availResponse->vehicles ? int(m_availResponse->vehicles->size())
                                                        : 0;
}

void ResultsViewModel::setVehiclePriceRange(PriceRange range)
{
    if (range == m_vehiclePriceRange)
        return;
    m_vehiclePriceRange = range;
    Q_EMIT vehiclePriceRangeChanged();
    Q_EMIT filtersChanged();
}

void ResultsViewModel::setPriceRangeLower(qreal lower)
{
    setVehiclePriceRange({float(lower), m_vehiclePriceRange.upper});
}

void ResultsViewModel::setPriceRangeUpper(qreal upper)
{
    setVehiclePriceRange({m_vehiclePriceRange.lower, float(upper)});
}

qreal ResultsViewModel::minimumPrice() const
{
    return filtering::minimumPrice(vehiclesOf(m_availResponse));
}

qreal ResultsViewModel::maximumPrice() const
{
    return filtering::maximumPrice(vehiclesOf(m_availResponse));
}

QList<qreal> ResultsViewModel::pricePoints() const
{
    QList<qreal> points;
    for (float point : filtering::pricePoints(vehiclesOf(m_availResponse)))
        points.append(point);
    return points;
}

void ResultsViewModel::setSelectedSortOption(const QString &option)
{
    if (option == m_selectedSortOption)
        return;
    m_selectedSortOption = option;
    Q_EMIT selectedSortOptionChanged();
}

bool ResultsViewModel::hasActiveFilters() const
{
    return !m_selectedFilterOptions.isEmpty() || m_vehiclePriceRange != m_fullPriceRange;
}

int ResultsViewModel::filteredResultsCount() const
{
    if (!hasActiveFilters())
        return 0;
    if (m_offerTable)
        return int(
            filtering::countMatching(*m_offerTable, m_selectedFilterOptions, m_vehiclePriceRange));
    return int(filtering::countMatching(vehiclesOf(m_availResponse), m_selectedFilterOptions,
                                        m_vehiclePriceRange));
}

void ResultsViewModel::setSelectedFilterOptions(FilterSelection selection)
{
    m_selectedFilterOptions = std::move(selection);
    m_filterOptions->setTicks(m_selectedFilterOptions);
    Q_EMIT filtersChanged();
}

void ResultsViewModel::updateFilterSelection(const QString &key, const QString &optionText,
                                             bool isSelected)
{
    const QString option = optionText.normalized(QString::NormalizationForm_C);
    FilterSelection selection = m_selectedFilterOptions;
    if (isSelected) {
        selection[key].insert(option);
    } else if (selection.contains(key)) {
        QSet<QString> ticked = selection.value(key);
        ticked.remove(option);
        if (ticked.isEmpty())
            selection.remove(key);
        else
            selection.insert(key, ticked);
    }
    setSelectedFilterOptions(std::move(selection));
}

void ResultsViewModel::resetFilters()
{
    setSelectedFilterOptions({});
    setVehiclePriceRange(m_fullPriceRange);
}

void ResultsViewModel::startApplyFilters()
{
    launchFilterPass(++m_listRequests);
}

void ResultsViewModel::refreshFilterOptions()
{
    ++m_choicesRevision;
    if (m_rowsPassRunning) {
        m_rowsPassWaiting = true;
        return;
    }
    m_rowsPassRunning = true;
    launchFilterPass(0);
}

void ResultsViewModel::launchFilterPass(quint64 listRequest)
{
    // The pass works on copies taken here, on this thread: the ticks, the range and the sort
    // option that stood at the tap, and the answer's offers.
    const bool keepServerOrder =
        m_availResponse && m_availResponse->vehicles && m_selectedSortOption != priceSortOption;
    const std::optional<QString> symbol =
        m_availResponse ? std::optional(m_availResponse->selection.currencySymbol) : std::nullopt;
    const bool withList = listRequest != 0;
    const PassStamp stamp{m_filterGeneration, m_choicesRevision, listRequest};

    auto *watcher = new QFutureWatcher<filtering::FilterPass>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, stamp] {
        watcher->deleteLater();
        finishFilterPass(watcher->result(), stamp);
    });
    watcher->setFuture(runOnPassThread(
        [vehicles = vehiclesOf(m_availResponse),
         sortOption = keepServerOrder ? std::nullopt : std::optional(m_selectedSortOption),
         selection = m_selectedFilterOptions, range = m_vehiclePriceRange, symbol, withList] {
            return filtering::filterPass(vehicles, sortOption, selection, range, symbol, withList);
        }));
}

void ResultsViewModel::finishFilterPass(const filtering::FilterPass &pass, PassStamp stamp)
{
    // A newer answer has taken over: nothing of the older one shows.
    if (stamp.generation == m_filterGeneration) {
        // "Show results" shows the choices of the tap, whatever changed since; a later tap's
        // list takes its place, even where this pass ends after that one.
        if (stamp.listRequest != 0 && stamp.listRequest == m_listRequests) {
            setFilteredVehicles(pass.shown);
            Q_EMIT filtersApplied();
        }
        // Rows of choices since changed would only flicker by.
        if (stamp.revision == m_choicesRevision) {
            m_filterOptions->setRows(pass.rows);
            Q_EMIT filterOptionsRefreshed();
        }
    }
    if (stamp.listRequest != 0)
        return;
    m_rowsPassRunning = false;
    if (std::exchange(m_rowsPassWaiting, false)) {
        m_rowsPassRunning = true;
        launchFilterPass(0);
    }
}

void ResultsViewModel::dropListUnlessAskedFor(const std::optional<AvailParamsRequest> &asked)
{
    // A list stored directly, not by a search, says nothing of what it was for: it stays.
    if ((!m_hasFilteredVehicles && !m_availResponse) || !m_listRequest)
        return;
    if (asked && sameCars(*asked, *m_listRequest))
        return;
    // Cars of another place or time must not be chosen under this search's summary, nor their
    // offer booked.
    setAvailResponse(std::nullopt);
    setFilteredVehicles(std::nullopt);
}

void ResultsViewModel::processAvailResponse()
{
    // A pass started on the previous answer must not overwrite this one's list or rows.
    ++m_filterGeneration;
    buildOfferTable();
    // The range goes with the bounds it is drawn between: a range kept from an earlier answer
    // would count as a filter that lets nothing through, and no reset could bring it back.
    m_fullPriceRange = filtering::fullRange(vehiclesOf(m_availResponse));
    setVehiclePriceRange(m_fullPriceRange);
    setSelectedFilterOptions({});
    if (m_availResponse && m_availResponse->vehicles) {
        QList<qsizetype> all(m_availResponse->vehicles->size());
        std::iota(all.begin(), all.end(), 0);
        setFilteredVehicles(std::move(all));
        updateSortOptions();
    }
}

void ResultsViewModel::buildOfferTable()
{
    m_offerTable.reset();
    const QList<VehicleResponse> vehicles = vehiclesOf(m_availResponse);
    if (vehicles.isEmpty())
        return;
    using Table = std::shared_ptr<const filtering::OfferTable>;
    auto *watcher = new QFutureWatcher<Table>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation = m_filterGeneration] {
                watcher->deleteLater();
                if (generation == m_filterGeneration)
                    m_offerTable = watcher->result();
            });
    watcher->setFuture(runOnPassThread([vehicles]() -> Table {
        return std::make_shared<const filtering::OfferTable>(filtering::offerTable(vehicles));
    }));
}

void ResultsViewModel::updateSortOptions()
{
    if (!m_availResponse || !m_availResponse->sorting || m_availResponse->sorting->isEmpty())
        return;
    QStringList options;
    for (const Sorting &sorting : *m_availResponse->sorting)
        options.append(filtering::sortOptionDisplayName(sorting.name));
    setSelectedSortOption(options.constFirst());
    m_availableSortOptions = options;
    Q_EMIT availableSortOptionsChanged();
}

void ResultsViewModel::updateCurrency(const Currency &currency)
{
    if (m_searchCriteria) {
        m_searchCriteria->currencyCode = currency.code;
        Q_EMIT searchCriteriaChanged();
    }
    m_selectedCurrency = currency;
    Q_EMIT selectedCurrencyChanged();
}

void ResultsViewModel::changeCurrency(const Currency &currency)
{
    updateCurrency(currency);
    if (m_searchCriteria)
        search(*m_searchCriteria);
}

void ResultsViewModel::search(const SearchCriteria &criteria)
{
    searchDroppingError(criteria);
}

QCoro::Task<> ResultsViewModel::searchDroppingError(SearchCriteria criteria)
{
    try {
        co_await searchAvailability(std::move(criteria));
    } catch (...) {
        // The message is published; the screen has nothing more to say.
        qCDebug(lcAvailability) << "search ended with" << failureKind(std::current_exception());
    }
}

QCoro::Task<> ResultsViewModel::searchAvailability(SearchCriteria criteria)
{
    QPointer<ResultsViewModel> self(this);
    const quint64 generation = ++m_searchGeneration;
    setLoading(true);
    m_searchCriteria = criteria;
    Q_EMIT searchCriteriaChanged();

    // The answer, its list, the ticks and the range stay until this search brings an answer
    // of its own: meanwhile the screen shows placeholders, and a failure leaves the earlier
    // cars in place rather than taking them away.

    const std::optional<AvailParamsRequest> params = AvailParamsRequest::fromCriteria(criteria);
    if (!params) {
        dropListUnlessAskedFor(params);
        setErrorMessage(pickupRequiredMessage);
        setLoading(false);
        co_return;
    }

    try {
        const AvailParamsRequest request = *params;
        const SessionRequest<AvailResponse> send = [request](QString sessionId, QString ptid) {
            return SearchServices::shared().searchAvail(request, sessionId, ptid);
        };
        AvailResponse response = co_await withSession<AvailResponse>(this, send);
        if (!self || generation != m_searchGeneration)
            co_return;
        // An answer without a list takes the list shown away: its cards would be chosen under
        // this answer's reference, which does not know them.
        const bool bringsList = response.vehicles.has_value();
        if (!bringsList)
            dropListUnlessAskedFor(std::nullopt);
        setAvailResponse(std::move(response));
        if (bringsList)
            m_listRequest = params;
        // What the screen says belongs to this search, which succeeded.
        setErrorMessage(QString());
        setLoading(false);
    } catch (...) {
        if (self && generation == m_searchGeneration) {
            qCDebug(lcAvailability)
                << "availability search failed:" << failureKind(std::current_exception());
            dropListUnlessAskedFor(params);
            setErrorMessage(unexpectedErrorMessage);
            setLoading(false);
        }
        throw;
    }
}

} // namespace tarvo
