#pragma once

#include "ConfigRecords.h"
#include "network/Transfer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tarvo {

// Holds the host's configuration for the screens: fetches "/config", keeps the session
// identifier the later requests carry, and presets the traveller's country of residence.
class ConfigViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasConfig READ hasConfig NOTIFY configResponseChanged)
    Q_PROPERTY(
        tarvo::Country residencyCountry READ residencyCountryValue NOTIFY residencyCountryChanged)
    Q_PROPERTY(bool hasResidencyCountry READ hasResidencyCountry NOTIFY residencyCountryChanged)

public:
    explicit ConfigViewModel(QObject *parent = nullptr);

    static constexpr auto statusPending = "PENDING";
    static constexpr auto statusSuccess = "SUCCESS";
    static constexpr auto statusFailed = "FAILED";

    const std::optional<ConfigResponse> &configResponse() const { return m_configResponse; }
    // Every assignment re-derives the residency country.
    void setConfigResponse(std::optional<ConfigResponse> response);

    const std::optional<Country> &residencyCountry() const { return m_residencyCountry; }
    void setResidencyCountry(std::optional<Country> country);

    QString status() const { return m_status; }
    std::exception_ptr error() const { return m_error; }
    QString errorText() const;
    bool hasConfig() const { return m_configResponse.has_value(); }
    bool hasResidencyCountry() const { return m_residencyCountry.has_value(); }
    Country residencyCountryValue() const { return m_residencyCountry.value_or(Country()); }

    QList<Country> countries() const;

    // Starts a fetch; its outcome lands in the fields. Overlapping fetches each write their
    // outcome when they complete.
    Q_INVOKABLE void fetchConfig();
    // The same, for callers that want to await it. Never throws. A renewal of a refused
    // session passes CacheUse::networkOnly: a kept answer would hold the refused session.
    QCoro::Task<> fetchConfigAsync(CacheUse cacheUse = CacheUse::asAllowed);

    void updateResidencyCountry();

Q_SIGNALS:
    void configResponseChanged();
    void residencyCountryChanged();
    void statusChanged();
    void errorChanged();

private:
    void setStatus(const QString &status);

    std::optional<ConfigResponse> m_configResponse;
    std::optional<Country> m_residencyCountry;
    QString m_status = QString::fromLatin1(statusPending);
    std::exception_ptr m_error;
};

} // namespace tarvo
