/*
 * Maps the lead driver and the checkout loyalty entries to and from JSON, and decides whether a
 * driver may go on to booking. One constexpr table per record pairs each key with a member, and
 * reading and writing both run through that table, so a key changed there changes in both
 * directions. The validity check looks only at the members, so it treats a typed driver and a
 * parsed one alike.
 */
#include "DriverDetails.h"

#include "StringRules.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Each record's fields in the order they are read.

// The answer may leave out the contact keys; they read as empty texts.
constexpr auto kDriverDetailsFields = json::fields(
    json::required("firstName", &DriverDetails::firstName),
    json::required("lastName", &DriverDetails::lastName),
    json::tolerant("email", &DriverDetails::email),
    json::tolerant("dialingCode", &DriverDetails::dialingCode),
    json::tolerant("phoneNo", &DriverDetails::phoneNo),
    json::optional("addressLine1", &DriverDetails::addressLine1),
    json::optional("city", &DriverDetails::city), json::optional("state", &DriverDetails::state),
    json::optional("postCode", &DriverDetails::postCode),
    json::optional("flightDetail", &DriverDetails::flightDetail));

constexpr auto kLoyaltyFields = json::fields(json::required("value", &Loyalty::value),
                                             json::required("disabled", &Loyalty::disabled));

// Both members are Loyalty records, so the keys inside each are the ones in kLoyaltyFields.
constexpr auto kLoyaltyAccountsFields =
    json::fields(json::required("partnerLoyalty", &LoyaltyAccounts::partnerLoyalty),
                 json::required("supplierLoyalty", &LoyaltyAccounts::supplierLoyalty));

} // namespace

const DriverDetails &DriverDetails::sample()
{
    // Built once, on the first call, and shared by later callers. The values are positional, so
    // they must follow the order of the members in the struct. The last five fill the optional
    // members with present but empty texts, which is why the presence test for prepayment passes
    // for this driver.
    static const DriverDetails driver{u"test"_s, u"test"_s,    u"driver@example.com"_s,
                                      u"99"_s,   u"9999999"_s, QString(),
                                      QString(), QString(),    QString(),
                                      QString()};
    return driver;
}

// Stops at the first failing check and does not say which one it was. The dialling code and the
// flight detail are not looked at.
bool DriverDetails::isValid(bool isPrePay) const
{
    using namespace StringRules;
    // The empty test stands apart because an empty name holds no character that could be refused.
    // A space is not a letter, so "Anne Marie" is turned down.
    if (firstName.isEmpty() || containsNonLetters(firstName))
        return false;
    if (lastName.isEmpty() || containsNonLetters(lastName))
        return false;
    if (!isValidEmail(email))
        return false;
    // Digits only: "+99 123" fails on the plus sign and the space, as the dialling code has a
    // member of its own.
    if (phoneNo.isEmpty() || !isDigitsOnly(phoneNo))
        return false;
    // Presence is what prepayment needs; an empty line is the form's business.
    if (isPrePay && !(addressLine1 && city && state && postCode))
        return false;
    return true;
}

DriverDetails DriverDetails::fromJson(const json::Object &o)
{
    return json::readFields<DriverDetails>(o, kDriverDetailsFields);
}

QJsonObject DriverDetails::toJson() const
{
    return json::writeFields(*this, kDriverDetailsFields);
}

Loyalty Loyalty::fromJson(const json::Object &o)
{
    return json::readFields<Loyalty>(o, kLoyaltyFields);
}

QJsonObject Loyalty::toJson() const
{
    return json::writeFields(*this, kLoyaltyFields);
}

LoyaltyAccounts LoyaltyAccounts::fromJson(const json::Object &o)
{
    return json::readFields<LoyaltyAccounts>(o, kLoyaltyAccountsFields);
}

QJsonObject LoyaltyAccounts::toJson() const
{
    return json::writeFields(*this, kLoyaltyAccountsFields);
}

} // namespace tarvo
