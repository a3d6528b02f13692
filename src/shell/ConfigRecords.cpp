#include "ConfigRecords.h"

using namespace Qt::StringLiterals;

namespace tarvo {

Currency Currency::fromJson(const json::Object &o)
{
    return {o.required<QString>("code"), o.required<QString>("name")};
}

QJsonObject Currency::toJson() const
{
    return json::ObjectWriter().put("code"_L1, code).put("name"_L1, name).object();
}

Country Country::fromJson(const json::Object &o)
{
    return {o.required<QString>("name"), o.required<QString>("dialingCode"),
            o.required<QString>("countryCode"), o.optional<QString>("currencyCode")};
}

QJsonObject Country::toJson() const
{
    return json::ObjectWriter()
        .put("name"_L1, name)
        .put("dialingCode"_L1, dialingCode)
        .put("countryCode"_L1, countryCode)
        .put("currencyCode"_L1, currencyCode)
        .object();
}

LoyaltyTier LoyaltyTier::fromJson(const json::Object &o)
{
    return {o.required<qint64>("id"), o.required<QString>("name"),
            o.required<QString>("description"), o.required<QString>("regex"),
            o.required<QString>("loyaltyReference")};
}

QJsonObject LoyaltyTier::toJson() const
{
    return json::ObjectWriter()
        .put("id"_L1, id)
        .put("name"_L1, name)
        .put("description"_L1, description)
        .put("regex"_L1, regex)
        .put("loyaltyReference"_L1, loyaltyReference)
        .object();
}

LoyaltyProgram LoyaltyProgram::fromJson(const json::Object &o)
{
    return {o.required<qint64>("id"), o.optional<QString>("name"),
            o.optional<QString>("keyProgrameName"), o.optional<QList<LoyaltyTier>>("loyaltyTiers")};
}

QJsonObject LoyaltyProgram::toJson() const
{
    return json::ObjectWriter()
        .put("id"_L1, id)
        .put("name"_L1, name)
        .put("keyProgrameName"_L1, keyProgrameName)
        .put("loyaltyTiers"_L1, loyaltyTiers)
        .object();
}

ConfigResponse ConfigResponse::fromJson(const json::Object &o)
{
    ConfigResponse r;
    r.countryCode = o.required<QString>("countryCode");
    r.language = o.required<QString>("language");
    r.ipAddress = o.required<QString>("ipAddress");
    // Every later request sends it back as a header.
    r.tarvoSessionId = o.required<json::HeaderValue>("tarvoSessionId").text;
    r.ptid = o.required<QString>("ptid");
    r.duration = o.required<qint64>("duration");
    r.userAgent = o.required<QString>("userAgent");
    r.currencies = o.required<QList<Currency>>("currencies");
    r.countries = o.required<QList<Country>>("countries");
    r.partnerLoyaltyPrograms = o.required<QList<LoyaltyProgram>>("partnerLoyaltyPrograms");
    r.supplierLoyaltyPrograms = o.required<QList<LoyaltyProgram>>("supplierLoyaltyPrograms");
    r.name = o.required<QString>("name");
    return r;
}

QJsonObject ConfigResponse::toJson() const
{
    return json::ObjectWriter()
        .put("countryCode"_L1, countryCode)
        .put("language"_L1, language)
        .put("ipAddress"_L1, ipAddress)
        .put("tarvoSessionId"_L1, tarvoSessionId)
        .put("ptid"_L1, ptid)
        .put("duration"_L1, duration)
        .put("userAgent"_L1, userAgent)
        .put("currencies"_L1, currencies)
        .put("countries"_L1, countries)
        .put("partnerLoyaltyPrograms"_L1, partnerLoyaltyPrograms)
        .put("supplierLoyaltyPrograms"_L1, supplierLoyaltyPrograms)
        .put("name"_L1, name)
        .object();
}

} // namespace tarvo
