#include "ConfigRecords.h"

namespace tarvo {

namespace {

// Each record's fields in the order they are read.

constexpr auto kCurrencyFields =
    json::fields(json::required("code", &Currency::code), json::required("name", &Currency::name));

constexpr auto kCountryFields = json::fields(
    json::required("name", &Country::name), json::required("dialingCode", &Country::dialingCode),
    json::required("countryCode", &Country::countryCode),
    json::optional("currencyCode", &Country::currencyCode));

constexpr auto kLoyaltyTierFields =
    json::fields(json::required("id", &LoyaltyTier::id), json::required("name", &LoyaltyTier::name),
                 json::required("description", &LoyaltyTier::description),
                 json::required("regex", &LoyaltyTier::regex),
                 json::required("loyaltyReference", &LoyaltyTier::loyaltyReference));

constexpr auto kLoyaltyProgramFields = json::fields(
    json::required("id", &LoyaltyProgram::id), json::optional("name", &LoyaltyProgram::name),
    json::optional("keyProgrameName", &LoyaltyProgram::keyProgrameName),
    json::optional("loyaltyTiers", &LoyaltyProgram::loyaltyTiers));

// Every later request sends the session identifier back as a header.
constexpr auto kConfigResponseFields = json::fields(
    json::required("countryCode", &ConfigResponse::countryCode),
    json::required("language", &ConfigResponse::language),
    json::required("ipAddress", &ConfigResponse::ipAddress),
    json::required<json::HeaderText>("tarvoSessionId", &ConfigResponse::tarvoSessionId),
    json::required("ptid", &ConfigResponse::ptid),
    json::required("duration", &ConfigResponse::duration),
    json::required("userAgent", &ConfigResponse::userAgent),
    json::required("currencies", &ConfigResponse::currencies),
    json::required("countries", &ConfigResponse::countries),
    json::required("partnerLoyaltyPrograms", &ConfigResponse::partnerLoyaltyPrograms),
    json::required("supplierLoyaltyPrograms", &ConfigResponse::supplierLoyaltyPrograms),
    json::required("name", &ConfigResponse::name));

} // namespace

Currency Currency::fromJson(const json::Object &o)
{
    return json::readFields<Currency>(o, kCurrencyFields);
}

QJsonObject Currency::toJson() const
{
    return json::writeFields(*this, kCurrencyFields);
}

Country Country::fromJson(const json::Object &o)
{
    return json::readFields<Country>(o, kCountryFields);
}

QJsonObject Country::toJson() const
{
    return json::writeFields(*this, kCountryFields);
}

LoyaltyTier LoyaltyTier::fromJson(const json::Object &o)
{
    return json::readFields<LoyaltyTier>(o, kLoyaltyTierFields);
}

QJsonObject LoyaltyTier::toJson() const
{
    return json::writeFields(*this, kLoyaltyTierFields);
}

LoyaltyProgram LoyaltyProgram::fromJson(const json::Object &o)
{
    return json::readFields<LoyaltyProgram>(o, kLoyaltyProgramFields);
}

QJsonObject LoyaltyProgram::toJson() const
{
    return json::writeFields(*this, kLoyaltyProgramFields);
}

ConfigResponse ConfigResponse::fromJson(const json::Object &o)
{
    return json::readFields<ConfigResponse>(o, kConfigResponseFields);
}

QJsonObject ConfigResponse::toJson() const
{
    return json::writeFields(*this, kConfigResponseFields);
}

} // namespace tarvo
