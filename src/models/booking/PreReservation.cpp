/*
 * Ties the records of the pre-reservation exchange, the body sent and the answer received, to
 * their JSON keys. Each record has one table of key and member pairs, and its fromJson and toJson
 * are thin calls that hand that table to the shared readers and writers. The tables are therefore
 * the place to change the format: a new member that is not listed in its table is neither read nor
 * written.
 */
#include "PreReservation.h"

namespace tarvo {

namespace {

// Each record's fields in the order they are read.

constexpr auto kInsuranceReferenceFields =
    json::fields(json::required("reference", &InsuranceReference::reference));

// Of the two reference records this is the fuller one: the insurance record above carries a
// reference alone, while an extra also needs its quantity, code, description and nested cost.
constexpr auto kExtraReferenceFields =
    json::fields(json::required("reference", &ExtraReference::reference),
                 json::required("quantity", &ExtraReference::quantity),
                 json::required("code", &ExtraReference::code),
                 json::required("description", &ExtraReference::description),
                 json::required("cost", &ExtraReference::cost));

// Only the availability reference and the total are required. The other four members are
// std::optional, so a request can be built without them, and their entries here must stay optional
// to match.
constexpr auto kPreReservationRequestFields =
    json::fields(json::optional("reference", &PreReservationRequest::reference),
                 json::required("referenceAvail", &PreReservationRequest::referenceAvail),
                 json::optional("referenceCosts", &PreReservationRequest::referenceCosts),
                 json::optional("insuranceReferences", &PreReservationRequest::insuranceReferences),
                 json::optional("extraReferences", &PreReservationRequest::extraReferences),
                 json::required("totalAmount", &PreReservationRequest::totalAmount));

// The three number members, amount, fromAmount and rate, are whole numbers (qint64), unlike the
// double amount of the answer that holds this record.
constexpr auto kMonetaryPointValueFields =
    json::fields(json::required("amount", &MonetaryPointValue::amount),
                 json::required("currency", &MonetaryPointValue::currency),
                 json::required("symbol", &MonetaryPointValue::symbol),
                 json::required("fromAmount", &MonetaryPointValue::fromAmount),
                 json::required("fromCurrency", &MonetaryPointValue::fromCurrency),
                 json::required("fromSymbol", &MonetaryPointValue::fromSymbol),
                 json::required("rate", &MonetaryPointValue::rate),
                 json::required("zero", &MonetaryPointValue::zero));

constexpr auto kCashFields = json::fields(json::required("amount", &Cash::amount),
                                          json::required("currency", &Cash::currency),
                                          json::required("symbol", &Cash::symbol));

// Pairs a number of points with a Cash record, whose keys are in kCashFields.
constexpr auto kOptionFields =
    json::fields(json::required("points", &Option::points), json::required("cash", &Option::cash));

// Required applies inside the burn block only. The block as a whole is optional in the answer, so
// these keys matter just when it is there.
constexpr auto kBurnFields = json::fields(
    json::required("minPoints", &Burn::minPoints), json::required("maxPoints", &Burn::maxPoints),
    json::required("pointsIncrement", &Burn::pointsIncrement),
    json::required("monetaryPointValue", &Burn::monetaryPointValue),
    json::required("options", &Burn::options));

// The opt-in flag is required but the terms it may go with are optional, so an answer can hold the
// flag without any terms. Code that shows the terms has to ask hasPrivacyTerms first.
constexpr auto kPreReservationResponseFields =
    json::fields(json::required("currency", &PreReservationResponse::currency),
                 json::required("amount", &PreReservationResponse::amount),
                 json::required("paymentImpl", &PreReservationResponse::paymentImpl),
                 json::required("privacyPolicyOptIn", &PreReservationResponse::privacyPolicyOptIn),
                 json::optional("privacyTerms", &PreReservationResponse::privacyTerms),
                 json::optional("token", &PreReservationResponse::token),
                 json::optional("burn", &PreReservationResponse::burn));

} // namespace

InsuranceReference InsuranceReference::fromJson(const json::Object &o)
{
    return json::readFields<InsuranceReference>(o, kInsuranceReferenceFields);
}

QJsonObject InsuranceReference::toJson() const
{
    return json::writeFields(*this, kInsuranceReferenceFields);
}

ExtraReference ExtraReference::fromJson(const json::Object &o)
{
    return json::readFields<ExtraReference>(o, kExtraReferenceFields);
}

QJsonObject ExtraReference::toJson() const
{
    return json::writeFields(*this, kExtraReferenceFields);
}

PreReservationRequest PreReservationRequest::fromJson(const json::Object &o)
{
    return json::readFields<PreReservationRequest>(o, kPreReservationRequestFields);
}

// The total must be finite before this is called, because JSON has no form for NaN or infinity.
QJsonObject PreReservationRequest::toJson() const
{
    return json::writeFields(*this, kPreReservationRequestFields);
}

MonetaryPointValue MonetaryPointValue::fromJson(const json::Object &o)
{
    return json::readFields<MonetaryPointValue>(o, kMonetaryPointValueFields);
}

QJsonObject MonetaryPointValue::toJson() const
{
    return json::writeFields(*this, kMonetaryPointValueFields);
}

Cash Cash::fromJson(const json::Object &o)
{
    return json::readFields<Cash>(o, kCashFields);
}

QJsonObject Cash::toJson() const
{
    return json::writeFields(*this, kCashFields);
}

Option Option::fromJson(const json::Object &o)
{
    return json::readFields<Option>(o, kOptionFields);
}

QJsonObject Option::toJson() const
{
    return json::writeFields(*this, kOptionFields);
}

Burn Burn::fromJson(const json::Object &o)
{
    return json::readFields<Burn>(o, kBurnFields);
}

QJsonObject Burn::toJson() const
{
    return json::writeFields(*this, kBurnFields);
}

// The deepest path in the answer runs through burn: it holds a MonetaryPointValue and a list of
// Option, and each Option holds a Cash. A key changed in one of those tables therefore changes
// what this call accepts.
PreReservationResponse PreReservationResponse::fromJson(const json::Object &o)
{
    return json::readFields<PreReservationResponse>(o, kPreReservationResponseFields);
}

// Uses the same table as fromJson, so the values the QML getters derive, such as hasPrivacyTerms,
// are not part of the output.
QJsonObject PreReservationResponse::toJson() const
{
    return json::writeFields(*this, kPreReservationResponseFields);
}

} // namespace tarvo
