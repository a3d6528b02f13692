/*
 * Declares the value records that the costs answer is built from: prices, fees, texts, extras,
 * insurances and notices. They nest by value, so a copy owns all its parts; BundleText serves
 * bundles, extras and insurances alike, and BasePrice wraps a Cost where a credit card condition
 * belongs to it. Values that may be missing are held as std::optional, and small readers beside
 * them fold the missing case into an empty text, 0 or false, so that the properties give QML plain
 * values.
 */
#pragma once

#include "Cost.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// Declared ahead because its definition is in CostsResponse.h, which includes this header;
// including it here would make a circle. A reference parameter needs no more, but whoever defines
// fromMileagePlan() must see the full type.
struct MileagePlan;

// A price together with whether booking at it needs a credit card.
struct BasePrice
{
    // Q_GADGET leaves the access private, even in a struct, so the "public:" after the properties
    // must stay or the members become unreachable.
    Q_GADGET
    Q_PROPERTY(tarvo::Cost cost MEMBER cost)
    Q_PROPERTY(bool creditCardRequiredBook MEMBER creditCardRequiredBook)

public:
    Cost cost;
    bool creditCardRequiredBook = false;

    static BasePrice fromJson(const json::Object &object);
    QJsonObject toJson() const;
    // Compares member by member, the doubles inside the cost exactly and without tolerance. An
    // optional without a value differs from one that holds the default, so a cost with no rate is
    // not equal to one with rate 0.
    friend bool operator==(const BasePrice &, const BasePrice &) = default;
};

// One fee or tax line of a rental.
struct RentalFee
{
    Q_GADGET
    QML_VALUE_TYPE(rentalFee)
    Q_PROPERTY(QString feeType MEMBER feeType)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(tarvo::Cost amount MEMBER amount)
    Q_PROPERTY(QString typeCode READ typeCodeText)
    Q_PROPERTY(bool includedInRate READ isIncludedInRate)

public:
    QString feeType;
    QString name;
    Cost amount;
    std::optional<QString> typeCode;
    std::optional<bool> includedInRate;

    // A missing code and an empty one look the same through this reader; C++ code that must tell
    // them apart checks typeCode itself.
    QString typeCodeText() const { return typeCode.value_or(QString()); }
    bool isIncludedInRate() const { return includedInRate.value_or(false); }

    static RentalFee fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const RentalFee &, const RentalFee &) = default;
};

// Declares no properties, so QML cannot read these amounts by name; they are carried for C++ code
// and for writing back.
struct InvoiceAmounts
{
    Q_GADGET

public:
    double postpayTotalChargeCurrency = 0.0;
    QString chargeCurrency;
    double baseRate = 0.0;
    QString sellingCurrency;
    double totalInChargeCurrency = 0.0;

    static InvoiceAmounts fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const InvoiceAmounts &, const InvoiceAmounts &) = default;
};

// Name, description and optional full text of a bundle, an extra or an insurance.
struct BundleText
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString desc MEMBER desc)
    Q_PROPERTY(QString full READ fullText)

public:
    QString name;
    QString desc;
    std::optional<QString> full;

    QString fullText() const { return full.value_or(QString()); }

    static BundleText fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const BundleText &, const BundleText &) = default;
};

struct BundleExclusiveText
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)

public:
    QString name;

    static BundleExclusiveText fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const BundleExclusiveText &, const BundleExclusiveText &) = default;
};

// One exclusive benefit of a protection bundle.
struct BundleExclusive
{
    Q_GADGET
    Q_PROPERTY(tarvo::BundleExclusiveText text MEMBER text)
    Q_PROPERTY(QString name READ name)

public:
    BundleExclusiveText text;

    // Spares QML the nested step: the benefit's own name is the one inside its text object.
    QString name() const { return text.name; }

    static BundleExclusive fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const BundleExclusive &, const BundleExclusive &) = default;
};

// A bookable extra with the quantity chosen and the largest quantity allowed. A chosen
// mileage plan travels as an extra too (`isMileagePlan`), built by fromMileagePlan().
struct Extra
{
    Q_GADGET
    QML_VALUE_TYPE(extra)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString feeType READ feeTypeText)
    Q_PROPERTY(QString reference READ referenceText)
    Q_PROPERTY(tarvo::BundleText text MEMBER text)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(qint64 maxQuantity READ maxQuantityValue)
    Q_PROPERTY(qint64 quantity READ quantityValue)
    Q_PROPERTY(bool isChosen READ isChosen)
    Q_PROPERTY(tarvo::BasePrice extraPrice MEMBER extraPrice)
    Q_PROPERTY(bool reportingOnly MEMBER reportingOnly)
    Q_PROPERTY(bool isMileagePlan READ isMileagePlanValue)

public:
    QString code;
    std::optional<QString> feeType;
    // fromMileagePlan() leaves this and feeType unset, so check for a value before using it.
    std::optional<qint64> ix;
    std::optional<QString> reference;
    BundleText text;
    // Only stored here: neither this limit nor the quantity below is checked against the other, so
    // code that changes the quantity has to keep it within the limit.
    std::optional<qint64> maxQuantity;
    std::optional<qint64> quantity;
    BasePrice extraPrice;
    bool reportingOnly = false;
    std::optional<bool> isMileagePlan;

    QString feeTypeText() const { return feeType.value_or(QString()); }
    QString referenceText() const { return reference.value_or(QString()); }
    QString name() const { return text.name; }
    qint64 maxQuantityValue() const { return maxQuantity.value_or(0); }
    qint64 quantityValue() const { return quantity.value_or(0); }
    // Missing, 0 and negative quantities all mean not chosen; a quantity of 1 or more means
    // chosen.
    bool isChosen() const { return quantity.value_or(0) > 0; }
    bool isMileagePlanValue() const { return isMileagePlan.value_or(false); }

    // The extra that carries a chosen mileage plan into the totals and the booking.
    static Extra fromMileagePlan(const MileagePlan &plan);

    static Extra fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Extra &, const Extra &) = default;
};

// An included or excluded insurance of the costs answer; carried, never shown.
struct CludedInsurance
{
    Q_GADGET

public:
    QString code;
    QString reference;
    bool taxIncluded = false;
    bool selected = false;
    BundleText text;
    BasePrice priceInsurance;
    bool includedInRate = false;

    static CludedInsurance fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const CludedInsurance &, const CludedInsurance &) = default;
};

struct ImportantInfo
{
    Q_GADGET
    QML_VALUE_TYPE(importantInfo)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString category MEMBER category)

public:
    QString title;
    QString text;
    QString category;

    // The entry the important-information sheet draws its loading rows from.
    static const ImportantInfo &sample();

    static ImportantInfo fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const ImportantInfo &, const ImportantInfo &) = default;
};

} // namespace tarvo
