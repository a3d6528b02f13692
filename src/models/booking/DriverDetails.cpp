#include "DriverDetails.h"

#include "StringRules.h"

using namespace Qt::StringLiterals;

namespace tarvo {

const DriverDetails &DriverDetails::sample()
{
    static const DriverDetails driver{u"test"_s, u"test"_s,    u"driver@example.com"_s,
                                      u"99"_s,   u"9999999"_s, QString(),
                                      QString(), QString(),    QString(),
                                      QString()};
    return driver;
}

bool DriverDetails::isValid(bool isPrePay) const
{
    using namespace StringRules;
    if (firstName.isEmpty() || containsNonLetters(firstName))
        return false;
    if (lastName.isEmpty() || containsNonLetters(lastName))
        return false;
    if (!isValidEmail(email))
        return false;
    if (phoneNo.isEmpty() || !isDigitsOnly(phoneNo))
        return false;
    // Presence is what prepayment needs; an empty line is the form's business.
    if (isPrePay && !(addressLine1 && city && state && postCode))
        return false;
    return true;
}

DriverDetails DriverDetails::fromJson(const json::Object &o)
{
    DriverDetails d;
    d.firstName = o.required<QString>("firstName");
    d.lastName = o.required<QString>("lastName");
    d.email = o.value<QString>("email", QString());
    d.dialingCode = o.value<QString>("dialingCode", QString());
    d.phoneNo = o.value<QString>("phoneNo", QString());
    d.addressLine1 = o.optional<QString>("addressLine1");
    d.city = o.optional<QString>("city");
    d.state = o.optional<QString>("state");
    d.postCode = o.optional<QString>("postCode");
    d.flightDetail = o.optional<QString>("flightDetail");
    return d;
}

QJsonObject DriverDetails::toJson() const
{
    return json::ObjectWriter()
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
        .object();
}

Loyalty Loyalty::fromJson(const json::Object &o)
{
    return {o.required<QString>("value"), o.required<bool>("disabled")};
}

QJsonObject Loyalty::toJson() const
{
    return json::ObjectWriter().put("value"_L1, value).put("disabled"_L1, disabled).object();
}

LoyaltyAccounts LoyaltyAccounts::fromJson(const json::Object &o)
{
    return {o.required<Loyalty>("partnerLoyalty"), o.required<Loyalty>("supplierLoyalty")};
}

QJsonObject LoyaltyAccounts::toJson() const
{
    return json::ObjectWriter()
        .put("partnerLoyalty"_L1, partnerLoyalty)
        .put("supplierLoyalty"_L1, supplierLoyalty)
        .object();
}

} // namespace tarvo
