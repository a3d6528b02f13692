#pragma once

#include "models/booking/CostsAPIService.h"
#include "models/booking/CostsSummary.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvo {

// The costs of one offer: fetched from "/costs" through a costs service of its own and kept
// as the summary the screens read. Asking again for the offer it fetched last does nothing.
class CostsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCosts READ hasCosts NOTIFY costsChanged)
    Q_PROPERTY(tarvo::CostsSummary costs READ costsValue NOTIFY costsChanged)
    Q_PROPERTY(QString currentCostId READ currentCostId NOTIFY currentCostIdChanged)
    Q_PROPERTY(bool isFetching READ isFetching NOTIFY isFetchingChanged)

public:
    explicit CostsViewModel(QObject *parent = nullptr);
    ~CostsViewModel() override;

    const std::optional<CostsSummary> &costs() const { return m_costs; }
    bool hasCosts() const { return m_costs.has_value(); }
    CostsSummary costsValue() const { return m_costs.value_or(CostsSummary()); }
    QString currentCostId() const { return m_currentCostId; }
    bool isFetching() const { return m_fetching > 0; }

    // Fetches the costs of the offer `costId` of the search `referenceAvail` unless they are
    // the ones fetched last: clears the costs, asks the service, publishes the summary. Throws
    // the service's error. Only the latest offer asked for may publish.
    QCoro::Task<> fetchCosts(QString referenceAvail, QString costId);

    // The same for the screens: a failure leaves the costs cleared and goes no further (the
    // service has printed it).
    Q_INVOKABLE void loadCosts(const QString &referenceAvail, const QString &costId);

Q_SIGNALS:
    void costsChanged();
    void currentCostIdChanged();
    void isFetchingChanged();

private:
    void setCosts(std::optional<CostsSummary> costs);
    QCoro::Task<> loadDroppingError(QString referenceAvail, QString costId);

    std::unique_ptr<CostsAPIService> m_service;
    std::optional<CostsSummary> m_costs;
    QString m_currentCostId;
    int m_fetching = 0;
};

} // namespace tarvo
