#include "BookingOffers.h"
#include "Endpoints.h"
#include "StandinServer.h"

using namespace Qt::StringLiterals;

namespace tarvo::standin {

// The costs of one offer: protection bundles, extras, mileage plans, fees, documents.
Reply costsEndpoint(const QHttpServerRequest &request, StandinServer &server)
{
    if (auto error = checkSession(request, server))
        return *error;
    auto body = booking::objectBody(request);
    if (auto *error = std::get_if<Reply>(&body))
        return *error;
    const QJsonObject &o = std::get<QJsonObject>(body);
    if (!o.value(u"referenceAvail"_s).isString() || !o.value(u"reference"_s).isString())
        return errorReply(400, u"referenceAvail and reference must be strings"_s);
    auto offer = booking::resolveOffer(o.value(u"referenceAvail"_s).toString(),
                                       o.value(u"reference"_s).toString(),
                                       catalogue::imageBase(request, server));
    if (auto *error = std::get_if<Reply>(&offer))
        return *error;
    // A pre-reservation without a protection bundle holds this offer.
    booking::quotes(server).insert(
        booking::ledgerKey(request, o.value(u"referenceAvail"_s).toString()),
        std::get<booking::Offer>(offer));
    return jsonReply(booking::costsAnswer(std::get<booking::Offer>(offer)));
}

// The vendors' terms and privacy documents that the costs and pre-reservation answers name.
Reply documentsEndpoint(const QHttpServerRequest &request, StandinServer &)
{
    const QString name = request.url().path().section(u"/documents/"_s, 1);
    const auto found = booking::document(name);
    if (!found)
        return errorReply(404, u"No document %1"_s.arg(name));
    return Reply{200, found->first, found->second, {}};
}

// The platform's terms of use and privacy policy, served at the root of the document host.
Reply platformDocumentsEndpoint(const QHttpServerRequest &request, StandinServer &)
{
    const QString name = request.url().path().section(u"/tncs/"_s, 1);
    const auto found = booking::platformDocument(name);
    if (!found)
        return errorReply(404, u"No document %1"_s.arg(name));
    return Reply{200, found->first, found->second, {}};
}

} // namespace tarvo::standin
