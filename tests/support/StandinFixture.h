#pragma once

#include "LoopbackRedirect.h"
#include "StandinServer.h"

#include <QList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>

#include <memory>

class QQmlEngine;
class QSslCertificate;
class QSslKey;
class QTcpSocket;

namespace tarvo::test {

// The stand-in booking service on a free loopback port, with the kit's requests routed to it.
// The kit still builds its production addresses; `redirect.sent()` shows what it asked for and
// `server.requests()` what arrived.
class StandinFixture
{
public:
    StandinFixture();
    // Serves HTTPS with this certificate chain and key; the kit's requests reach it under the
    // service's host name, which the certificate must prove.
    StandinFixture(const QList<QSslCertificate> &chain, const QSslKey &key);
    ~StandinFixture();

    // Routes the QML engine's own loads (images and the like) to the stand-in as well.
    void routeEngine(QQmlEngine &engine);

    standin::StandinServer server;
    std::unique_ptr<standin::LoopbackRedirect> redirect;

private:
    void route();
};

// A bare HTTP peer for answers the stand-in would not give: any status line, bytes that are
// not UTF-8, or no answer at all. It answers each request with the next of `responses` as
// written (the last one repeats), or stays silent when there is none.
class RawHttpPeer : public QTcpServer
{
public:
    explicit RawHttpPeer(QByteArray response = {});
    void setResponse(QByteArray response) { m_responses = {std::move(response)}; }
    void setResponses(QList<QByteArray> responses) { m_responses = std::move(responses); }
    // After its answer, the peer sends one more byte at every `interval` and never ends.
    void setDrip(std::chrono::milliseconds interval) { m_drip = interval; }
    // Connections that reached this peer, answered or not.
    int connections() const { return m_connections; }
    // Requests this peer answered, one for each connection at most.
    int answered() const { return int(m_answered); }
    // Routes the kit's requests here instead of to the stand-in.
    std::unique_ptr<standin::LoopbackRedirect> makeRedirect() const;
    QUrl baseUrl() const;

    static QByteArray answer(int status, const QByteArray &body,
                             const QByteArray &reason = QByteArrayLiteral("Status"));
    static QByteArray redirect(int status, const QByteArray &location);

private:
    void respond(QTcpSocket *socket);

    QList<QByteArray> m_responses;
    qsizetype m_answered = 0;
    int m_connections = 0;
    std::chrono::milliseconds m_drip{0};
};

} // namespace tarvo::test
