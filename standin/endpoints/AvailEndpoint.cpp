/*
 * Answers a search for offers in a fixed order: session first, then the shape of the body, then
 * the values in it, and only then the catalogue builds the list. A step that fails hands back a
 * ready error Reply, so the first problem found decides the answer.
 */
#include "Catalogue.h"
#include "Endpoints.h"
#include "StandinServer.h"

#include <QJsonParseError>

namespace tarvo::standin {

namespace {

// The body is {"availParams": {...seven members...}}; each member must be there, typed.
std::optional<Reply> readSearch(const QByteArray &body, catalogue::AvailSearch &search)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return errorReply(400, QStringLiteral("The body is not a JSON object"));
    const QJsonValue params = document.object().value(QStringLiteral("availParams"));
    if (!params.isObject())
        return errorReply(400, QStringLiteral("Missing object availParams"));
    const QJsonObject p = params.toObject();
    // The two arrays run in parallel: the member named by textKeys[i] is stored through texts[i].
    // Reordering or extending one without the other would put a value into the wrong field.
    QString *texts[] = {&search.pickUp, &search.dropOff,  &search.from,
                        &search.to,     &search.currency, &search.residency};
    const char *textKeys[] = {"pickupLocation",  "dropoffLocation", "pickupDateTime",
                              "dropoffDateTime", "currencyCode",    "residency"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        const QJsonValue value = p.value(QLatin1StringView(textKeys[i]));
        if (!value.isString())
            return errorReply(400, QStringLiteral("availParams.%1 must be a string")
                                       .arg(QLatin1StringView(textKeys[i])));
        *texts[i] = value.toString();
    }
    const QJsonValue age = p.value(QStringLiteral("driverAge"));
    // toInteger() gives 0 for a number with a fraction, so 30.5 is compared with 0 and refused,
    // while 30 and 30.0 both pass.
    if (!age.isDouble() || age.toDouble() != double(age.toInteger()))
        return errorReply(400, QStringLiteral("availParams.driverAge must be an integer"));
    search.driverAge = age.toInteger();
    return std::nullopt;
}

} // namespace

// Lists the offers for a search from the made-up catalogue (see Catalogue.h).
Reply availEndpoint(const QHttpServerRequest &request, StandinServer &server)
{
    if (auto error = checkSession(request, server))
        return *error;
    catalogue::AvailSearch search;
    if (auto error = readSearch(request.body(), search))
        return *error;
    // readSearch() has checked only presence and type, so the meaning of the values is judged
    // here, before the catalogue works with them.
    if (const QString problem = catalogue::validate(search); !problem.isEmpty())
        return errorReply(400, problem);
    return jsonReply(
        catalogue::availAnswer(search, server.offerCount(), catalogue::imageBase(request, server)));
}

} // namespace tarvo::standin
