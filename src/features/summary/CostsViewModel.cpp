#include "CostsViewModel.h"

#include "shell/UserDefaultsService.h"

#include <QPointer>

namespace tarvo {

CostsViewModel::CostsViewModel(QObject *parent)
    : QObject(parent)
    , m_service(std::make_unique<CostsAPIService>())
{
}

CostsViewModel::~CostsViewModel() = default;

void CostsViewModel::setCosts(std::optional<CostsSummary> costs)
{
    if (!costs && !m_costs)
        return;
    m_costs = std::move(costs);
    Q_EMIT costsChanged();
}

QCoro::Task<> CostsViewModel::fetchCosts(QString referenceAvail, QString costId)
{
    if (costId == m_currentCostId)
        co_return;
    QPointer<CostsViewModel> self(this);
    m_currentCostId = costId;
    Q_EMIT currentCostIdChanged();
    setCosts(std::nullopt);

    const UserDefaultsService &defaults = UserDefaultsService::shared();
    const QString sessionId = defaults.tarvoSessionId();
    const QString ptid = defaults.ptid();
    ++m_fetching;
    Q_EMIT isFetchingChanged();
    std::optional<CostsResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await m_service->requestCosts(referenceAvail, costId, sessionId, ptid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --m_fetching;
    Q_EMIT isFetchingChanged();
    if (failure) {
        // The next ask for the same offer tries again.
        if (costId == m_currentCostId) {
            m_currentCostId.clear();
            Q_EMIT currentCostIdChanged();
        }
        std::rethrow_exception(failure);
    }
    // An answer for an offer the traveller has since left is not shown.
    if (costId == m_currentCostId)
        setCosts(CostsSummary(*response));
}

void CostsViewModel::loadCosts(const QString &referenceAvail, const QString &costId)
{
    loadDroppingError(referenceAvail, costId);
}

QCoro::Task<> CostsViewModel::loadDroppingError(QString referenceAvail, QString costId)
{
    try {
        co_await fetchCosts(std::move(referenceAvail), std::move(costId));
    } catch (...) {
    }
}

} // namespace tarvo
