#pragma once

#include "UserDefaultsService.h"
#include "network/NetworkError.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>

namespace tarvo {

class ConfigViewModel;

// The session identifier that every request but "/config" carries belongs to the process (it
// lives in the user-defaults store), and so does its renewal. A request waits for a
// configuration fetch under way, so that it does not go out with no session or a stale one;
// and a request whose session the service refused (401) asks the configuration for a new
// session and goes once more.
class SessionGate : public QObject
{
    Q_OBJECT

public:
    static SessionGate &shared();

    // The configuration view model reports each of its fetches; a fetch ends once its session
    // identifier is stored.
    void fetchStarted();
    void fetchEnded();
    bool isFetching() const { return m_fetches > 0; }

    // Returns once no configuration fetch is under way; at once when none is.
    QCoro::Task<> settled();

    // The configuration that fetches a new session when the service refuses one: the one
    // added last that still exists (the search panel's, which outlives the screens after it).
    void addRenewer(ConfigViewModel *config);

    // Called after the service refused the session `refused`. Fetches the configuration once
    // more unless a session other than `refused` is stored already, or a fetch is under way
    // (then its outcome is awaited). True when a session other than `refused` is stored now.
    QCoro::Task<bool> renew(QString refused);

Q_SIGNALS:
    void fetchesEnded();

private:
    SessionGate() = default;

    int m_fetches = 0;
    QList<QPointer<ConfigViewModel>> m_renewers;
};

// Whether `error` is the service refusing the session of a request (status 401).
bool isSessionRefused(const std::exception_ptr &error);

// One request that carries the session, sent with the identifiers it is given.
template<typename T>
using SessionRequest = std::function<QCoro::Task<T>(QString sessionId, QString ptid)>;

// Sends a request that carries the session: once a configuration fetch under way has ended,
// `request` is called with the stored session and host identifiers. When the service refuses
// the session, it is renewed and `request` called once more with the new one; that second
// answer stands, a second refusal included. A 401 means the service took nothing, so nothing
// is done twice. When `owner` (if given) has gone during a wait, nothing more is sent: the wait
// ends with UrlError(cancelled), or with the refusal once it came.
template<typename T>
QCoro::Task<T> withSession(const QObject *owner, SessionRequest<T> request)
{
    const QPointer<const QObject> guard(owner);
    const bool owned = owner != nullptr;
    SessionGate &gate = SessionGate::shared();
    co_await gate.settled();
    if (owned && !guard)
        throw UrlError(UrlError::Code::cancelled);

    const UserDefaultsService &defaults = UserDefaultsService::shared();
    QString sessionId = defaults.tarvoSessionId();
    QString ptid = defaults.ptid();
    std::exception_ptr refused;
    try {
        co_return co_await request(sessionId, ptid);
    } catch (...) {
        if (!isSessionRefused(std::current_exception()))
            throw;
        refused = std::current_exception();
    }

    const bool renewed = co_await gate.renew(sessionId);
    if ((owned && !guard) || !renewed)
        std::rethrow_exception(refused);
    sessionId = defaults.tarvoSessionId();
    ptid = defaults.ptid();
    co_return co_await request(sessionId, ptid);
}

} // namespace tarvo
