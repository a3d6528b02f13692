#include "PreReservation.h"

using namespace Qt::StringLiterals;

namespace tarvo {

InsuranceReference InsuranceReference::fromJson(const json::Object &o)
{
    return {o.required<QString>("reference")};
}

QJsonObject InsuranceReference::toJson() const
{
    return json::ObjectWriter().put("reference"_L1, reference).object();
}

ExtraReference ExtraReference::fromJson(const json::Object &o)
{
    ExtraReference r;
    r.reference = o.required<QString>("reference");
    r.quantity = o.required<qint64>("quantity");
    r.code = o.required<QString>("code");
    r.description = o.required<QString>("description");
    r.cost = o.required<Cost>("cost");
    return r;
}

QJsonObject ExtraReference::toJson() const
{
    return json::ObjectWriter()
        .put("reference"_L1, reference)
        .put("quantity"_L1, quantity)
        .put("code"_L1, code)
        .put("description"_L1, description)
        .put("cost"_L1, cost)
        .object();
}

PreReservationRequest PreReservationRequest::fromJson(const json::Object &o)
{
    PreReservationRequest r;
    r.reference = o.optional<QString>("reference");
    r.referenceAvail = o.required<QString>("referenceAvail");
    r.referenceCosts = o.optional<QString>("referenceCosts");
    r.insuranceReferences = o.optional<QList<InsuranceReference>>("insuranceReferences");
    r.extraReferences = o.optional<QList<ExtraReference>>("extraReferences");
    r.totalAmount = o.required<double>("totalAmount");
    return r;
}

QJsonObject PreReservationRequest::toJson() const
{
    return json::ObjectWriter()
        .put("reference"_L1, reference)
        .put("referenceAvail"_L1, referenceAvail)
        .put("referenceCosts"_L1, referenceCosts)
        .put("insuranceReferences"_L1, insuranceReferences)
        .put("extraReferences"_L1, extraReferences)
        .put("totalAmount"_L1, totalAmount)
        .object();
}

MonetaryPointValue MonetaryPointValue::fromJson(const json::Object &o)
{
    MonetaryPointValue v;
    v.amount = o.required<qint64>("amount");
    v.currency = o.required<QString>("currency");
    v.symbol = o.required<QString>("symbol");
    v.fromAmount = o.required<qint64>("fromAmount");
    v.fromCurrency = o.required<QString>("fromCurrency");
    v.fromSymbol = o.required<QString>("fromSymbol");
    v.rate = o.required<qint64>("rate");
    v.zero = o.required<bool>("zero");
    return v;
}

QJsonObject MonetaryPointValue::toJson() const
{
    return json::ObjectWriter()
        .put("amount"_L1, amount)
        .put("currency"_L1, currency)
        .put("symbol"_L1, symbol)
        .put("fromAmount"_L1, fromAmount)
        .put("fromCurrency"_L1, fromCurrency)
        .put("fromSymbol"_L1, fromSymbol)
        .put("rate"_L1, rate)
        .put("zero"_L1, zero)
        .object();
}

Cash Cash::fromJson(const json::Object &o)
{
    return {o.required<qint64>("amount"), o.required<QString>("currency"),
            o.required<QString>("symbol")};
}

QJsonObject Cash::toJson() const
{
    return json::ObjectWriter()
        .put("amount"_L1, amount)
        .put("currency"_L1, currency)
        .put("symbol"_L1, symbol)
        .object();
}

Option Option::fromJson(const json::Object &o)
{
    return {o.required<qint64>("points"), o.required<Cash>("cash")};
}

QJsonObject Option::toJson() const
{
    return json::ObjectWriter().put("points"_L1, points).put("cash"_L1, cash).object();
}

Burn Burn::fromJson(const json::Object &o)
{
    Burn b;
    b.minPoints = o.required<qint64>("minPoints");
    b.maxPoints = o.required<qint64>("maxPoints");
    b.pointsIncrement = o.required<qint64>("pointsIncrement");
    b.monetaryPointValue = o.required<MonetaryPointValue>("monetaryPointValue");
    b.options = o.required<QList<Option>>("options");
    return b;
}

QJsonObject Burn::toJson() const
{
    return json::ObjectWriter()
        .put("minPoints"_L1, minPoints)
        .put("maxPoints"_L1, maxPoints)
        .put("pointsIncrement"_L1, pointsIncrement)
        .put("monetaryPointValue"_L1, monetaryPointValue)
        .put("options"_L1, options)
        .object();
}

PreReservationResponse PreReservationResponse::fromJson(const json::Object &o)
{
    PreReservationResponse r;
    r.currency = o.required<QString>("currency");
    r.amount = o.required<double>("amount");
    r.paymentImpl = o.required<QString>("paymentImpl");
    r.privacyPolicyOptIn = o.required<bool>("privacyPolicyOptIn");
    r.privacyTerms = o.optional<PrivacyTerms>("privacyTerms");
    r.token = o.optional<QString>("token");
    r.burn = o.optional<Burn>("burn");
    return r;
}

QJsonObject PreReservationResponse::toJson() const
{
    return json::ObjectWriter()
        .put("currency"_L1, currency)
        .put("amount"_L1, amount)
        .put("paymentImpl"_L1, paymentImpl)
        .put("privacyPolicyOptIn"_L1, privacyPolicyOptIn)
        .put("privacyTerms"_L1, privacyTerms)
        .put("token"_L1, token)
        .put("burn"_L1, burn)
        .object();
}

} // namespace tarvo
