/*
 * Builds the JSON answers and runs the request checks that endpoints share. A check gives back
 * either a ready error reply or nothing, so a handler can return the error at once and go on only
 * when there is none. The header checks read through one lookup, and their errors go through one
 * envelope builder that ends in the JSON reply. Parsed data files are the only state kept between
 * calls, in a cache behind a mutex.
 */
#include "EndpointSupport.h"

#include "StandinServer.h"

#include <QFile>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QMutex>
#include <QUuid>

namespace tarvo::standin {

Reply jsonReply(const QJsonObject &object, int status)
{
    return Reply{
        status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json", {}};
}

Reply jsonReply(const QJsonArray &array, int status)
{
    return Reply{
        status, QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json", {}};
}

Reply errorReply(int status, const QString &message)
{
    // The enum's key is the PascalCase reason phrase the service uses as the error name.
    const char *key = QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status);
    // A status outside the enum has no key and is named "Error"; 404 gives "NotFound".
    const QJsonObject error{
        {QStringLiteral("name"), key ? QString::fromLatin1(key) : QStringLiteral("Error")},
        {QStringLiteral("message"), message},
        {QStringLiteral("userMessage"), QStringLiteral("Something went wrong. Please try again.")},
        {QStringLiteral("traceId"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
    return jsonReply(error, status);
}

QByteArray headerValue(const QHttpServerRequest &request, QByteArrayView name)
{
    const auto headers = request.headers();
    for (const auto &[key, value] : headers) {
        // The first match wins. A null value becomes a non-null empty array, because null is kept
        // for an absent header.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QByteArray("") : value;
    }
    return {};
}

std::optional<Reply> requireHeader(const QHttpServerRequest &request, QByteArrayView name)
{
    // Trimming makes a header of nothing but spaces count as missing.
    if (headerValue(request, name).trimmed().isEmpty())
        return errorReply(400, QStringLiteral("Missing header %1").arg(QLatin1StringView(name)));
    return std::nullopt;
}

std::optional<Reply> requireQueryItem(const QHttpServerRequest &request, const QString &key)
{
    if (request.query().queryItemValue(key).trimmed().isEmpty())
        return errorReply(400, QStringLiteral("Missing parameter %1").arg(key));
    return std::nullopt;
}

std::optional<Reply> checkSession(const QHttpServerRequest &request, const StandinServer &server)
{
    const QByteArray session = headerValue(request, "tarvoSessionId");
    if (session.isEmpty())
        return errorReply(401, QStringLiteral("Missing header tarvoSessionId"));
    if (!server.isIssuedSession(QString::fromUtf8(session)))
        return errorReply(401, QStringLiteral("Unknown or expired session"));
    return std::nullopt;
}

QJsonDocument standinData(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QJsonDocument> cache;

    // Held through the load as well, so two threads asking for the same new name cannot both parse
    // it.
    const QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(name); it != cache.cend())
        return *it;

    QFile file(QStringLiteral(":/tarvo/standin/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stand-in data file %s is not compiled in", qPrintable(name));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // qFatal ends the program, so only a document that parsed reaches the cache.
    if (error.error != QJsonParseError::NoError)
        qFatal("stand-in data file %s is not valid JSON: %s", qPrintable(name),
               qPrintable(error.errorString()));
    cache.insert(name, document);
    return document;
}

} // namespace tarvo::standin
