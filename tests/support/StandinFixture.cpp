#include "StandinFixture.h"

#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"

#include <QQmlEngine>
#include <QTcpSocket>

namespace tarvo::test {

StandinFixture::StandinFixture()
{
    server.listen();
    redirect = std::make_unique<standin::LoopbackRedirect>(serviceHost(), server.baseUrl());
    NetworkManager::shared().setAccessManager(redirect.get());
}

StandinFixture::~StandinFixture()
{
    NetworkManager::shared().setAccessManager(nullptr);
    NetworkManager::shared().setTimeout(NetworkManager::defaultTimeout);
}

void StandinFixture::routeEngine(QQmlEngine &engine)
{
    static standin::LoopbackRedirectFactory *factory = nullptr;
    delete factory;
    factory = new standin::LoopbackRedirectFactory(serviceHost(), server.baseUrl());
    engine.setNetworkAccessManagerFactory(factory);
}

RawHttpPeer::RawHttpPeer(QByteArray response)
    : m_response(std::move(response))
{
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Answer once the request head has arrived; an empty response means silence.
                if (!socket->readAll().isEmpty() && !m_response.isEmpty()) {
                    socket->write(m_response);
                    socket->disconnectFromHost();
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::unique_ptr<standin::LoopbackRedirect> RawHttpPeer::makeRedirect() const
{
    QUrl target;
    target.setScheme(QStringLiteral("http"));
    target.setHost(QStringLiteral("127.0.0.1"));
    target.setPort(serverPort());
    return std::make_unique<standin::LoopbackRedirect>(serviceHost(), target);
}

QByteArray RawHttpPeer::answer(int status, const QByteArray &body, const QByteArray &reason)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace tarvo::test
