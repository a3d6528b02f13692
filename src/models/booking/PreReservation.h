/*
 * Declares plain value records for the pre-reservation call: what is sent, what comes back, and
 * the nested pieces of both. Each can be read from and written to a JSON object, and compares
 * member by member. Only the answer is also a QML value type, and it shows QML just the amount,
 * its currency and the privacy consent. Optional members keep "not given" apart from "given but
 * empty".
 */
#pragma once

#include "Cost.h"
#include "PrivacyTerms.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

struct InsuranceReference
{
    QString reference;

    static InsuranceReference fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const InsuranceReference &, const InsuranceReference &) = default;
};

struct ExtraReference
{
    QString reference;
    qint64 quantity = 0;
    QString code;
    QString description;
    Cost cost;

    static ExtraReference fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const ExtraReference &, const ExtraReference &) = default;
};

// The body of "/preRes". The kit sends only the (patched) rate reference, the availability
// reference and the total: the chosen extras travel inside the rate reference.
struct PreReservationRequest
{
    std::optional<QString> reference;
    QString referenceAvail;
    std::optional<QString> referenceCosts;
    // No value and an empty list are two different states here, and the defaulted comparison tells
    // them apart.
    std::optional<QList<InsuranceReference>> insuranceReferences;
    std::optional<QList<ExtraReference>> extraReferences;
    double totalAmount = 0.0; // a total that is not finite cannot be written, so is never sent

    static PreReservationRequest fromJson(const json::Object &object);
    QJsonObject toJson() const;
    // Compares the total exactly, without a tolerance, so 0.1 + 0.2 and 0.3 count as different
    // totals. A NaN total makes a request unequal even to itself.
    friend bool operator==(const PreReservationRequest &, const PreReservationRequest &) = default;
};

struct MonetaryPointValue
{
    qint64 amount = 0;
    QString currency;
    QString symbol;
    qint64 fromAmount = 0;
    QString fromCurrency;
    QString fromSymbol;
    qint64 rate = 0;
    bool zero = false;

    static MonetaryPointValue fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const MonetaryPointValue &, const MonetaryPointValue &) = default;
};

struct Cash
{
    qint64 amount = 0;
    QString currency;
    QString symbol;

    static Cash fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Cash &, const Cash &) = default;
};

// One pairing of points with cash; Burn holds a list of these.
struct Option
{
    qint64 points = 0;
    Cash cash;

    static Option fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Option &, const Option &) = default;
};

// The points-redemption offer of a pre-reservation answer; read, not used.
struct Burn
{
    qint64 minPoints = 0;
    qint64 maxPoints = 0;
    qint64 pointsIncrement = 0;
    MonetaryPointValue monetaryPointValue;
    QList<Option> options;

    static Burn fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Burn &, const Burn &) = default;
};

// The answer of "/preRes".
struct PreReservationResponse
{
    // The properties bound with MEMBER can also be written from QML, while the two bound with READ
    // cannot. The members paymentImpl, token and burn have no property, so only C++ code reaches
    // them.
    Q_GADGET
    QML_VALUE_TYPE(preReservationResponse)
    Q_PROPERTY(QString currency MEMBER currency)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(bool privacyPolicyOptIn MEMBER privacyPolicyOptIn)
    Q_PROPERTY(bool hasPrivacyTerms READ hasPrivacyTerms)
    Q_PROPERTY(tarvo::PrivacyTerms privacyTerms READ privacyTermsValue)

public:
    QString currency;
    double amount = 0.0;
    QString paymentImpl;
    bool privacyPolicyOptIn = false;
    std::optional<PrivacyTerms> privacyTerms;
    std::optional<QString> token;
    std::optional<Burn> burn;

    bool hasPrivacyTerms() const { return privacyTerms.has_value(); }
    // Without terms this gives a default PrivacyTerms with empty texts, so QML must use
    // hasPrivacyTerms to tell absent terms from blank ones.
    PrivacyTerms privacyTermsValue() const { return privacyTerms.value_or(PrivacyTerms()); }

    static PreReservationResponse fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const PreReservationResponse &,
                           const PreReservationResponse &) = default;
};

} // namespace tarvo
