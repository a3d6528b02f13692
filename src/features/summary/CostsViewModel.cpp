#include "CostsViewModel.h"

#include "network/Logging.h"
#include "network/NetworkError.h"
#include "shell/SessionGate.h"

#include <QPointer>

namespace tarvo {

CostsViewModel::CostsViewModel(QObject *parent)
    : QObject(parent)
    , m_service(std::make_unique<CostsAPIService>())
{
}

CostsViewModel::~CostsViewModel() = default;

QString CostsViewModel::errorMessage() const
{
    return m_status == Status::Failed ? unexpectedErrorMessage : QString();
}

void CostsViewModel::setCosts(std::optional<CostsSummary> costs)
{
    if (!costs && !m_costs)
        return;
    m_costs = std::move(costs);
    Q_EMIT costsChanged();
}

void CostsViewModel::setCurrentCostId(const QString &costId)
{
    if (costId == m_currentCostId)
        return;
    m_currentCostId = costId;
    Q_EMIT currentCostIdChanged();
}

void CostsViewModel::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

QCoro::Task<> CostsViewModel::fetchCosts(QString referenceAvail, QString costId)
{
    // An empty cost id is compared like any other: before any fetch it is the current one.
    if (costId == m_currentCostId)
        co_return;
    QPointer<CostsViewModel> self(this);
    m_lastReferenceAvail = referenceAvail;
    m_lastCostId = costId;
    setCurrentCostId(costId);
    setCosts(std::nullopt);
    setStatus(Status::Loading);

    ++m_fetching;
    Q_EMIT isFetchingChanged();
    // The identifiers are read when the request goes, after a configuration fetch under way.
    CostsAPIService *service = m_service.get();
    const SessionRequest<CostsResponse> request = [service, referenceAvail,
                                                   costId](QString sessionId, QString ptid) {
        return service->requestCosts(referenceAvail, costId, sessionId, ptid);
    };
    std::optional<CostsResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await withSession<CostsResponse>(this, request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --m_fetching;
    Q_EMIT isFetchingChanged();
    // An answer for an offer the traveller has since left is not shown, nor is its failure.
    const bool current = costId == m_currentCostId;
    if (failure) {
        if (current) {
            // The next ask for the same offer tries again.
            setCurrentCostId(QString());
            setStatus(Status::Failed);
        }
        std::rethrow_exception(failure);
    }
    if (current) {
        setCosts(CostsSummary(*response));
        setStatus(Status::Loaded);
    }
}

void CostsViewModel::loadCosts(const QString &referenceAvail, const QString &costId)
{
    loadDroppingError(referenceAvail, costId);
}

void CostsViewModel::retry()
{
    if (m_status == Status::Failed)
        loadCosts(m_lastReferenceAvail, m_lastCostId);
}

QCoro::Task<> CostsViewModel::loadDroppingError(QString referenceAvail, QString costId)
{
    try {
        co_await fetchCosts(std::move(referenceAvail), std::move(costId));
    } catch (...) {
        // The kind of failure only: a server error's text may quote the answer's body.
        if (m_reportsFailures)
            qCWarning(lcBooking).noquote()
                << "Error: POST /costs," << failureKind(std::current_exception());
    }
}

} // namespace tarvo
