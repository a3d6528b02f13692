#pragma once

#include "LoopbackRedirect.h"
#include "StandinServer.h"

#include <QList>
#include <QTcpServer>

#include <memory>

class QQmlEngine;

namespace tarvo::test {

// The stand-in booking service on a free loopback port, with the kit's requests routed to it.
// The kit still builds its production addresses; `redirect.sent()` shows what it asked for and
// `server.requests()` what arrived.
class StandinFixture
{
public:
    StandinFixture();
    ~StandinFixture();

    // Routes the QML engine's own loads (images and the like) to the stand-in as well.
    void routeEngine(QQmlEngine &engine);

    standin::StandinServer server;
    std::unique_ptr<standin::LoopbackRedirect> redirect;
};

// A bare HTTP peer for answers the stand-in would not give: any status line, bytes that are
// not UTF-8, or no answer at all. It answers every request with `response` as written.
class RawHttpPeer : public QTcpServer
{
public:
    explicit RawHttpPeer(QByteArray response = {});
    void setResponse(QByteArray response) { m_response = std::move(response); }
    // Routes the kit's requests here instead of to the stand-in.
    std::unique_ptr<standin::LoopbackRedirect> makeRedirect() const;

    static QByteArray answer(int status, const QByteArray &body,
                             const QByteArray &reason = QByteArrayLiteral("Status"));

private:
    QByteArray m_response;
};

} // namespace tarvo::test
