#include "Transfer.h"

#include "Logging.h"
#include "NetworkError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

UrlError urlErrorFor(QNetworkReply::NetworkError error, bool certificateRejected,
                     const QString &detail)
{
    using Code = UrlError::Code;
    if (certificateRejected)
        return UrlError(Code::serverCertificateUntrusted, detail);
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return UrlError(Code::cancelled, detail);
    case QNetworkReply::TimeoutError:
        return UrlError(Code::timedOut, detail);
    case QNetworkReply::HostNotFoundError:
        return UrlError(Code::cannotFindHost, detail);
    case QNetworkReply::ConnectionRefusedError:
        return UrlError(Code::cannotConnectToHost, detail);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // closed before any answer, and not to be sent again
        return UrlError(Code::networkConnectionLost, detail);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return UrlError(Code::notConnectedToInternet, detail);
    case QNetworkReply::SslHandshakeFailedError:
        return UrlError(Code::secureConnectionFailed, detail);
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return UrlError(Code::unsupportedURL, detail);
    case QNetworkReply::ProtocolFailure:
        return UrlError(Code::badServerResponse, detail);
    case QNetworkReply::InsecureRedirectError:
        return UrlError(Code::redirectRefused, detail);
    default:
        return UrlError(Code::unknown, detail);
    }
}

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https"_s ? 443 : scheme == u"http"_s ? 80 : -1);
}

// Whether the transfer may abort `reply` to stop it. Qt reports an error of its own for a reply
// that has failed, and for an answer with an error status once its body has come; that report
// may already be on its way to the reply, and an abort besides is a second error, which Qt
// warns about on the console. Such a reply is stopped by deleting it, which reports nothing:
// as it goes, it tells its HTTP thread to drop the request, which closes a connection that the
// answer still holds.
bool isAbortable(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.isRunning() && reply.error() == QNetworkReply::NoError && status < 400;
}

// The access manager stays the reply's parent, as Qt's replies expect; the transfer holds a
// guarded pointer and, when it ends first, aborts the reply and asks for its deletion once.
// The reply keeps its signals: the transfer's own links go with its timers, which end before
// the handle, and Qt's carry the abort and the deletion to the HTTP thread. Without them the
// request would hold its connection until the process ends, and Qt opens no more than six to
// one host.
struct ReplyHandle
{
    QPointer<QNetworkReply> reply;

    ~ReplyHandle()
    {
        if (!reply)
            return;
        if (isAbortable(*reply))
            reply->abort();
        reply->deleteLater();
    }
};

// A request body that can be read once only. Before Qt sends a request again it rewinds the
// body; this one refuses, so the request fails with ContentReSendError rather than arrive twice.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override
    {
        return m_bytes.size() - m_read + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        if (count <= 0)
            return -1; // the end, for a sequential device
        std::copy_n(m_bytes.constData() + m_read, count, data);
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_read = 0;
};

QNetworkReply *send(QNetworkAccessManager *manager, QNetworkRequest &request,
                    const QByteArray &method, const std::optional<QByteArray> &body, Resend resend)
{
    // Qt's cache serves only what it sends as its own GET, and drops the entry of an address
    // that a custom verb goes to, whatever the verb.
    if (!body && method == "GET")
        return manager->get(request);
    if (!body)
        return manager->sendCustomRequest(request, method);
    if (resend == Resend::allowed)
        return manager->sendCustomRequest(request, method, *body);
    // Qt would copy a body of unknown length into a buffer it can rewind: the declared length
    // lets it read this one as it goes, and the same length goes out as with a byte array.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OneShotBody(*body);
    QNetworkReply *reply = manager->sendCustomRequest(request, method, device);
    device->setParent(reply);
    return reply;
}

} // namespace

bool isFollowableRedirect(const QUrl &from, const QUrl &to, const QByteArray &method)
{
    return method == "GET" && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0
           && portOf(from) == portOf(to);
}

QCoro::Task<std::optional<HttpAnswer>> transfer(QNetworkAccessManager *manager,
                                                QNetworkRequest request, QByteArray method,
                                                std::optional<QByteArray> body,
                                                TransferLimits limits, Resend resend)
{
    enum class Ending { none, timedOut, redirectRefused, tooLarge, errorBodyCut, managerGone };
    Ending ending = Ending::none;
    bool certificateRejected = false;
    HttpAnswer answer;

    // Set on each request: the manager may be the host's, with a policy of its own.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);

    ReplyHandle handle;
    handle.reply = send(manager, request, method, body, resend);
    QNetworkReply *raw = handle.reply.data();

    // The deadline; every other way the transfer ends restarts it at zero, so that the coroutine
    // always resumes from the event loop, never inside a destructor or a signal of the reply.
    // Every link to the reply below has this timer or `idle` as its context: declared after the
    // handle, they end first, so no signal of the reply reaches the transfer once it is gone.
    QTimer wake;
    wake.setSingleShot(true);
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(limits.idle);

    auto end = [&ending, &handle, &wake](Ending why) {
        if (ending == Ending::none)
            ending = why;
        if (handle.reply && isAbortable(*handle.reply))
            handle.reply->abort();
        wake.start(0);
    };
    QObject::connect(&idle, &QTimer::timeout, &wake, [&end] { end(Ending::timedOut); });
    QObject::connect(raw, &QNetworkReply::downloadProgress, &idle, qOverload<>(&QTimer::start));
    QObject::connect(raw, &QNetworkReply::uploadProgress, &idle, qOverload<>(&QTimer::start));
    QObject::connect(raw, &QNetworkReply::sslErrors, &wake,
                     [&certificateRejected] { certificateRejected = true; });
    // Where the request went, as the manager sent it (a host's manager may rewrite the address);
    // the reply's own address already holds the target when it announces a redirect.
    const QUrl origin = raw->url();
    QObject::connect(
        raw, &QNetworkReply::redirected, &wake, [&end, raw, origin, method](const QUrl &to) {
            if (isFollowableRedirect(origin, to, method)) {
                Q_EMIT raw->redirectAllowed();
                return;
            }
            qCDebug(lcNetwork) << "refused a redirect to another origin or of a" << method;
            end(Ending::redirectRefused);
        });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &wake, [&, raw] {
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        const bool success = status.toInt() >= 200 && status.toInt() <= 299;
        if (success && length.isValid() && length.toLongLong() > limits.maxBody)
            end(Ending::tooLarge);
    });
    // The body is taken as it arrives, so that its cap holds before the bytes pile up. Over a
    // fast link a large answer arrives in pieces of many megabytes: each is taken a slice per
    // turn of the event loop, so that copying it never holds the GUI thread for long. Qt holds
    // no more than a slice of it (or of an answer without a declared length, which it would
    // otherwise buffer whole) and fetches the next one when a read finds its buffer short.
    constexpr qint64 sliceBytes = 512 * 1024;
    raw->setReadBufferSize(sliceBytes);
    bool slicePending = false;
    // Whether part of an arrived piece may still wait to be taken.
    std::function<bool()> collect;
    collect = [&answer, &ending, &end, &limits, &slicePending, &collect, &wake, raw] {
        if (ending != Ending::none)
            return false;
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status <= 399 && raw->hasRawHeader("Location"))
            return false; // the body of a redirect, which nobody reads
        const bool success = status >= 200 && status <= 299;
        const qint64 cap = success ? limits.maxBody : limits.maxErrorBody;
        if (answer.body.capacity() == 0) {
            // A declared length within the cap is set aside once, not grown into piece by piece
            // (with the byte that each read asks for beyond what is there).
            const qint64 declared = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (declared > 0 && declared <= cap)
                answer.body.reserve(declared + 1);
        }
        const qint64 room = std::max<qint64>(cap - answer.body.size(), 0);
        // One byte more than what is there, so that the read comes up short and Qt goes on;
        // one byte more than the room, to tell an answer over its cap from one at it.
        const qint64 asked = std::min({raw->bytesAvailable() + 1, room + 1, sliceBytes});
        const qsizetype had = answer.body.size();
        answer.body.resize(had + asked);
        const qint64 got = std::max<qint64>(raw->read(answer.body.data() + had, asked), 0);
        answer.body.resize(had + std::min(got, room));
        if (got > room) {
            end(success ? Ending::tooLarge : Ending::errorBodyCut);
            return false;
        }
        if (got < asked)
            return false; // all taken; readyRead tells of the next piece
        if (!slicePending) {
            slicePending = true;
            QTimer::singleShot(0, &wake, [&slicePending, &collect] {
                slicePending = false;
                collect();
            });
        }
        return true;
    };
    QObject::connect(raw, &QNetworkReply::readyRead, &wake, collect);
    QObject::connect(raw, &QNetworkReply::finished, &wake, [&wake] { wake.start(0); });
    // Whatever ended the transfer before, a reply that is gone can no longer be read: the
    // manager may go between that end and the coroutine's waking.
    QObject::connect(raw, &QObject::destroyed, &wake, [&ending, &wake] {
        ending = Ending::managerGone;
        wake.start(0);
    });

    idle.start();
    wake.start(limits.deadline);
    co_await wake;

    if (ending == Ending::none && handle.reply && !handle.reply->isFinished())
        end(Ending::timedOut);
    // What arrived with the last piece, in slices as well.
    while (handle.reply && collect()) {
        wake.start(0);
        co_await wake;
    }
    // An answer that began before the transfer failed: the caller may need to know that the
    // service got as far as answering.
    const QVariant status = handle.reply
                                ? handle.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)
                                : QVariant();
    const auto failure = [&status](UrlError error) {
        if (status.isValid())
            error.setAnswerStatus(status.toInt());
        return error;
    };
    using Code = UrlError::Code;
    switch (ending) {
    case Ending::timedOut:
        throw failure(UrlError(Code::timedOut));
    case Ending::redirectRefused:
        throw UrlError(Code::redirectRefused);
    case Ending::tooLarge:
        throw failure(UrlError(Code::dataLengthExceedsMaximum));
    case Ending::managerGone:
        throw UrlError(Code::cancelled, u"the network access manager went away"_s);
    case Ending::errorBodyCut:
        answer.bodyCut = true;
        break;
    case Ending::none:
        break;
    }

    const QNetworkReply::NetworkError error = raw->error();
    if (ending != Ending::errorBodyCut) {
        // Qt numbers network-layer and proxy errors below 200; content, protocol and server
        // errors above that belong to an HTTP answer whose status speaks for itself.
        const bool transportFailed = error != QNetworkReply::NoError && int(error) < 200;
        if (transportFailed || !status.isValid()) {
            if (error == QNetworkReply::NoError)
                co_return std::nullopt;
            qCDebug(lcNetwork) << "transport failure" << error;
            throw failure(urlErrorFor(error, certificateRejected, raw->errorString()));
        }
    }
    answer.status = status.toInt();
    co_return answer;
}

} // namespace tarvo
