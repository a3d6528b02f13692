#include "Endpoints.h"
#include "StandinServer.h"

#include <QElapsedTimer>
#include <QHostAddress>

namespace tarvo::standin {

// Opens a visit: echoes who is asking and hands out the session identifier that every
// later endpoint requires. Reference lists come from the compiled-in data files.
Reply configEndpoint(const QHttpServerRequest &request, StandinServer &server)
{
    QElapsedTimer spent;
    spent.start();

    QJsonObject answer = standinData(QStringLiteral("config.json")).object();
    answer.insert(QStringLiteral("currencies"),
                  standinData(QStringLiteral("currencies.json")).array());
    answer.insert(QStringLiteral("countries"),
                  standinData(QStringLiteral("countries.json")).array());
    const QJsonObject loyalty = standinData(QStringLiteral("loyalty_programs.json")).object();
    answer.insert(QStringLiteral("partnerLoyaltyPrograms"),
                  loyalty.value(QStringLiteral("partner")));
    answer.insert(QStringLiteral("supplierLoyaltyPrograms"),
                  loyalty.value(QStringLiteral("supplier")));

    QHostAddress peer = request.remoteAddress();
    // A dual-stack socket reports IPv4 peers as ::ffff:a.b.c.d; the service shows plain IPv4.
    bool isIPv4 = false;
    if (const quint32 v4 = peer.toIPv4Address(&isIPv4); isIPv4)
        peer = QHostAddress(v4);
    answer.insert(QStringLiteral("ipAddress"), peer.toString());
    answer.insert(QStringLiteral("ptid"), QString::fromUtf8(headerValue(request, "ptid")));
    answer.insert(QStringLiteral("userAgent"),
                  QString::fromUtf8(headerValue(request, "User-Agent")));
    answer.insert(QStringLiteral("tarvoSessionId"), server.issueSession());
    answer.insert(QStringLiteral("duration"), qint64(spent.elapsed()));
    return jsonReply(answer);
}

} // namespace tarvo::standin
