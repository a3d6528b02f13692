#include "Catalogue.h"
#include "Endpoints.h"
#include "StandinServer.h"

namespace tarvo::standin {

// Finds places by the text typed so far. "searchString" must be present (it may be empty,
// which finds nothing); "searchCode" and "locationTypeFilter" narrow the result.
Reply locationsEndpoint(const QHttpServerRequest &request, StandinServer &server)
{
    if (auto error = checkSession(request, server))
        return *error;
    const QUrlQuery query = request.query();
    if (!query.hasQueryItem(QStringLiteral("searchString")))
        return errorReply(400, QStringLiteral("Missing parameter searchString"));
    const auto value = [&query](const QString &key) {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    };
    const QJsonArray found = catalogue::findLocations(value(QStringLiteral("searchString")),
                                                      value(QStringLiteral("searchCode")),
                                                      value(QStringLiteral("locationTypeFilter")));
    return jsonReply(QJsonObject{{QStringLiteral("locations"), found}});
}

} // namespace tarvo::standin
