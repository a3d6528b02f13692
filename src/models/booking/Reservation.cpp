#include "Reservation.h"

using namespace Qt::StringLiterals;

namespace tarvo {

QJsonObject PaymentDetails::toJson() const
{
    return json::ObjectWriter()
        .put("type"_L1, type)
        .put("cardholderName"_L1, cardholderName)
        .put("cardNumber"_L1, cardNumber)
        .put("cvc"_L1, cvc)
        .put("expMonth"_L1, expMonth)
        .put("expYear"_L1, expYear)
        .object();
}

QJsonObject ReservationRequestBody::toJson() const
{
    return json::ObjectWriter()
        .put("referenceAvail"_L1, referenceAvail)
        .put("reference"_L1, reference)
        .put("firstName"_L1, firstName)
        .put("lastName"_L1, lastName)
        .put("email"_L1, email)
        .put("dialingCode"_L1, dialingCode)
        .put("phoneNo"_L1, phoneNo)
        .put("addressLine1"_L1, addressLine1)
        .put("city"_L1, city)
        .put("state"_L1, state)
        .put("postCode"_L1, postCode)
        .put("flightDetail"_L1, flightDetail)
        .put("paymentTransactionId"_L1, paymentTransactionId)
        .put("payment"_L1, payment)
        .object();
}

Term Term::fromJson(const json::Object &o)
{
    return {o.required<QString>("header"), o.required<QString>("contentType"),
            o.required<QString>("content")};
}

QJsonObject Term::toJson() const
{
    return json::ObjectWriter()
        .put("header"_L1, header)
        .put("contentType"_L1, contentType)
        .put("content"_L1, content)
        .object();
}

Warning Warning::fromJson(const json::Object &o)
{
    return {o.required<QString>("code"), o.required<QString>("description")};
}

QJsonObject Warning::toJson() const
{
    return json::ObjectWriter().put("code"_L1, code).put("description"_L1, description).object();
}

QVariantList ReservationResponse::extraList() const
{
    QVariantList list;
    if (extras) {
        for (const Extra &extra : *extras)
            list.append(QVariant::fromValue(extra));
    }
    return list;
}

ReservationResponse ReservationResponse::fromJson(const json::Object &o)
{
    // Read in the answer's key order ("extras" after "importantInfo"): the first fault in that
    // order is the one reported.
    ReservationResponse r;
    r.confirmationID = o.required<QString>("confirmationId");
    r.status = o.required<QString>("status");
    r.rentalSummary = o.required<RentalSummary>("rentalSummary");
    r.isPrepaid = o.required<bool>("isPrepaid");
    r.pickupLocation = o.required<VehicleLocationSummary>("pickupLocation");
    r.dropoffLocation = o.required<VehicleLocationSummary>("dropoffLocation");
    r.pickupDateTime = o.required<QString>("pickupDateTime");
    r.dropoffDateTime = o.required<QString>("dropoffDateTime");
    r.drivers = o.required<QList<DriverDetails>>("drivers");
    r.vehicle = o.required<Vehicle>("vehicle");
    r.bundles = o.required<QList<ExtrasBundle>>("bundles");
    r.vendorNotes = o.optional<QList<QString>>("vendorNotes");
    r.email = o.required<QString>("email");
    r.earn = o.optional<Earn>("earn");
    r.execTime = o.required<qint64>("execTime");
    r.referredTerms = o.required<QList<PrivacyTerms>>("referredTerms");
    r.freeInclusions = o.required<QList<TextInfo>>("freeInclusions");
    r.merchandisingFeatures = o.required<QList<TextInfo>>("merchandisingFeatures");
    r.terms = o.optional<QList<Term>>("terms");
    r.importantInfo = o.required<QList<ImportantInfo>>("importantInfo");
    r.extras = o.optional<QList<Extra>>("extras");
    r.traceID = o.required<QString>("traceId");
    r.warnings = o.required<QList<Warning>>("warnings");
    return r;
}

QJsonObject ReservationResponse::toJson() const
{
    return json::ObjectWriter()
        .put("confirmationId"_L1, confirmationID)
        .put("status"_L1, status)
        .put("rentalSummary"_L1, rentalSummary)
        .put("isPrepaid"_L1, isPrepaid)
        .put("pickupLocation"_L1, pickupLocation)
        .put("dropoffLocation"_L1, dropoffLocation)
        .put("pickupDateTime"_L1, pickupDateTime)
        .put("dropoffDateTime"_L1, dropoffDateTime)
        .put("drivers"_L1, drivers)
        .put("vehicle"_L1, vehicle)
        .put("bundles"_L1, bundles)
        .put("vendorNotes"_L1, vendorNotes)
        .put("email"_L1, email)
        .put("earn"_L1, earn)
        .put("execTime"_L1, execTime)
        .put("referredTerms"_L1, referredTerms)
        .put("freeInclusions"_L1, freeInclusions)
        .put("merchandisingFeatures"_L1, merchandisingFeatures)
        .put("terms"_L1, terms)
        .put("importantInfo"_L1, importantInfo)
        .put("extras"_L1, extras)
        .put("traceId"_L1, traceID)
        .put("warnings"_L1, warnings)
        .object();
}

} // namespace tarvo
