#include "BookingOffers.h"
#include "Endpoints.h"
#include "StandinServer.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::standin {

// Holds an offer with its protection and extras for a later reservation. The extras arrive
// inside the rate reference ("extraReferences"); each must be one the costs answer offered,
// within its largest quantity. A reference that names no offer (absent or empty, or holding only
// the extras, as without a protection bundle): the offer priced last in this search is held, at
// its rate.
Reply preResEndpoint(const QHttpServerRequest &request, StandinServer &server)
{
    if (auto error = checkSession(request, server))
        return *error;
    auto body = booking::objectBody(request);
    if (auto *error = std::get_if<Reply>(&body))
        return *error;
    const QJsonObject &o = std::get<QJsonObject>(body);
    const QJsonValue referenceAvail = o.value(u"referenceAvail"_s);
    const QJsonValue reference = o.value(u"reference"_s);
    const QJsonValue total = o.value(u"totalAmount"_s);
    if (!referenceAvail.isString())
        return errorReply(400, u"referenceAvail must be a string"_s);
    if (!total.isDouble() || !std::isfinite(total.toDouble()) || total.toDouble() < 0)
        return errorReply(400, u"totalAmount must be a number of zero or more"_s);

    auto resolved = booking::heldOffer(request, server, referenceAvail.toString(), reference);
    if (auto *error = std::get_if<Reply>(&resolved))
        return *error;
    const booking::Offer &offer = std::get<booking::Offer>(resolved);
    QJsonArray chosen;
    if (auto error = booking::checkExtraReferences(offer, chosen))
        return *error;

    double amount = offer.reference.amount;
    for (const QJsonValue &extra : chosen)
        amount += extra[u"extraPrice"_s][u"cost"_s][u"amount"_s].toDouble()
                  * double(extra[u"quantity"_s].toInteger());
    amount = std::round(amount * 100.0) / 100.0;

    booking::PreReservation entry;
    entry.reference = booking::heldReference(reference);
    entry.offer = offer;
    entry.chosenExtras = chosen;
    entry.amount = amount;
    booking::ledger(server).insert(booking::ledgerKey(request, referenceAvail.toString()), entry);

    const QString supplier = offer.reference.supplier;
    return jsonReply(QJsonObject{
        {u"currency"_s, offer.currency},
        {u"amount"_s, amount},
        {u"paymentImpl"_s, u"PAY_AT_DESK"_s},
        {u"privacyPolicyOptIn"_s, booking::optsIn(supplier)},
        {u"privacyTerms"_s,
         QJsonObject{{u"content"_s, u"HTML"_s},
                     {u"url"_s, offer.imageBase + u"/documents/privacy-"_s + supplier + u".html"_s},
                     {u"informationType"_s, u"SPECIFIC"_s}}},
        {u"token"_s, u"PR1."_s + QString::number(booking::ledger(server).size())},
    });
}

} // namespace tarvo::standin
