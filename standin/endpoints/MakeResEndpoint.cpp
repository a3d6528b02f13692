/*
 * Turns a pre-reservation into a confirmed booking. The request passes a chain of checks, each
 * answering with its own error, before the ledger entry is looked up and marked as booked; the
 * answer is then built from the offer, extras and amount kept in that entry. The ledger is shared
 * through the server and filled by preResEndpoint, so a pre-reservation has to come first.
 */
#include "BookingOffers.h"
#include "Endpoints.h"
#include "StandinServer.h"

#include <QRandomGenerator>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace tarvo::standin {

namespace {

// The order matters: makeResEndpoint skips the first two names to get the driver's fields, so the
// references must stay in front.
const QStringList kRequired{u"referenceAvail"_s, u"reference"_s,   u"firstName"_s, u"lastName"_s,
                            u"email"_s,          u"dialingCode"_s, u"phoneNo"_s};
const QStringList kOptional{u"addressLine1"_s, u"city"_s, u"state"_s, u"postCode"_s,
                            u"flightDetail"_s};

// Unwraps the object under "text" from each item. A value that is no array gives an empty array,
// and an item without such an object gives an empty object.
QJsonArray textInfos(const QJsonValue &list)
{
    QJsonArray infos;
    for (const QJsonValue &item : list.toArray())
        infos.append(item[u"text"_s].toObject());
    return infos;
}

} // namespace

// Books a held offer. The body must match the session's pre-reservation of the same search
// (same offer, same extras); payment is taken at the desk, so no payment data is accepted.
Reply makeResEndpoint(const QHttpServerRequest &request, StandinServer &server)
{
    if (auto error = checkSession(request, server))
        return *error;
    auto body = booking::objectBody(request);
    if (auto *error = std::get_if<Reply>(&body))
        return *error;
    // Refers into body, which therefore has to outlive every use of o.
    const QJsonObject &o = std::get<QJsonObject>(body);
    for (auto it = o.begin(); it != o.end(); ++it) {
        // Tested before the general check, which would otherwise report these two as merely
        // unexpected.
        if (it.key() == u"payment"_s || it.key() == u"paymentTransactionId"_s)
            return errorReply(400,
                              u"Bookings are paid at the desk: %1 is not accepted"_s.arg(it.key()));
        if (!kRequired.contains(it.key()) && !kOptional.contains(it.key()))
            return errorReply(400, u"Unexpected member %1"_s.arg(it.key()));
        // With only strings let through, the toString() calls below cannot turn a number or object
        // into an empty text.
        if (!it.value().isString())
            return errorReply(400, u"%1 must be a string"_s.arg(it.key()));
    }
    // Only presence is tested here, so an empty phoneNo passes.
    for (const QString &key : kRequired) {
        if (!o.contains(key))
            return errorReply(400, u"Missing member %1"_s.arg(key));
    }
    const QString firstName = o.value(u"firstName"_s).toString();
    const QString lastName = o.value(u"lastName"_s).toString();
    const QString email = o.value(u"email"_s).toString();
    if (firstName.trimmed().isEmpty() || lastName.trimmed().isEmpty() || !email.contains(u'@'))
        return errorReply(400,
                          u"The driver needs a first name, a last name and an e-mail address"_s);

    auto &entries = booking::ledger(server);
    // Built by the same function as in preResEndpoint, so both requests arrive at the same entry.
    const QString key = booking::ledgerKey(request, o.value(u"referenceAvail"_s).toString());
    const auto it = entries.find(key);
    // The end test must come first, as it may not be dereferenced there. The reference is compared
    // in the form heldReference() gave it when it was stored.
    if (it == entries.end() || it->reference != booking::heldReference(o.value(u"reference"_s)))
        return errorReply(409, u"No pre-reservation matches this reservation"_s);
    if (it->booked)
        return errorReply(409, u"This pre-reservation has already been booked"_s);
    // Set after the last check, so a refused request leaves the entry open for another try.
    it->booked = true;

    const booking::Offer &offer = it->offer;
    QJsonObject driver;
    // mid(2) drops referenceAvail and reference, leaving firstName to phoneNo, then the optional
    // fields that were sent.
    for (const QString &field : kRequired.mid(2) + kOptional) {
        if (o.contains(field))
            driver.insert(field, o.value(field));
    }
    const QJsonArray allBundles = booking::bundles(offer);
    QJsonArray chosenBundle;
    // The bundle held, else the one the rate includes; a rate without protection has none.
    for (const QJsonValue &bundle : allBundles) {
        // A held code wins even over an included bundle; the flag counts only when no code is
        // held.
        if (offer.bundleCode.isEmpty() ? bundle[u"includedInRate"_s].toBool()
                                       : bundle[u"code"_s].toString() == offer.bundleCode)
            chosenBundle.append(bundle);
    }
    QJsonObject vehicle = offer.vehicle;
    vehicle.remove(u"sortBy"_s);
    // The booking's price is the one held: the rate with its protection and extras, not the
    // bare rate the costs answer starts from.
    QJsonObject summary = booking::rentalSummary(offer);
    // QJsonObject hands out copies, so the amount is written back from the inside out: cost,
    // totalPrice, summary.
    QJsonObject totalPrice = summary.value(u"totalPrice"_s).toObject();
    QJsonObject totalCost = totalPrice.value(u"cost"_s).toObject();
    totalCost.insert(u"amount"_s, it->amount);
    totalPrice.insert(u"cost"_s, totalCost);
    summary.insert(u"totalPrice"_s, totalPrice);

    // The upper bound is exclusive: numbers run from 10000000 to 99999998, eight digits each.
    QJsonObject answer{
        {u"confirmationId"_s,
         u"TRV-%1"_s.arg(QRandomGenerator::global()->bounded(10000000, 99999999))},
        {u"status"_s, u"CONFIRMED"_s},
        {u"rentalSummary"_s, summary},
        {u"isPrepaid"_s, false},
        {u"pickupLocation"_s, offer.vehicle.value(u"pickupLocation"_s)},
        {u"dropoffLocation"_s, offer.vehicle.value(u"dropoffLocation"_s)},
        {u"pickupDateTime"_s, booking::wallClock(offer.reference.search.from)},
        {u"dropoffDateTime"_s, booking::wallClock(offer.reference.search.to)},
        {u"drivers"_s, QJsonArray{driver}},
        {u"vehicle"_s, vehicle},
        {u"bundles"_s, chosenBundle},
        {u"extras"_s, it->chosenExtras},
        {u"vendorNotes"_s, QJsonArray{u"Please bring the booking confirmation to the desk."_s}},
        {u"email"_s, email},
        {u"execTime"_s, 240},
        {u"referredTerms"_s, booking::referredTerms(offer)},
        {u"freeInclusions"_s, textInfos(offer.vehicle.value(u"freeInclusions"_s))},
        {u"merchandisingFeatures"_s, textInfos(offer.vehicle.value(u"merchandisingFeatures"_s))},
        {u"importantInfo"_s, booking::importantInfo(offer)},
        {u"traceId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {u"warnings"_s, QJsonArray()},
    };
    // Taken from the first price; without one the value is no object and "earn" is left out.
    const QJsonValue earn = offer.vehicle.value(u"prices"_s)[0][u"earn"_s];
    if (earn.isObject())
        answer.insert(u"earn"_s, earn);
    return jsonReply(answer);
}

} // namespace tarvo::standin
