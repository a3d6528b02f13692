#include "SessionGate.h"

#include "ConfigViewModel.h"
#include "network/Logging.h"

#include <QCoroSignal>

namespace tarvo {

SessionGate &SessionGate::shared()
{
    static SessionGate instance;
    return instance;
}

void SessionGate::fetchStarted()
{
    ++m_fetches;
}

void SessionGate::fetchEnded()
{
    if (m_fetches == 0)
        return;
    if (--m_fetches == 0)
        Q_EMIT fetchesEnded();
}

QCoro::Task<> SessionGate::settled()
{
    // The signal comes through the event loop, by which time another fetch may have begun.
    while (m_fetches > 0)
        co_await qCoro(this, &SessionGate::fetchesEnded);
}

void SessionGate::addRenewer(ConfigViewModel *config)
{
    m_renewers.removeAll(nullptr);
    m_renewers.removeAll(config);
    m_renewers.append(config);
}

QCoro::Task<bool> SessionGate::renew(QString refused)
{
    const UserDefaultsService &defaults = UserDefaultsService::shared();
    if (defaults.tarvoSessionId() == refused) {
        m_renewers.removeAll(nullptr);
        if (isFetching()) {
            co_await settled();
        } else if (!m_renewers.isEmpty()) {
            qCDebug(lcConfig) << "session refused; fetching the configuration again";
            ConfigViewModel *config = m_renewers.last();
            // Past the HTTP cache: an answer kept there holds the session just refused.
            co_await config->fetchConfigAsync(CacheUse::networkOnly);
        }
    }
    co_return defaults.tarvoSessionId() != refused;
}

bool isSessionRefused(const std::exception_ptr &error)
{
    return isErrorStatus(error, 401);
}

} // namespace tarvo
