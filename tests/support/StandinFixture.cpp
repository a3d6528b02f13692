#include "StandinFixture.h"

#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"
#include "shell/TarvoKit.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTcpSocket>
#include <QTimer>

namespace tarvo::test {

StandinFixture::StandinFixture()
{
    route();
}

StandinFixture::StandinFixture(const QList<QSslCertificate> &chain, const QSslKey &key)
{
    server.useTls(chain, key);
    route();
}

void StandinFixture::route()
{
    server.listen();
    redirect = std::make_unique<standin::LoopbackRedirect>(serviceHost(), server.baseUrl());
    NetworkManager::shared().setAccessManager(redirect.get());
}

StandinFixture::~StandinFixture()
{
    // A picture the last screen asked for just before it went is still to start on the GUI
    // thread: it starts here, on the stand-in's route, and so ends with that route below
    // instead of waiting forever on the kit's own manager.
    QCoreApplication::sendPostedEvents();
    NetworkManager::shared().setAccessManager(nullptr);
    NetworkManager::shared().setLimits(NetworkManager::defaultLimits);
    // Requests still in flight end with their access manager; one turn of the event loop lets
    // the kit's coroutines see that and finish, so that none outlives the test suspended.
    redirect.reset();
    QCoreApplication::processEvents();
}

void StandinFixture::routeEngine(QQmlEngine &engine)
{
    // The engine's loads go through the kit's access manager, which is routed already.
    TarvoKit::registerWith(engine);
}

RawHttpPeer::RawHttpPeer(QByteArray response)
{
    if (!response.isEmpty())
        m_responses = {std::move(response)};
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Answer once the request head has arrived.
                if (!socket->readAll().isEmpty())
                    respond(socket);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void RawHttpPeer::respond(QTcpSocket *socket)
{
    if (m_responses.isEmpty() || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    socket->write(m_responses.at(std::min(m_answered++, m_responses.size() - 1)));
    if (m_drip.count() <= 0) {
        socket->disconnectFromHost();
        return;
    }
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
    timer->start(m_drip);
}

QUrl RawHttpPeer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    return url;
}

std::unique_ptr<standin::LoopbackRedirect> RawHttpPeer::makeRedirect() const
{
    return std::make_unique<standin::LoopbackRedirect>(serviceHost(), baseUrl());
}

QByteArray RawHttpPeer::answer(int status, const QByteArray &body, const QByteArray &reason)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray RawHttpPeer::redirect(int status, const QByteArray &location)
{
    return "HTTP/1.1 " + QByteArray::number(status)
           + " Moved\r\nConnection: close\r\nContent-Length: 0\r\nLocation: " + location
           + "\r\n\r\n";
}

} // namespace tarvo::test
