#pragma once

#include "PrivacyTerms.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// The lead driver as the checkout form holds it and as the reservation answer lists it.
struct DriverDetails
{
    Q_GADGET
    QML_VALUE_TYPE(driverDetails)
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString dialingCode MEMBER dialingCode)
    Q_PROPERTY(QString phoneNo MEMBER phoneNo)
    Q_PROPERTY(QString addressLine1 READ addressLine1Text)
    Q_PROPERTY(QString city READ cityText)
    Q_PROPERTY(QString state READ stateText)
    Q_PROPERTY(QString postCode READ postCodeText)
    Q_PROPERTY(QString flightDetail READ flightDetailText)
    Q_PROPERTY(QString fullName READ fullName)

public:
    QString firstName;
    QString lastName;
    QString email;
    QString dialingCode;
    QString phoneNo;
    std::optional<QString> addressLine1;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> postCode;
    std::optional<QString> flightDetail;

    QString addressLine1Text() const { return addressLine1.value_or(QString()); }
    QString cityText() const { return city.value_or(QString()); }
    QString stateText() const { return state.value_or(QString()); }
    QString postCodeText() const { return postCode.value_or(QString()); }
    QString flightDetailText() const { return flightDetail.value_or(QString()); }
    QString fullName() const { return firstName + u' ' + lastName; }

    // A made-up driver for loading placeholders and tests only. Nothing in the booking flow
    // starts from it, so no one books in this name by accident.
    static const DriverDetails &sample();

    // The checks that gate booking: names of ASCII letters only, a well-formed e-mail, a phone
    // number of digits; with prepayment the four address fields must also be present.
    Q_INVOKABLE bool isValid(bool isPrePay) const;

    static DriverDetails fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const DriverDetails &, const DriverDetails &) = default;
};

struct Loyalty
{
    Q_GADGET
    QML_VALUE_TYPE(loyalty)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool disabled MEMBER disabled)

public:
    QString value;
    bool disabled = false;

    static Loyalty fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Loyalty &, const Loyalty &) = default;
};

// The loyalty numbers typed at checkout. They stay on the device: no request carries them.
struct LoyaltyAccounts
{
    Q_GADGET
    QML_VALUE_TYPE(loyaltyAccounts)
    Q_PROPERTY(tarvo::Loyalty partnerLoyalty MEMBER partnerLoyalty)
    Q_PROPERTY(tarvo::Loyalty supplierLoyalty MEMBER supplierLoyalty)

public:
    Loyalty partnerLoyalty;
    Loyalty supplierLoyalty;

    static LoyaltyAccounts fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const LoyaltyAccounts &, const LoyaltyAccounts &) = default;
};

// The vendor's privacy consent, as the pre-reservation answered it.
struct VendorTermsAndConditions
{
    Q_GADGET
    QML_VALUE_TYPE(vendorTermsAndConditions)
    Q_PROPERTY(bool privacyPolicyOptIn MEMBER privacyPolicyOptIn)
    Q_PROPERTY(bool hasPrivacyTerms READ hasPrivacyTerms)
    Q_PROPERTY(tarvo::PrivacyTerms privacyTerms READ privacyTermsValue)

public:
    bool privacyPolicyOptIn = false;
    std::optional<PrivacyTerms> privacyTerms;

    bool hasPrivacyTerms() const { return privacyTerms.has_value(); }
    PrivacyTerms privacyTermsValue() const { return privacyTerms.value_or(PrivacyTerms()); }
    friend bool operator==(const VendorTermsAndConditions &,
                           const VendorTermsAndConditions &) = default;
};

} // namespace tarvo
