#include "ResultsViewModel.h"

#include "models/availability/AvailRequest.h"
#include "models/availability/SearchServices.h"
#include "network/Logging.h"
#include "shell/UserDefaultsService.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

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

} // namespace

ResultsViewModel::ResultsViewModel(QObject *parent)
    : QObject(parent)
    , m_filteredVehicles(new VehicleListModel(this))
{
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

void ResultsViewModel::setAvailResponse(std::optional<AvailResponse> response)
{
    m_availResponse = std::move(response);
    processAvailResponse();
    Q_EMIT availResponseChanged();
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

QStringList ResultsViewModel::filterCategoryKeys() const
{
    // The sheet shows the groups in the plain text order of their keys, not in the order
    // the categories are checked.
    QStringList keys;
    for (FilterCategories category : allFilterCategories)
        keys.append(rawValue(category));
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool ResultsViewModel::hasActiveFilters() const
{
    if (!m_selectedFilterOptions.isEmpty())
        return true;
    return m_vehiclePriceRange != filtering::fullRange(vehiclesOf(m_availResponse));
}

int ResultsViewModel::filteredResultsCount() const
{
    if (!m_availResponse || !m_availResponse->vehicles || !hasActiveFilters())
        return 0;
    const auto &vehicles = *m_availResponse->vehicles;
    return int(std::count_if(vehicles.begin(), vehicles.end(), [this](const VehicleResponse &v) {
        return filtering::vehicleMatchesFilters(v, m_selectedFilterOptions, m_vehiclePriceRange);
    }));
}

QString ResultsViewModel::filterTitle(const QString &key) const
{
    const auto category = filterCategoryFromRawValue(key);
    return category ? title(*category) : QString();
}

QVariantList ResultsViewModel::filterOptions(const QString &key) const
{
    const auto category = filterCategoryFromRawValue(key);
    if (!category)
        return {};
    const std::optional<QString> symbol =
        m_availResponse ? std::optional(m_availResponse->selection.currencySymbol) : std::nullopt;
    QVariantList rows;
    for (const FilterOptionRow &row :
         filtering::filterOptions(*category, vehiclesOf(m_availResponse), m_selectedFilterOptions,
                                  m_vehiclePriceRange, symbol))
        rows.append(QVariant::fromValue(row));
    return rows;
}

bool ResultsViewModel::isFilterSelected(const QString &key, const QString &option) const
{
    const auto ticked = m_selectedFilterOptions.constFind(key);
    return ticked != m_selectedFilterOptions.cend() && ticked->contains(option);
}

void ResultsViewModel::setSelectedFilterOptions(FilterSelection selection)
{
    m_selectedFilterOptions = std::move(selection);
    Q_EMIT filtersChanged();
}

void ResultsViewModel::updateFilterSelection(const QString &key, const QString &option,
                                             bool isSelected)
{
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
    if (m_availResponse && m_availResponse->vehicles)
        updateVehiclePriceRange(m_availResponse->vehicles);
}

void ResultsViewModel::startApplyFilters()
{
    applyFilters();
}

QFuture<QList<VehicleResponse>> ResultsViewModel::startFilterPass() const
{
    // The pass works on copies taken here, on this thread: the ticks, the range and the sort
    // option that stood at the tap, and the answer's offers.
    const bool keepServerOrder =
        m_availResponse && m_availResponse->vehicles && m_selectedSortOption != priceSortOption;
    return QtConcurrent::run([vehicles = vehiclesOf(m_availResponse), keepServerOrder,
                              sortOption = m_selectedSortOption,
                              selection = m_selectedFilterOptions, range = m_vehiclePriceRange] {
        return filtering::sortAndFilter(
            vehicles, keepServerOrder ? std::nullopt : std::optional(sortOption), selection, range);
    });
}

void ResultsViewModel::applyFilters()
{
    const quint64 generation = ++m_filterGeneration;
    auto *watcher = new QFutureWatcher<QList<VehicleResponse>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A newer pass or a newer answer has taken over.
        if (generation != m_filterGeneration)
            return;
        m_filteredVehicles->setVehicles(watcher->result());
        Q_EMIT filtersApplied();
    });
    watcher->setFuture(startFilterPass());
}

void ResultsViewModel::processAvailResponse()
{
    updateVehiclePriceRange(m_availResponse ? m_availResponse->vehicles : std::nullopt);
    setSelectedFilterOptions({});
    if (m_availResponse && m_availResponse->vehicles) {
        // A pass started on the previous answer must not overwrite this one's list.
        ++m_filterGeneration;
        m_filteredVehicles->setVehicles(*m_availResponse->vehicles);
        updateSortOptions();
    }
}

void ResultsViewModel::updateVehiclePriceRange(
    const std::optional<QList<VehicleResponse>> &vehicles)
{
    if (vehicles)
        setVehiclePriceRange(filtering::fullRange(*vehicles));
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
    }
}

QCoro::Task<> ResultsViewModel::searchAvailability(SearchCriteria criteria)
{
    QPointer<ResultsViewModel> self(this);
    const quint64 generation = ++m_searchGeneration;
    setLoading(true);
    m_searchCriteria = criteria;
    Q_EMIT searchCriteriaChanged();

    // The traveller sees only the latest search: its list, its message, or its answer.
    setErrorMessage(QString());
    ++m_filterGeneration;
    m_filteredVehicles->setVehicles({});
    setAvailResponse(std::nullopt);

    UserDefaultsService &defaults = UserDefaultsService::shared();
    const QString sessionId = defaults.tarvoSessionId();
    const QString ptid = defaults.ptid();

    const std::optional<AvailParamsRequest> params = AvailParamsRequest::fromCriteria(criteria);
    if (!params) {
        setErrorMessage(pickupRequiredMessage);
        setLoading(false);
        co_return;
    }

    try {
        AvailResponse response =
            co_await SearchServices::shared().searchAvail(*params, sessionId, ptid);
        if (!self || generation != m_searchGeneration)
            co_return;
        setAvailResponse(std::move(response));
        setLoading(false);
    } catch (...) {
        if (self && generation == m_searchGeneration) {
            qCDebug(lcAvailability)
                << "availability search failed:" << describe(std::current_exception());
            setErrorMessage(unexpectedErrorMessage);
            setLoading(false);
        }
        throw;
    }
}

} // namespace tarvo
