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
// as the summary the screens read. Asking again for the offer whose costs are on their way or
// already here sends nothing; after a failure the same offer can be asked for again.
class CostsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCosts READ hasCosts NOTIFY costsChanged)
    Q_PROPERTY(tarvo::CostsSummary costs READ costsValue NOTIFY costsChanged)
    Q_PROPERTY(QString currentCostId READ currentCostId NOTIFY currentCostIdChanged)
    Q_PROPERTY(bool isFetching READ isFetching NOTIFY isFetchingChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY statusChanged)
    // Whether loadCosts() logs a failure as "Error: …". A screen whose failure is shown and
    // needs no word of its own on the console turns it off; the service's own line stays.
    Q_PROPERTY(bool reportsFailures MEMBER m_reportsFailures NOTIFY reportsFailuresChanged)

public:
    // What the screen shows: nothing asked yet, placeholders, the costs, or a message with a
    // retry. Only the offer asked for last decides it.
    enum class Status { Idle, Loading, Loaded, Failed };
    Q_ENUM(Status)

    static inline const QString unexpectedErrorMessage =
        QStringLiteral("An unexpected error occurred.");

    explicit CostsViewModel(QObject *parent = nullptr);
    ~CostsViewModel() override;

    const std::optional<CostsSummary> &costs() const { return m_costs; }
    bool hasCosts() const { return m_costs.has_value(); }
    CostsSummary costsValue() const
    {
        // An explicit branch: GCC 12 sees value_or's temporary as maybe uninitialized.
        if (m_costs)
            return *m_costs;
        return CostsSummary();
    }
    QString currentCostId() const { return m_currentCostId; }
    bool isFetching() const { return m_fetching > 0; }
    Status status() const { return m_status; }
    QString errorMessage() const;

    // Fetches the costs of the offer `costId` of the search `referenceAvail` unless they are on
    // their way or here already: clears the costs, asks the service, publishes the summary.
    // Throws the service's error. Only the latest offer asked for may publish.
    QCoro::Task<> fetchCosts(QString referenceAvail, QString costId);

    // The same for the screens: a failure shows in `status`, is logged as "Error: " with its
    // kind while `reportsFailures` is on, and goes no further.
    Q_INVOKABLE void loadCosts(const QString &referenceAvail, const QString &costId);
    // Asks again for the offer asked for last, after it failed; otherwise does nothing.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void costsChanged();
    void currentCostIdChanged();
    void isFetchingChanged();
    void statusChanged();
    void reportsFailuresChanged();

private:
    void setCosts(std::optional<CostsSummary> costs);
    void setCurrentCostId(const QString &costId);
    void setStatus(Status status);
    QCoro::Task<> loadDroppingError(QString referenceAvail, QString costId);

    std::unique_ptr<CostsAPIService> m_service;
    std::optional<CostsSummary> m_costs;
    QString m_currentCostId;
    // The offer asked for last, kept for a retry (the current id is cleared by a failure).
    QString m_lastReferenceAvail;
    QString m_lastCostId;
    Status m_status = Status::Idle;
    int m_fetching = 0;
    bool m_reportsFailures = true;
};

} // namespace tarvo
