#pragma once

#include "EndpointSupport.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <map>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QSslCertificate;
class QSslKey;

namespace tarvo::standin {

// One request as the stand-in received it, with the status it was answered with.
struct RecordedRequest
{
    QByteArray method; // "GET", "POST", ...
    QString path;      // decoded path, e.g. "/car-api-app/api/v1/config"
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent by the client
    QByteArray body;
    int status = 0;
    QByteArray answer; // the body it was answered with
    // The header lines it was answered with, beyond Content-Type and Content-Length.
    QList<QPair<QByteArray, QByteArray>> answerHeaders;
};

// How the stand-in misbehaves on one endpoint, to show what the kit does on a bad network.
enum class FaultMode {
    none,
    slow,             // the normal answer, after `Fault::delay`
    noAnswer,         // the connection stays open and nothing comes
    clientError,      // 400 with the service's JSON error body
    clientErrorBare,  // 400 without a body
    serverError,      // 503 with the service's JSON error body
    serverErrorBare,  // 502 with a proxy's HTML page
    malformedJson,    // 200 with the first half of the normal body
    truncated,        // 200 announcing more bytes than it sends, then the connection closes
    invalidUtf8,      // 200 with bytes that are not UTF-8 inside a JSON string
    reset,            // the connection closes without an answer
    resetAfterActing, // the service acts on the request, then the connection closes unanswered
    oversize,         // 200 with the normal body padded to `Fault::size` bytes
    unauthorized,     // 401 with the service's JSON error body, as for an expired session
    notFound,         // 404 with the service's JSON error body, as for a page it does not have
};

struct Fault
{
    FaultMode mode = FaultMode::none;
    std::chrono::milliseconds delay{1500};
    qsizetype size = 256 * 1024;
};

// A loopback HTTP peer that answers like the booking service, so that the kit, its tests and
// the demo run without the real host. Single-threaded: use it from the thread it lives in.
class StandinServer : public QObject
{
    Q_OBJECT

public:
    explicit StandinServer(QObject *parent = nullptr);
    ~StandinServer() override;

    // Listens on 127.0.0.1 only; port 0 picks a free port. Returns the port, 0 on failure.
    // Once listening, further calls just return the port.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl baseUrl() const; // "http://127.0.0.1:PORT", "https://..." once serving TLS

    // Serves HTTPS with this certificate chain (the server's first) and key instead of plain
    // HTTP. Call before listen().
    void useTls(const QList<QSslCertificate> &chain, const QSslKey &key);

    QList<RecordedRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Appends one JSON object per request (method, path, query, headers, body, status) so
    // that another process can see what was asked. Returns false if the file cannot be
    // opened. This file is meant for tests and does carry identifiers.
    bool setLogFile(const QString &path);

    // Test knobs.
    // Queues a forced answer: the next request, whatever its path, gets this status and body
    // instead of its normal answer. Each call queues one more answer, so retries can be
    // scripted. Statuses outside QHttpServerResponder::StatusCode are refused.
    void setNextStatus(int status, QByteArray body = {},
                       QByteArray contentType = QByteArrayLiteral("application/json"));
    // Every answer is held back this long; the server keeps serving meanwhile. 0 = none.
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    std::chrono::milliseconds delay() const { return m_delay; }
    // Holds every answer decided from now on until releaseAnswers(), so that a test sees what
    // the kit shows while a request is on its way, however slowly the machine runs. With
    // false, answers go out again as they come; those held so far stay held.
    void holdAnswers(bool on = true) { m_holding = on; }
    // Writes the held answers in the order their requests came, and holds no more.
    void releaseAnswers();
    // Writes the held answer whose request came first, and goes on holding.
    void releaseOldestAnswer();

    // Every request to `endpoint` (its path below the service's prefix, such as "/avail")
    // meets `fault` until it is changed; FaultMode::none restores the normal answers. Forced
    // statuses (setNextStatus) go first. The endpoint itself runs only for the faults that
    // still answer 200, as a service that acted and whose answer went wrong on the way.
    void setFault(const QString &endpoint, Fault fault);
    void setFault(const QString &endpoint, FaultMode mode) { setFault(endpoint, Fault{mode}); }
    void clearFaults() { m_faults.clear(); }
    Fault fault(const QString &endpoint) const { return m_faults.value(endpoint); }

    // Every 2xx answer carries "Cache-Control: `value`"; empty (the default): no such header.
    void setCacheControl(QByteArray value) { m_cacheControl = std::move(value); }
    // Every 2xx answer to a GET carries an ETag made from its body and a Last-Modified date, and
    // a GET that names them (If-None-Match, or without one If-Modified-Since) gets "304 Not
    // Modified" without a body instead. Off by default.
    void setValidators(bool on) { m_validators = on; }

    // How many offers "/avail" answers with (40 by default; e.g. 2000 for benchmarks).
    void setOfferCount(int count) { m_offerCount = qMax(0, count); }
    int offerCount() const { return m_offerCount; }
    // The host name the answers' image addresses use when a request came in on a loopback
    // address, e.g. "uat-booking.tarvo.test".
    void setPublicHost(QString host) { m_publicHost = std::move(host); }
    QString publicHost() const { return m_publicHost; }

    // Sessions: "/config" issues them; checkSession() accepts only these.
    QString issueSession();
    bool isIssuedSession(const QString &id) const;
    // Forgets every session issued so far, as a restart of the service does: requests that
    // carry one meet 401 until "/config" issues a new one. Pre-reservations are kept.
    void expireSessions() { m_sessions.clear(); }
    // Forgets every pre-reservation, as a restart of the service does, or a hold that lapsed:
    // a reservation of one meets 409 until it is held again.
    void forgetPreReservations();

Q_SIGNALS:
    // Emitted when a request has been received and its answer decided (before any delay).
    void requestRecorded(const tarvo::standin::RecordedRequest &request);

private:
    struct PendingAnswer;

    void dispatch(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    Reply decide(const QHttpServerRequest &request);
    void record(const QHttpServerRequest &request, const Reply &reply);
    void answerPending(quint64 id);
    // Returns the held answer's id, for answerPending().
    quint64 holdBack(QHttpServerResponder &&responder, const Reply &reply,
                     std::chrono::milliseconds delay);
    // The fault set for the endpoint `request` is addressed to.
    Fault faultFor(const QHttpServerRequest &request) const;
    // Answers `request` as `fault` says; false when the fault leaves the answer as it is.
    bool misbehave(const Fault &fault, const Reply &reply, QHttpServerResponder &responder);

    std::unique_ptr<QHttpServer> m_http;
    quint16 m_port = 0;
    bool m_tls = false;
    QList<RecordedRequest> m_requests;
    QFile m_logFile;
    QList<Reply> m_forced;
    QHash<QString, Fault> m_faults;
    std::chrono::milliseconds m_delay{0};
    bool m_holding = false;
    QList<quint64> m_held;
    QSet<QString> m_sessions;
    int m_offerCount = 40;
    QByteArray m_cacheControl;
    bool m_validators = false;
    QString m_publicHost = QStringLiteral(TARVO_STANDIN_PUBLIC_HOST);
    quint64 m_lastPendingId = 0;
    // Declared after m_http so that held-back responders go before the sockets they use.
    std::map<quint64, std::unique_ptr<PendingAnswer>> m_pending;
};

} // namespace tarvo::standin
