#include "Endpoints.h"

#include <QFile>
#include <QRegularExpression>

namespace tarvo::standin {

// Map tiles "<z>/<x>/<y>.png" of the area around the fixture airport, drawn by
// scripts/make-standin-tiles; any other tile is missing, as at the edge of a real service.
Reply tilesEndpoint(const QHttpServerRequest &request, StandinServer &)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}/\\d{1,7}/\\d{1,7}\\.png$"));
    const QString below = request.url().path().section(QStringLiteral("/tiles/"), 1);
    if (!shape.match(below).hasMatch())
        return errorReply(404, QStringLiteral("No tile %1").arg(below));
    QFile file(QStringLiteral(":/tarvo/standin/data/tiles/") + below);
    if (!file.open(QIODevice::ReadOnly))
        return errorReply(404, QStringLiteral("No tile %1").arg(below));
    Reply reply{200, file.readAll(), QByteArrayLiteral("image/png"), {}};
    reply.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("max-age=86400")});
    return reply;
}

} // namespace tarvo::standin
