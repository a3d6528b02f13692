/*
 * Carries the http(s) GETs of QML from a loader thread to the GUI thread and the outcome back.
 * ForwardingAccessManager answers with a ForwardedReply, which starts a Fetch on the application's
 * thread; the Fetch awaits transfer(), records the outcome in PictureLoadFailures and only then
 * emits done(), from which the reply is filled. Failures are kept under the address as the view
 * asked for it, with the engine's fragment from PictureAddresses; the fragment is taken off just
 * for the request itself.
 */
#include "QmlNetworkAccess.h"

#include "Logging.h"
#include "NetworkError.h"
#include "NetworkManager.h"
#include "resources/KitTexts.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>

#include <atomic>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

using Reason = PictureFailure::Reason;

// Why a picture failed, said without the failure's detail, which may quote an address or Qt's
// wording in English.
constexpr Reason statusReason{"imageLoadErrorStatus", "The server answered with status %lld."};
constexpr Reason timedOutReason{"imageLoadErrorTimedOut", "The request timed out."};
constexpr Reason cancelledReason{"imageLoadErrorCancelled", "The request was cancelled."};
constexpr Reason noHostReason{"imageLoadErrorCannotFindHost", "The server could not be found."};
constexpr Reason noConnectionReason{"imageLoadErrorCannotConnect",
                                    "Could not connect to the server."};
constexpr Reason connectionLostReason{"imageLoadErrorConnectionLost",
                                      "The network connection was lost."};
constexpr Reason offlineReason{"imageLoadErrorNotConnected",
                               "The device is not connected to the internet."};
constexpr Reason insecureReason{"imageLoadErrorSecureConnection",
                                "A secure connection to the server could not be made."};
constexpr Reason untrustedReason{"imageLoadErrorUntrustedCertificate",
                                 "The server's certificate is not trusted."};
constexpr Reason unsupportedReason{"imageLoadErrorUnsupportedAddress",
                                   "The address is not supported."};
constexpr Reason unreadableReason{"imageLoadErrorUnreadableAnswer",
                                  "The server's answer could not be read."};
constexpr Reason redirectedReason{"imageLoadErrorRedirected",
                                  "The server sent the request on to another site."};
constexpr Reason tooLargeReason{"imageLoadErrorTooLarge", "The picture is too large."};
constexpr Reason unknownReason{"imageLoadErrorUnknown", "The picture could not be fetched."};
// Never recorded: failureOf() falls back on it when it holds no entry for an address.
constexpr Reason notAPictureReason{"imageLoadErrorNotAPicture", "The data is not a picture."};

Reason transportReason(const UrlError &error)
{
    using Code = UrlError::Code;
    // Without a default label, a compiler that checks enum switches can point out a code added
    // later.
    switch (error.code()) {
    case Code::timedOut:
        return timedOutReason;
    case Code::cancelled:
        return cancelledReason;
    case Code::cannotFindHost:
        return noHostReason;
    case Code::cannotConnectToHost:
        return noConnectionReason;
    case Code::networkConnectionLost:
        return connectionLostReason;
    case Code::notConnectedToInternet:
        return offlineReason;
    case Code::secureConnectionFailed:
        return insecureReason;
    case Code::serverCertificateUntrusted:
        return untrustedReason;
    case Code::badURL:
    case Code::unsupportedURL:
        return unsupportedReason;
    case Code::badServerResponse:
        return unreadableReason;
    case Code::redirectRefused:
        return redirectedReason;
    case Code::dataLengthExceedsMaximum:
        return tooLargeReason;
    case Code::unknown:
        break;
    }
    return unknownReason;
}

// Lives on the GUI thread for one load: runs the transfer on the kit's access manager and
// hands the outcome back to the loader thread's reply.
class Fetch : public QObject
{
    Q_OBJECT

public:
    explicit Fetch(QNetworkRequest request)
        : m_request(std::move(request))
    {
    }

    // Gives the queued call a plain void method. Dropping the task does not stop the coroutine,
    // which runs on by itself.
    void start() { run(); }

Q_SIGNALS:
    // status 0 with an error text: no answer came.
    void done(int status, const QByteArray &body, const QString &error);

private:
    QCoro::Task<> run()
    {
        // The reply's end may delete this object while the transfer is awaited. The guard lives in
        // the coroutine's frame, so it can be asked without touching a member.
        QPointer<Fetch> self(this);
        QByteArray method("GET");
        std::optional<QByteArray> noBody;
        int status = 0;
        QByteArray body;
        QString error;
        // Kept beyond the catch block, so that success and failure both pass the check of self
        // before a member is used.
        std::optional<UrlError> failure;
        try {
            // A copy, as m_request must keep the fragment under which the outcome is recorded.
            QNetworkRequest asked = m_request;
            asked.setUrl(PictureAddresses::asServed(m_request.url()));
            std::optional<HttpAnswer> answer =
                co_await transfer(NetworkManager::shared().accessManager(), asked, method, noBody,
                                  QmlNetworkAccessFactory::imageLimits);
            if (answer) {
                status = answer->status;
                body = std::move(answer->body);
            } else {
                error = NetworkError::unknownError().message();
            }
        } catch (const UrlError &e) {
            error = e.message();
            failure = e;
        }
        if (!self)
            co_return;
        // Recorded before the loader thread hears of it, so the picture's slot finds it.
        PictureLoadFailures &failures = *PictureLoadFailures::instance();
        const QUrl address = m_request.url();
        if (failure)
            failures.recordTransportFailure(address, *failure);
        else if (status == 0)
            failures.recordNoAnswer(address);
        else if (status < 200 || status > 299)
            failures.recordStatus(address, status);
        else
            failures.recordSuccess(address);
        // The receiver lives on another thread, so the arguments are copied into a queued call and
        // outlast this object.
        Q_EMIT done(status, body, error);
        deleteLater();
    }

    QNetworkRequest m_request;
};

// The loader thread's side of one load.
class ForwardedReply final : public QNetworkReply
{
public:
    ForwardedReply(const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        // QIODevice refuses reads on a device that is not open.
        open(QIODevice::ReadOnly);

        // Made without a parent, since an object with one cannot move to another thread; its end
        // therefore hangs on deleteLater().
        auto *fetch = new Fetch(request);
        fetch->moveToThread(QCoreApplication::instance()->thread());
        // Queued both ways: each side runs on its own thread, and a side that has gone simply
        // receives nothing.
        connect(fetch, &Fetch::done, this, &ForwardedReply::complete);
        // When the reply goes first, the transfer still runs to its end, but run() then finds self
        // null and records nothing.
        connect(this, &QObject::destroyed, fetch, &QObject::deleteLater);
        QMetaObject::invokeMethod(fetch, &Fetch::start, Qt::QueuedConnection);
    }

    void abort() override
    {
        if (isFinished())
            return;
        // Ends this side only: the fetch goes on and still records its outcome, and complete()
        // drops the late result.
        finishWith(OperationCanceledError, u"Operation canceled"_s);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class adds what QIODevice has buffered but not handed out. Of 20,000 bytes with
        // 16,384 buffered and 1,000 of those read, 3,616 + 15,384 = 19,000 remain.
        return m_body.size() - m_offset + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(m_body.size() - m_offset));
        // Zero means nothing for now, -1 the end. A slot that drains the body during readyRead()
        // gets 0, as the reply is finished only afterwards.
        if (n <= 0)
            return isFinished() ? -1 : 0;
        std::memcpy(data, m_body.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    void complete(int status, const QByteArray &body, const QString &error)
    {
        // An abort() may have come first; going on would emit finished() twice.
        if (isFinished())
            return;
        if (status == 0) {
            finishWith(UnknownNetworkError, error);
            return;
        }
        // Set ahead of the status check, so that a reader of a failed reply finds the status too.
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (status < 200 || status > 299) {
            finishWith(UnknownContentError, u"HTTP status %1"_s.arg(status));
            return;
        }
        m_body = body;
        setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        Q_EMIT metaDataChanged();
        Q_EMIT downloadProgress(m_body.size(), m_body.size());
        Q_EMIT readyRead();
        // The body comes in one piece, so the signals follow each other here; the state is set
        // first, so that slots of finished() see a finished reply.
        setFinished(true);
        Q_EMIT finished();
    }

    // In this class NetworkError is QNetworkReply's enum, which hides the kit's exception of that
    // name.
    void finishWith(NetworkError code, const QString &message)
    {
        setError(code, message);
        setFinished(true);
        Q_EMIT errorOccurred(code);
        Q_EMIT finished();
    }

    QByteArray m_body;
    qint64 m_offset = 0;
};

class ForwardingAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        const QString scheme = request.url().scheme();
        if (op == GetOperation && (scheme == u"https"_s || scheme == u"http"_s))
            return new ForwardedReply(request, this);
        // Local resources (qrc:, file:, data:) load here as usual.
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    }
};

} // namespace

PictureLoadFailures *PictureLoadFailures::instance()
{
    static PictureLoadFailures *failures = [] {
        auto *f = new PictureLoadFailures;
        // Every engine is given this one object; without C++ ownership the first engine to go
        // would delete it under the others.
        QQmlEngine::setObjectOwnership(f, QQmlEngine::CppOwnership);
        return f;
    }();
    return failures;
}

PictureLoadFailures *PictureLoadFailures::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QString PictureFailure::text() const
{
    // A default-made failure has no key and reads as an empty text.
    if (!reason.key)
        return {};
    return KitTexts::format(KitTexts::text(reason.key, reason.english), {status});
}

PictureFailure PictureLoadFailures::failureOf(const QUrl &address) const
{
    // Returned as a copy, because the cache owns the entry and a later insert may delete it.
    const PictureFailure *failure = m_failures.object(address);
    return failure ? *failure : PictureFailure{notAPictureReason};
}

void PictureLoadFailures::record(const QUrl &address, PictureFailure failure)
{
    // The cache takes ownership and replaces an earlier entry of the address. Each costs 1, so
    // address 257 pushes out the least recently used.
    m_failures.insert(address, new PictureFailure(failure));
}

void PictureLoadFailures::recordStatus(const QUrl &address, int status)
{
    record(address, {statusReason, status});
}

void PictureLoadFailures::recordTransportFailure(const QUrl &address, const UrlError &error)
{
    record(address, {transportReason(error)});
}

void PictureLoadFailures::recordNoAnswer(const QUrl &address)
{
    record(address, {unreadableReason});
}

void PictureLoadFailures::recordSuccess(const QUrl &address)
{
    // Otherwise an old "status 503" would be shown for bytes that came later but are no picture.
    m_failures.remove(address);
}

PictureAddresses *PictureAddresses::create(QQmlEngine *, QJSEngine *)
{
    // Never the same for two engines of one process, however many come and go.
    static std::atomic<quint64> engines = 0;
    // Counted up before use, so the first engine gets "tarvo-engine-1"; atomic, as engines may
    // start on different threads.
    return new PictureAddresses(u"tarvo-engine-%1"_s.arg(++engines));
}

QUrl PictureAddresses::of(const QUrl &address) const
{
    // A fragment would make an empty address non-empty, and the view would try to load it.
    if (address.isEmpty())
        return address;
    QUrl own = address;
    own.setFragment(m_fragment);
    return own;
}

QUrl PictureAddresses::asServed(const QUrl &address)
{
    return address.adjusted(QUrl::RemoveFragment);
}

QmlNetworkAccessFactory &QmlNetworkAccessFactory::shared()
{
    static QmlNetworkAccessFactory instance;
    return instance;
}

QNetworkAccessManager *QmlNetworkAccessFactory::create(QObject *parent)
{
    // Loader threads may call this at the same time, which works because the factory holds no
    // state.
    return new ForwardingAccessManager(parent);
}

} // namespace tarvo

#include "QmlNetworkAccess.moc"
