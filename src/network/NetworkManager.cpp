#include "NetworkManager.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A header that would split or end the header block is never sent.
void validate(const Headers &headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString &name = it.key();
        const bool badName =
            name.isEmpty() || std::any_of(name.begin(), name.end(), [](QChar c) {
                return isControl(c) || c == u':' || c == u' ' || c.unicode() > 0x7e;
            });
        if (badName)
            throw RequestError(u"The header name \"%1\" cannot be sent."_s.arg(name.simplified()));
        if (std::any_of(it.value().begin(), it.value().end(), isControl))
            throw RequestError(
                u"The value of header \"%1\" holds a control character."_s.arg(name));
    }
}

bool isTransportError(QNetworkReply::NetworkError error)
{
    // Qt numbers network-layer and proxy errors below 200; content, protocol and server errors
    // above that belong to an HTTP answer whose status speaks for itself.
    return error != QNetworkReply::NoError && int(error) < 200;
}

UrlError urlErrorFor(QNetworkReply::NetworkError error, bool timedOut, bool certificateRejected,
                     const QString &detail)
{
    using Code = UrlError::Code;
    if (certificateRejected)
        return UrlError(Code::serverCertificateUntrusted, detail);
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return UrlError(timedOut ? Code::timedOut : Code::cancelled, detail);
    case QNetworkReply::TimeoutError:
        return UrlError(Code::timedOut, detail);
    case QNetworkReply::HostNotFoundError:
        return UrlError(Code::cannotFindHost, detail);
    case QNetworkReply::ConnectionRefusedError:
        return UrlError(Code::cannotConnectToHost, detail);
    case QNetworkReply::RemoteHostClosedError:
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
    default:
        return UrlError(Code::unknown, detail);
    }
}

} // namespace

QUrl endpointUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw UrlError(UrlError::Code::badURL);
    return url;
}

NetworkManager &NetworkManager::shared()
{
    static NetworkManager instance;
    return instance;
}

void NetworkManager::setAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
}

QNetworkAccessManager *NetworkManager::accessManager()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(QCoreApplication::instance());
    return m_manager;
}

void NetworkManager::setTimeout(std::chrono::milliseconds timeout)
{
    m_timeout = timeout;
}

QCoro::Task<QByteArray> NetworkManager::sendJSONRequest(QUrl url, QByteArray method,
                                                        Headers headers)
{
    return send(std::move(url), std::move(method), std::move(headers), std::nullopt);
}

QCoro::Task<QByteArray> NetworkManager::send(QUrl url, QByteArray method, Headers headers,
                                             std::optional<QByteArray> body)
{
    validate(headers);
    if (body) {
        headers.removeIf([](const auto &header) {
            return header.key().compare(u"Content-Type"_s, Qt::CaseInsensitive) == 0;
        });
        headers.insert(u"Content-Type"_s, u"application/json"_s);
    }

    QNetworkRequest request(url);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toLatin1(), it.value().toUtf8());

    qCDebug(lcNetwork) << method << url.path();

    QNetworkAccessManager *manager = accessManager();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        body ? manager->sendCustomRequest(request, method, *body)
             : manager->sendCustomRequest(request, method));

    // An idle timeout, as the transfer is allowed to run long while bytes keep coming.
    // Qt reports its own timeout as a cancellation, so the kit times out itself and remembers.
    bool timedOut = false;
    bool certificateRejected = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(m_timeout);
    QNetworkReply *raw = reply.get();
    QObject::connect(&idle, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, &idle, qOverload<>(&QTimer::start));
    QObject::connect(raw, &QNetworkReply::uploadProgress, &idle, qOverload<>(&QTimer::start));
    QObject::connect(raw, &QNetworkReply::sslErrors, raw,
                     [&certificateRejected] { certificateRejected = true; });
    idle.start();

    co_await raw;
    idle.stop();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    if (isTransportError(error) || !status.isValid()) {
        if (error == QNetworkReply::NoError)
            throw NetworkError::unknownError();
        qCDebug(lcNetwork) << "transport failure" << url.path() << error;
        throw urlErrorFor(error, timedOut, certificateRejected, raw->errorString());
    }

    const int statusCode = status.toInt();
    QByteArray bytes = raw->readAll();
    if (statusCode >= 200 && statusCode <= 299)
        co_return bytes;

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw NetworkError::unknownError();
    qCDebug(lcNetwork) << "status" << statusCode << url.path();
    throw NetworkError::serverError(statusCode, std::move(text));
}

} // namespace tarvo
