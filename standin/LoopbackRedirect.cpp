#include "LoopbackRedirect.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tarvo::standin {

namespace {

QByteArray verbOf(QNetworkAccessManager::Operation op, const QNetworkRequest &request)
{
    switch (op) {
    case QNetworkAccessManager::HeadOperation:
        return QByteArrayLiteral("HEAD");
    case QNetworkAccessManager::GetOperation:
        return QByteArrayLiteral("GET");
    case QNetworkAccessManager::PutOperation:
        return QByteArrayLiteral("PUT");
    case QNetworkAccessManager::PostOperation:
        return QByteArrayLiteral("POST");
    case QNetworkAccessManager::DeleteOperation:
        return QByteArrayLiteral("DELETE");
    case QNetworkAccessManager::CustomOperation:
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    case QNetworkAccessManager::UnknownOperation:
        break;
    }
    return {};
}

// Stands for a host that does not resolve: finishes with HostNotFoundError on the next
// event-loop turn, as a real lookup failure would, never synchronously inside get().
class UnreachableHostReply final : public QNetworkReply
{
public:
    UnreachableHostReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request,
                         QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this] {
            finishWith(HostNotFoundError, QStringLiteral("Host %1 not found").arg(url().host()));
        });
    }

    void abort() override
    {
        finishWith(OperationCanceledError, QStringLiteral("Operation canceled"));
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

private:
    void finishWith(NetworkError code, const QString &message)
    {
        if (isFinished())
            return;
        setError(code, message);
        setFinished(true);
        Q_EMIT errorOccurred(code);
        Q_EMIT finished();
    }
};

} // namespace

LoopbackRedirect::LoopbackRedirect(QString serviceHostSuffix, QUrl target, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_suffix(std::move(serviceHostSuffix).toLower())
    , m_target(std::move(target))
{
}

bool LoopbackRedirect::isServiceUrl(const QUrl &url) const
{
    if (url.scheme() != QLatin1StringView("https") || m_suffix.isEmpty())
        return false;
    const QString host = url.host().toLower();
    return host == m_suffix || host.endsWith(QLatin1Char('-') + m_suffix)
           || host.endsWith(QLatin1Char('.') + m_suffix);
}

QUrl LoopbackRedirect::redirected(const QUrl &url) const
{
    // Splice the encoded forms so the request target on the wire stays byte for byte what
    // the kit would have sent to the real host (QUrl setters could re-encode the path).
    const QByteArray origin = m_target.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery
                                                 | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    const QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority
                                            | QUrl::RemoveFragment | QUrl::FullyEncoded);
    return QUrl::fromEncoded(origin + target, QUrl::StrictMode);
}

QNetworkReply *LoopbackRedirect::createRequest(Operation op, const QNetworkRequest &request,
                                               QIODevice *outgoingData)
{
    SentRequest sent;
    sent.url = request.url();
    sent.method = verbOf(op, request);
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray &name : names)
        sent.headers.append({name, request.rawHeader(name)});
    sent.hasBody = outgoingData != nullptr;
    // A body that cannot be read again is read for the record and given back, and goes on
    // as it is, so that Qt still cannot send its request twice.
    const bool oneShot = outgoingData && outgoingData->isSequential();
    if (oneShot)
        outgoingData->startTransaction();
    if (outgoingData)
        sent.body = outgoingData->readAll();
    if (oneShot)
        outgoingData->rollbackTransaction();
    m_sent.append(sent);
    Q_EMIT requestSent(sent);

    const QString scheme = request.url().scheme();
    const bool isNetwork = scheme == QLatin1StringView("http")
                           || scheme == QLatin1StringView("https") || request.url().isRelative();
    if (!isNetwork)
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    if (!isServiceUrl(request.url()))
        return new UnreachableHostReply(op, request, this);

    QNetworkRequest forwarded(request);
    forwarded.setUrl(redirected(request.url()));
    if (m_target.scheme() == QLatin1StringView("https"))
        forwarded.setPeerVerifyName(request.url().host());
    if (oneShot)
        return QNetworkAccessManager::createRequest(op, forwarded, outgoingData);
    QBuffer *upload = nullptr;
    if (outgoingData) {
        // The kit's device has been drained for the record; send the same bytes from a copy
        // that lives exactly as long as the reply that uploads it.
        upload = new QBuffer;
        upload->setData(sent.body);
        upload->open(QIODevice::ReadOnly);
    }
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, forwarded, upload);
    if (upload)
        upload->setParent(reply);
    return reply;
}

} // namespace tarvo::standin
