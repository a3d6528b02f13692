#include "Catalogue.h"
#include "Endpoints.h"

namespace tarvo::standin {

// Vehicle pictures, supplier logos and currency badges, drawn by the catalogue.
Reply imagesEndpoint(const QHttpServerRequest &request, StandinServer &)
{
    const QString below = request.url().path().section(QStringLiteral("/images/"), 1);
    const auto found = catalogue::image(below);
    if (!found)
        return errorReply(404, QStringLiteral("No image %1").arg(below));
    Reply reply{200, found->first, found->second, {}};
    reply.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("max-age=86400")});
    return reply;
}

} // namespace tarvo::standin
