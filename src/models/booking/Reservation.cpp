/*
 * Maps the booking request and its confirmation to JSON through one key table per record. The
 * request body and its payment block can only be written; the confirmation and its terms and
 * warnings go both ways. The confirmation is read in the order of its table, not in the order of
 * the struct's members. The one piece of logic beyond this mapping turns the optional extras into
 * a list that QML can walk.
 */
#include "Reservation.h"

namespace tarvo {

namespace {

// Each record's fields in the order they are read; the request bodies are only written.

constexpr auto kPaymentDetailsFields =
    json::fields(json::required("type", &PaymentDetails::type),
                 json::required("cardholderName", &PaymentDetails::cardholderName),
                 json::required("cardNumber", &PaymentDetails::cardNumber),
                 json::required("cvc", &PaymentDetails::cvc),
                 json::required("expMonth", &PaymentDetails::expMonth),
                 json::required("expYear", &PaymentDetails::expYear));

// The driver's keys are spelled as in DriverDetails, but the rules differ: e-mail, dialling code
// and phone number are required here, while a driver read from an answer may lack them. The
// address lines, the flight detail and both payment entries are optional, matching the
// std::optional members.
constexpr auto kReservationRequestBodyFields = json::fields(
    json::required("referenceAvail", &ReservationRequestBody::referenceAvail),
    json::required("reference", &ReservationRequestBody::reference),
    json::required("firstName", &ReservationRequestBody::firstName),
    json::required("lastName", &ReservationRequestBody::lastName),
    json::required("email", &ReservationRequestBody::email),
    json::required("dialingCode", &ReservationRequestBody::dialingCode),
    json::required("phoneNo", &ReservationRequestBody::phoneNo),
    json::optional("addressLine1", &ReservationRequestBody::addressLine1),
    json::optional("city", &ReservationRequestBody::city),
    json::optional("state", &ReservationRequestBody::state),
    json::optional("postCode", &ReservationRequestBody::postCode),
    json::optional("flightDetail", &ReservationRequestBody::flightDetail),
    json::optional("paymentTransactionId", &ReservationRequestBody::paymentTransactionId),
    json::optional("payment", &ReservationRequestBody::payment));

// All three keys are required within a term, though the list of terms as a whole is optional in
// the confirmation.
constexpr auto kTermFields = json::fields(json::required("header", &Term::header),
                                          json::required("contentType", &Term::contentType),
                                          json::required("content", &Term::content));

// The confirmation requires its list of warnings, unlike its terms, so an answer without anything
// to warn of still needs the key.
constexpr auto kWarningFields = json::fields(json::required("code", &Warning::code),
                                             json::required("description", &Warning::description));

// Read in the answer's key order ("extras" after "importantInfo"): the first fault in that
// order is the one reported.
constexpr auto kReservationResponseFields = json::fields(
    json::required("confirmationId", &ReservationResponse::confirmationID),
    json::required("status", &ReservationResponse::status),
    json::required("rentalSummary", &ReservationResponse::rentalSummary),
    json::required("isPrepaid", &ReservationResponse::isPrepaid),
    json::required("pickupLocation", &ReservationResponse::pickupLocation),
    json::required("dropoffLocation", &ReservationResponse::dropoffLocation),
    json::required("pickupDateTime", &ReservationResponse::pickupDateTime),
    json::required("dropoffDateTime", &ReservationResponse::dropoffDateTime),
    json::required("drivers", &ReservationResponse::drivers),
    json::required("vehicle", &ReservationResponse::vehicle),
    json::required("bundles", &ReservationResponse::bundles),
    json::optional("vendorNotes", &ReservationResponse::vendorNotes),
    json::required("email", &ReservationResponse::email),
    json::optional("earn", &ReservationResponse::earn),
    json::required("execTime", &ReservationResponse::execTime),
    json::required("referredTerms", &ReservationResponse::referredTerms),
    json::required("freeInclusions", &ReservationResponse::freeInclusions),
    json::required("merchandisingFeatures", &ReservationResponse::merchandisingFeatures),
    json::optional("terms", &ReservationResponse::terms),
    json::required("importantInfo", &ReservationResponse::importantInfo),
    json::optional("extras", &ReservationResponse::extras),
    json::required("traceId", &ReservationResponse::traceID),
    json::required("warnings", &ReservationResponse::warnings));

} // namespace

QJsonObject PaymentDetails::toJson() const
{
    return json::writeFields(*this, kPaymentDetailsFields);
}

// Sends what the members hold without checking it; the checks on names, e-mail and phone number
// are in DriverDetails::isValid and have to be made before this.
QJsonObject ReservationRequestBody::toJson() const
{
    return json::writeFields(*this, kReservationRequestBodyFields);
}

Term Term::fromJson(const json::Object &o)
{
    return json::readFields<Term>(o, kTermFields);
}

QJsonObject Term::toJson() const
{
    return json::writeFields(*this, kTermFields);
}

Warning Warning::fromJson(const json::Object &o)
{
    return json::readFields<Warning>(o, kWarningFields);
}

QJsonObject Warning::toJson() const
{
    return json::writeFields(*this, kWarningFields);
}

// Wraps a copy of each extra in a QVariant, keeping the order, so changing the returned list does
// not touch the record. The list is built anew on each call.
QVariantList ReservationResponse::extraList() const
{
    QVariantList list;
    // An absent list and an empty one both come out as an empty result here. Code that must tell
    // them apart has to look at the optional member itself.
    if (extras) {
        for (const Extra &extra : *extras)
            list.append(QVariant::fromValue(extra));
    }
    return list;
}

// Two keys differ in case from their members: "confirmationId" fills confirmationID and "traceId"
// fills traceID. The strings in the table are the format, so renaming a member must leave them
// alone. Moving members about in the struct does not change the reading order either.
ReservationResponse ReservationResponse::fromJson(const json::Object &o)
{
    return json::readFields<ReservationResponse>(o, kReservationResponseFields);
}

// Writes the stored members only; what the getters derive, such as the first driver's names or the
// first bundle, has no key of its own.
QJsonObject ReservationResponse::toJson() const
{
    return json::writeFields(*this, kReservationResponseFields);
}

} // namespace tarvo
