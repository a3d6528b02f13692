#include "ConfigViewModel.h"

#include "ConfigService.h"
#include "SessionGate.h"
#include "UserDefaultsService.h"
#include "network/Logging.h"
#include "network/NetworkError.h"

#include <QPointer>

namespace tarvo {

namespace {

// Tells the session gate that a fetch runs, until its outcome is written, however it ends.
struct FetchUnderWay
{
    FetchUnderWay() { SessionGate::shared().fetchStarted(); }
    ~FetchUnderWay() { SessionGate::shared().fetchEnded(); }
    FetchUnderWay(const FetchUnderWay &) = delete;
    FetchUnderWay &operator=(const FetchUnderWay &) = delete;
};

} // namespace

ConfigViewModel::ConfigViewModel(QObject *parent)
    : QObject(parent)
{
    // The requests of the screens after the panel renew a refused session through it.
    SessionGate::shared().addRenewer(this);
}

void ConfigViewModel::setConfigResponse(std::optional<ConfigResponse> response)
{
    // Observers hear of every assignment, also of an equal value.
    m_configResponse = std::move(response);
    Q_EMIT configResponseChanged();
    updateResidencyCountry();
}

void ConfigViewModel::setResidencyCountry(std::optional<Country> country)
{
    m_residencyCountry = std::move(country);
    Q_EMIT residencyCountryChanged();
}

void ConfigViewModel::setStatus(const QString &status)
{
    m_status = status;
    Q_EMIT statusChanged();
}

QString ConfigViewModel::errorText() const
{
    return describe(m_error);
}

QList<Country> ConfigViewModel::countries() const
{
    return m_configResponse ? m_configResponse->countries : QList<Country>();
}

void ConfigViewModel::updateResidencyCountry()
{
    if (!m_configResponse) {
        setResidencyCountry(std::nullopt);
        return;
    }
    const auto &countries = m_configResponse->countries;
    const auto match = std::find_if(countries.begin(), countries.end(), [this](const Country &c) {
        return c.countryCode == m_configResponse->countryCode;
    });
    setResidencyCountry(match != countries.end() ? std::optional(*match) : std::nullopt);
}

void ConfigViewModel::fetchConfig()
{
    fetchConfigAsync();
}

QCoro::Task<> ConfigViewModel::fetchConfigAsync(CacheUse cacheUse)
{
    QPointer<ConfigViewModel> self(this);
    // Requests that carry the session wait until this fetch has stored its own.
    const FetchUnderWay underWay;
    UserDefaultsService &defaults = UserDefaultsService::shared();
    const QString ptid = defaults.ptid();
    try {
        ConfigResponse response = co_await ConfigService::shared().fetchConfig(ptid, cacheUse);
        // The service has opened this session whether or not the panel is still there: the
        // requests after it carry it, not the one it replaced.
        defaults.setTarvoSessionId(response.tarvoSessionId);
        if (!self)
            co_return;
        setConfigResponse(std::move(response));
        setStatus(QString::fromLatin1(statusSuccess));
    } catch (...) {
        if (!self)
            co_return;
        m_error = std::current_exception();
        qCDebug(lcConfig) << "configuration fetch failed:" << failureKind(m_error);
        Q_EMIT errorChanged();
        setStatus(QString::fromLatin1(statusFailed));
    }
}

} // namespace tarvo
