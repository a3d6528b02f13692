#include "StandinServer.h"

#include "Endpoints.h"
#include "endpoints/BookingOffers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace tarvo::standin {

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

bool isKnownStatus(int status)
{
    return QMetaEnum::fromType<StatusCode>().valueToKey(status) != nullptr;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QByteArray(key).toUpper() : QByteArrayLiteral("UNKNOWN");
}

bool mayHaveBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

void writeReply(QHttpServerResponder &responder, const Reply &reply)
{
    responder.writeStatusLine(StatusCode(reply.status));
    if (mayHaveBody(reply.status)) {
        if (!reply.body.isEmpty() && !reply.contentType.isEmpty())
            responder.writeHeader("Content-Type", reply.contentType);
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    }
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    // Also ends the header block, so it is needed even without a body.
    responder.writeBody(mayHaveBody(reply.status) ? reply.body : QByteArray());
}

const QString httpDateFormat = QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'");

// One modification date for everything the stand-in serves: when it started, to the second.
const QDateTime &servedSince()
{
    static const QDateTime since = [] {
        QDateTime now = QDateTime::currentDateTimeUtc();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    }();
    return since;
}

QByteArray httpDate(const QDateTime &time)
{
    return QLocale::c().toString(time.toUTC(), httpDateFormat).toLatin1();
}

QDateTime fromHttpDate(const QByteArray &text)
{
    QDateTime time = QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()), httpDateFormat);
    time.setTimeSpec(Qt::UTC);
    return time;
}

// Whether a conditional GET names the answer it would get.
bool isNotModified(const QHttpServerRequest &request, const QByteArray &etag)
{
    const QByteArray match = headerValue(request, "If-None-Match");
    if (!match.isNull()) {
        for (QByteArray tag : match.split(',')) {
            tag = tag.trimmed();
            if (tag.startsWith("W/"))
                tag = tag.mid(2);
            if (tag == "*" || tag == etag)
                return true;
        }
        return false;
    }
    const QDateTime since = fromHttpDate(headerValue(request, "If-Modified-Since"));
    return since.isValid() && since >= servedSince();
}

QJsonObject toJson(const RecordedRequest &request)
{
    QJsonArray headers;
    for (const auto &[name, value] : request.headers) {
        headers.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(name)},
                                   {QStringLiteral("value"), QString::fromUtf8(value)}});
    }
    QJsonObject line{
        {QStringLiteral("method"), QString::fromLatin1(request.method)},
        {QStringLiteral("path"), request.path},
        {QStringLiteral("query"), request.query.toString(QUrl::FullyEncoded)},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("body"), QString::fromUtf8(request.body)},
        {QStringLiteral("status"), request.status},
    };
    // A body that is not UTF-8 text stays recoverable byte for byte.
    if (QString::fromUtf8(request.body).toUtf8() != request.body)
        line.insert(QStringLiteral("bodyBase64"), QString::fromLatin1(request.body.toBase64()));
    return line;
}

// The reply a fault turns `reply` into, for the faults that still send an HTTP answer.
Reply faultyReply(const Fault &fault, Reply reply)
{
    switch (fault.mode) {
    case FaultMode::clientError:
        return errorReply(400, QStringLiteral("The request was refused"));
    case FaultMode::clientErrorBare:
        return Reply{400, {}, {}, {}};
    case FaultMode::serverError:
        return errorReply(503, QStringLiteral("The service is unavailable"));
    case FaultMode::unauthorized:
        return errorReply(401, QStringLiteral("Unknown or expired session"));
    case FaultMode::notFound:
        return errorReply(404, QStringLiteral("No such page"));
    case FaultMode::serverErrorBare:
        return Reply{502,
                     QByteArrayLiteral("<html><head><title>502 Bad Gateway</title></head><body>"
                                       "<h1>502 Bad Gateway</h1></body></html>"),
                     QByteArrayLiteral("text/html"),
                     {}};
    case FaultMode::malformedJson:
        reply.body.truncate(reply.body.size() / 2);
        return reply;
    case FaultMode::invalidUtf8: {
        // Inside the first string value, so that only the text decoding can refuse it.
        const qsizetype value = reply.body.indexOf(":\"");
        if (value >= 0)
            reply.body.insert(value + 2, "\xff\xfe\xc3(");
        else
            reply.body = QByteArrayLiteral("{\"name\":\"\xff\xfe\xc3(\"}");
        return reply;
    }
    case FaultMode::oversize:
        // Still the normal answer, so only its size can refuse it.
        if (reply.body.size() < fault.size)
            reply.body.append(QByteArray(fault.size - reply.body.size(), ' '));
        return reply;
    case FaultMode::none:
    case FaultMode::slow:
    case FaultMode::noAnswer:
    case FaultMode::truncated:
    case FaultMode::reset:
    case FaultMode::resetAfterActing:
        break;
    }
    return reply;
}

} // namespace

struct StandinServer::PendingAnswer
{
    QHttpServerResponder responder;
    Reply reply;
    QPointer<QTcpSocket> socket;
};

StandinServer::StandinServer(QObject *parent)
    : QObject(parent)
    , m_http(std::make_unique<QHttpServer>())
{
    // A single entry point rather than one route per path: recording, forced answers and
    // delays then apply alike to every request, unknown paths and wrong methods included.
    m_http->setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            dispatch(request, std::move(responder));
        });
}

StandinServer::~StandinServer()
{
    // The server closes the sockets of held answers as it goes, after the held answers have
    // gone: their ends must no longer reach this half-destroyed object.
    for (const auto &[id, pending] : m_pending) {
        if (pending->socket)
            disconnect(pending->socket, nullptr, this, nullptr);
    }
}

quint16 StandinServer::listen(quint16 port)
{
    if (m_port != 0)
        return m_port;
    m_port = m_http->listen(QHostAddress::LocalHost, port);
    return m_port;
}

QUrl StandinServer::baseUrl() const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

void StandinServer::useTls(const QList<QSslCertificate> &chain, const QSslKey &key)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    m_http->sslSetup(tls);
    m_tls = true;
}

bool StandinServer::setLogFile(const QString &path)
{
    m_logFile.close();
    m_logFile.setFileName(path);
    return m_logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void StandinServer::setNextStatus(int status, QByteArray body, QByteArray contentType)
{
    if (!isKnownStatus(status)) {
        qWarning("StandinServer: status %d cannot be written, ignored", status);
        return;
    }
    m_forced.append(Reply{status, std::move(body), std::move(contentType), {}});
}

void StandinServer::setFault(const QString &endpoint, Fault fault)
{
    if (fault.mode == FaultMode::none)
        m_faults.remove(endpoint);
    else
        m_faults.insert(endpoint, fault);
}

Fault StandinServer::faultFor(const QHttpServerRequest &request) const
{
    const QString path = request.url().path();
    const QString prefix = QLatin1StringView(kPathPrefix);
    return m_faults.value(path.startsWith(prefix) ? path.mid(prefix.size()) : path);
}

void StandinServer::forgetPreReservations()
{
    booking::ledger(*this).clear();
}

QString StandinServer::issueSession()
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_sessions.insert(id);
    return id;
}

bool StandinServer::isIssuedSession(const QString &id) const
{
    return m_sessions.contains(id);
}

Reply StandinServer::decide(const QHttpServerRequest &request)
{
    if (!m_forced.isEmpty())
        return m_forced.takeFirst();

    // The service routes before it authenticates: unknown paths are 404 whatever the headers.
    const QString path = request.url().path();
    const QString prefix = QLatin1StringView(kPathPrefix);
    const Endpoint *match = nullptr;
    QByteArrayList allowed;
    for (const Endpoint &endpoint : endpoints()) {
        if (!endpoint.atRoot && !path.startsWith(prefix))
            continue;
        const QStringView below = QStringView(path).mid(endpoint.atRoot ? 0 : prefix.size());
        // A path ending in "/" serves everything below it (the images, the documents).
        const QLatin1StringView endpointPath(endpoint.path);
        const bool matches = endpointPath.endsWith(u'/') ? below.startsWith(endpointPath)
                                                               && below.size() > endpointPath.size()
                                                         : below == endpointPath;
        if (!matches)
            continue;
        allowed.append(methodName(endpoint.method));
        if (endpoint.method == request.method())
            match = &endpoint;
    }
    if (allowed.isEmpty())
        return errorReply(404, QStringLiteral("No endpoint %1").arg(path));
    if (!match) {
        Reply reply =
            errorReply(405, QStringLiteral("Method %1 not allowed on %2")
                                .arg(QString::fromLatin1(methodName(request.method())), path));
        reply.headers.append({QByteArrayLiteral("Allow"), allowed.join(", ")});
        return reply;
    }
    if (match->needsPtid) {
        if (auto error = requireHeader(request, "ptid"))
            return *error;
    }
    return match->handler(request, *this);
}

void StandinServer::record(const QHttpServerRequest &request, const Reply &reply)
{
    RecordedRequest recorded{methodName(request.method()),
                             request.url().path(),
                             request.query(),
                             request.headers(),
                             request.body(),
                             reply.status,
                             reply.body,
                             reply.headers};
    if (m_logFile.isOpen()) {
        m_logFile.write(QJsonDocument(toJson(recorded)).toJson(QJsonDocument::Compact) + '\n');
        m_logFile.flush();
    }
    m_requests.append(recorded);
    Q_EMIT requestRecorded(recorded);
}

void StandinServer::dispatch(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const bool forced = !m_forced.isEmpty();
    const Fault fault = forced ? Fault{} : faultFor(request);
    // A fault without a 2xx stands for a request the service never acted on: the endpoint
    // is not run, so that a pre-reservation, say, can still be booked once the fault is gone.
    const bool acted = fault.mode == FaultMode::none || fault.mode == FaultMode::slow
                       || fault.mode == FaultMode::malformedJson
                       || fault.mode == FaultMode::truncated || fault.mode == FaultMode::invalidUtf8
                       || fault.mode == FaultMode::oversize
                       || fault.mode == FaultMode::resetAfterActing;
    Reply reply = faultyReply(fault, acted ? decide(request) : Reply{});
    if (!m_cacheControl.isEmpty() && reply.status >= 200 && reply.status <= 299)
        reply.headers.append({QByteArrayLiteral("Cache-Control"), m_cacheControl});
    if (m_validators && request.method() == QHttpServerRequest::Method::Get && reply.status >= 200
        && reply.status <= 299) {
        const QByteArray etag =
            '"' + QCryptographicHash::hash(reply.body, QCryptographicHash::Sha256).toHex().left(32)
            + '"';
        reply.headers.append({QByteArrayLiteral("ETag"), etag});
        reply.headers.append({QByteArrayLiteral("Last-Modified"), httpDate(servedSince())});
        // A 304 repeats the headers that describe the answer, without the answer itself.
        if (isNotModified(request, etag))
            reply = Reply{304, {}, {}, reply.headers};
    }
    const bool answers = fault.mode != FaultMode::noAnswer && fault.mode != FaultMode::reset
                         && fault.mode != FaultMode::resetAfterActing;
    // A request left unanswered is recorded with status 0 and no answer.
    record(request, answers ? reply : Reply{0, {}, {}, {}});

    if (misbehave(fault, reply, responder))
        return;
    if (m_holding) {
        m_held.append(holdBack(std::move(responder), reply, std::chrono::milliseconds::max()));
        return;
    }
    const std::chrono::milliseconds delay = fault.mode == FaultMode::slow ? fault.delay : m_delay;
    if (delay <= std::chrono::milliseconds::zero()) {
        writeReply(responder, reply);
        return;
    }
    holdBack(std::move(responder), reply, delay);
}

bool StandinServer::misbehave(const Fault &fault, const Reply &reply,
                              QHttpServerResponder &responder)
{
    QPointer<QTcpSocket> socket = responder.socket();
    switch (fault.mode) {
    case FaultMode::noAnswer:
        // Held until the client gives up or the server goes.
        holdBack(std::move(responder), reply, std::chrono::milliseconds::max());
        return true;
    case FaultMode::reset:
    case FaultMode::resetAfterActing:
        // Closed once the server has finished with the request it is reading.
        QTimer::singleShot(0, this, [socket] {
            if (socket)
                socket->abort();
        });
        return true;
    case FaultMode::truncated: {
        // The responder cannot announce more than it writes, so the answer goes out raw.
        QByteArray head = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: ") + reply.contentType
                          + QByteArrayLiteral("\r\nContent-Length: ")
                          + QByteArray::number(reply.body.size() + 1024)
                          + QByteArrayLiteral("\r\n\r\n");
        socket->write(head + reply.body.left(reply.body.size() / 2));
        QTimer::singleShot(0, this, [socket] {
            if (socket)
                socket->disconnectFromHost();
        });
        return true;
    }
    default:
        return false;
    }
}

quint64 StandinServer::holdBack(QHttpServerResponder &&responder, const Reply &reply,
                                std::chrono::milliseconds delay)
{
    // The responder may outlive this call, so the answer is written from a timer while the
    // event loop keeps serving other connections.
    QPointer<QTcpSocket> socket = responder.socket();
    const quint64 id = ++m_lastPendingId;
    m_pending.emplace(
        id, std::unique_ptr<PendingAnswer>(new PendingAnswer{std::move(responder), reply, socket}));
    if (delay == std::chrono::milliseconds::max()) {
        // Let go of it once the client has gone, so that waiting clients do not pile up.
        if (socket) {
            connect(socket, &QTcpSocket::disconnected, this, [this, id] { m_pending.erase(id); });
        }
        return id;
    }
    QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, id] { answerPending(id); });
    return id;
}

void StandinServer::releaseAnswers()
{
    m_holding = false;
    for (const quint64 id : std::exchange(m_held, {}))
        answerPending(id);
}

void StandinServer::releaseOldestAnswer()
{
    if (!m_held.isEmpty())
        answerPending(m_held.takeFirst());
}

void StandinServer::answerPending(quint64 id)
{
    auto node = m_pending.extract(id);
    if (node.empty())
        return;
    PendingAnswer &pending = *node.mapped();
    // The client may have given up (a timeout) while the answer was held back.
    if (pending.socket && pending.socket->state() == QAbstractSocket::ConnectedState)
        writeReply(pending.responder, pending.reply);
}

} // namespace tarvo::standin
