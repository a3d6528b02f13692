#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>

namespace tarvo::standin {

// A request as the kit issued it, before any redirection.
struct SentRequest
{
    QUrl url;                                     // the original https address
    QByteArray method;                            // "GET", "POST", or the custom verb
    QList<QPair<QByteArray, QByteArray>> headers; // request.rawHeaderList() order
    QByteArray body;
    bool hasBody = false; // an upload device was given (it may still be empty)
};

// Sends the booking service's https requests to a loopback peer (the stand-in), leaving path,
// query, headers and body exactly as the kit built them, and records each one. An https target
// must prove the service's own host name, as the real host would.
// Requests to any other http(s) host fail with HostNotFoundError without touching the
// network; local schemes (file:, qrc:, data:) are served as usual.
class LoopbackRedirect : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // serviceHostSuffix: e.g. "booking.tarvo.test"; it matches that host and any host ending
    // in "-booking.tarvo.test" or ".booking.tarvo.test". target: e.g. "http://127.0.0.1:PORT"
    // or "https://127.0.0.1:PORT".
    LoopbackRedirect(QString serviceHostSuffix, QUrl target, QObject *parent = nullptr);

    QList<SentRequest> sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    bool isServiceUrl(const QUrl &url) const;
    QUrl redirected(const QUrl &url) const;

Q_SIGNALS:
    void requestSent(const tarvo::standin::SentRequest &request);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    QString m_suffix;
    QUrl m_target;
    QList<SentRequest> m_sent;
};

} // namespace tarvo::standin
