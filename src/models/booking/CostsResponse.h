/*
 * Models the answer to a costs request and the parts a traveller chooses from. CostsResponse holds
 * everything by value: locations, bundles, extras, terms and a RentalSummary, which in turn holds
 * the mileage plans. The parts shown in QML are gadgets whose properties go through readers that
 * replace missing values with defaults, while CostsResponse itself has no properties and serves
 * C++ code, such as the constructor of CostsSummary. The Decode specialisation at the end lets the
 * list of mileage plans hold empty entries.
 */
#pragma once

#include "CostsRecords.h"
#include "PrivacyTerms.h"
#include "models/availability/Location.h"
#include "models/availability/VehicleResponse.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// A mileage option the traveller can choose.
struct MileagePlan
{
    Q_GADGET
    QML_VALUE_TYPE(mileagePlan)
    Q_PROPERTY(tarvo::FreeInclusionText text MEMBER text)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(bool hasCost READ hasCost)
    Q_PROPERTY(tarvo::Cost cost READ costValue)
    Q_PROPERTY(QString reference READ referenceText)
    Q_PROPERTY(bool unlimited READ isUnlimited)
    Q_PROPERTY(bool selected READ isSelected)
    Q_PROPERTY(bool hasIncludedMileage READ hasIncludedMileage)
    Q_PROPERTY(qint64 includedMileage READ includedMileageValue)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString code MEMBER code)

public:
    FreeInclusionText text;
    // Unset means that the answer named no cost, which is not the same as a cost of 0.0.
    std::optional<Cost> cost;
    std::optional<Cost> additionalCost;
    std::optional<QString> reference;
    std::optional<bool> unlimited;
    std::optional<bool> selected;
    std::optional<qint64> includedMileage;
    QString unit;
    QString code;

    QString name() const { return text.name; }
    bool hasCost() const { return cost.has_value(); }
    // Without a cost this gives 0.0 in no currency, which looks like a real price of nothing. Ask
    // hasCost() first where the difference matters.
    Cost costValue() const { return cost.value_or(Cost()); }
    QString referenceText() const { return reference.value_or(QString()); }
    bool isUnlimited() const { return unlimited.value_or(false); }
    bool isSelected() const { return selected.value_or(false); }
    bool hasIncludedMileage() const { return includedMileage.has_value(); }
    // Returns 0 both for a missing value and for an answered 0; hasIncludedMileage() tells them
    // apart.
    qint64 includedMileageValue() const { return includedMileage.value_or(0); }

    static MileagePlan fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const MileagePlan &, const MileagePlan &) = default;
};

// The totals of a rental: total and base price, fee and tax lines, amounts, mileage facts and
// the mileage plans on offer (an entry of that list may be empty).
struct RentalSummary
{
    Q_GADGET
    QML_VALUE_TYPE(rentalSummary)
    Q_PROPERTY(tarvo::Price totalPrice MEMBER totalPrice)
    Q_PROPERTY(bool hasBasePrice READ hasBasePrice)
    Q_PROPERTY(tarvo::BasePrice basePrice READ basePriceValue)
    Q_PROPERTY(QVariantList fees READ feeList)
    Q_PROPERTY(QVariantList taxes READ taxList)
    Q_PROPERTY(QString mileage READ mileageText)
    Q_PROPERTY(bool unlimited READ isUnlimited)

public:
    // The only value a summary must have; the others may be missing from the answer.
    Price totalPrice;
    std::optional<BasePrice> basePrice;
    std::optional<QList<RentalFee>> fees;
    std::optional<QList<RentalFee>> taxes;
    std::optional<Cost> payLaterPrice;
    std::optional<Cost> payLaterAmount;
    std::optional<Cost> payNowAmount;
    std::optional<Cost> excessAmount;
    std::optional<InvoiceAmounts> invoiceAmounts;
    std::optional<QString> units;
    std::optional<bool> unlimited;
    std::optional<QString> mileage;
    std::optional<QString> limitedText;
    // Each entry must be checked for a value before use. Empty ones are kept so that positions
    // match the answer: a plan, null and a plan make three entries, the second one empty. The list
    // itself is not optional, so having no plans is simply an empty list.
    QList<std::optional<MileagePlan>> mileagePlan;
    std::optional<QString> rateQualifier;

    bool hasBasePrice() const { return basePrice.has_value(); }
    BasePrice basePriceValue() const { return basePrice.value_or(BasePrice()); }
    QVariantList feeList() const;
    QVariantList taxList() const;
    QString mileageText() const { return mileage.value_or(QString()); }
    bool isUnlimited() const { return unlimited.value_or(false); }

    static RentalSummary fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const RentalSummary &, const RentalSummary &) = default;
};

// A protection bundle with the offer's prices under it.
struct ExtrasBundle
{
    Q_GADGET
    QML_VALUE_TYPE(extrasBundle)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(tarvo::BundleText text MEMBER text)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(tarvo::BasePrice bundlePrice MEMBER bundlePrice)
    Q_PROPERTY(QString rateReference READ rateReferenceText)
    Q_PROPERTY(bool includedInRate READ isIncludedInRate)
    Q_PROPERTY(qint64 ranking MEMBER ranking)
    Q_PROPERTY(QStringList exclusiveNames READ exclusiveNames)

public:
    QString code;
    // The order matters, because rateReference() takes the first entry.
    QList<Price> prices;
    BundleText text;
    BasePrice bundlePrice;
    std::optional<Cost> excessAmount;
    std::optional<bool> excessPayable;
    std::optional<bool> includedInRate;
    qint64 ranking = 0;
    qint64 ix = 0;
    std::optional<QList<BundleExclusive>> bundleExclusives;

    QString name() const { return text.name; }
    // The reference that booking this bundle sends: the first price's, when there is one.
    std::optional<QString> rateReference() const;
    // An empty text means that there is no reference to send, for instance because the bundle has
    // no prices.
    QString rateReferenceText() const { return rateReference().value_or(QString()); }
    bool isIncludedInRate() const { return includedInRate.value_or(false); }
    QStringList exclusiveNames() const;

    static ExtrasBundle fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const ExtrasBundle &, const ExtrasBundle &) = default;
};

// The answer of "/costs" for one offer.
struct CostsResponse
{
    std::optional<QString> referenceCosts;
    VehicleLocationSummary pickupLocation;
    VehicleLocationSummary dropoffLocation;
    // Both times stay texts exactly as answered, so that no time zone shifts them.
    // formatCostsDateTime() turns texts such as "2024-05-07 14:05" into the form for display.
    QString pickupDateTime;
    QString dropoffDateTime;
    // Unset can mean that the key was missing or that one entry was faulty, since lenient reading
    // then drops the whole list. Do not take it as proof that there are no insurances.
    std::optional<QList<CludedInsurance>> includedInsurances;
    std::optional<QList<CludedInsurance>> excludedInsurances;
    QList<ExtrasBundle> bundles;
    QList<FreeInclusion> freeInclusions;
    QList<Extra> extras;
    QList<PrivacyTerms> referredTerms;
    RentalSummary rentalSummary;
    QList<MerchandisingFeature> merchandisingFeatures;
    QList<ImportantInfo> importantInfo;
    QString brand;
    // Read leniently as well: a faulty value leaves this unset and the rest of the answer stands.
    std::optional<Earn> earn;
    qint64 execTime = 0;
    QString traceId;
    std::optional<bool> multipleMileageOptions;

    static CostsResponse fromJson(const json::Object &object);
    QJsonObject toJson() const;
};

} // namespace tarvo

namespace tarvo::json {
// An entry of the mileage plans that may be null.
template<>
struct Decode<std::optional<MileagePlan>>
{
    // Has to be declared before anything makes the compiler decode a list of these entries, since
    // a specialisation may not follow its first use. Keeping it in the same header as MileagePlan
    // ensures that users of the list see it.
    static std::optional<MileagePlan> from(const Value &v)
    {
        // Null alone becomes an empty entry. A plan object that lacks its unit still goes through
        // MileagePlan::fromJson() and is treated as a fault, not as an empty place.
        if (v.isNull())
            return std::nullopt;
        return MileagePlan::fromJson(v.toObject());
    }
};
} // namespace tarvo::json
