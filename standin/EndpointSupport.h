#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QHttpServerRequest;

namespace tarvo::standin {

class StandinServer;

// Every endpoint lives below this prefix, exactly as on the production host.
inline constexpr char kPathPrefix[] = "/car-api-app/api/v1";

// What an endpoint decided to answer. It is written out by the server, possibly later
// (see StandinServer::setDelay), so it must not refer to the request.
struct Reply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
};

Reply jsonReply(const QJsonObject &object, int status = 200);
Reply jsonReply(const QJsonArray &array, int status = 200);

// The service's error envelope: {"name","message","userMessage","traceId"}; "name" follows
// the status (400 -> "BadRequest", 401 -> "Unauthorized", ...).
Reply errorReply(int status, const QString &message);

// Case-insensitive lookup over the headers as received. Tells an absent header (null) from
// an empty one (""), which QHttpServerRequest::value() does not.
QByteArray headerValue(const QHttpServerRequest &request, QByteArrayView name);

// Identifier checks shared by the endpoints. Each returns the error to answer with, or
// nothing when the request passes.
std::optional<Reply> requireHeader(const QHttpServerRequest &request, QByteArrayView name);
std::optional<Reply> requireQueryItem(const QHttpServerRequest &request, const QString &key);
// 401 unless the "tarvoSessionId" header names a session issued by this server's /config.
std::optional<Reply> checkSession(const QHttpServerRequest &request, const StandinServer &server);

// The realistic reference data compiled in from standin/data/<name>. Parsed once.
QJsonDocument standinData(const QString &name);

} // namespace tarvo::standin
