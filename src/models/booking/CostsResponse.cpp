#include "CostsResponse.h"
#include "VariantLists.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace tarvo {

MileagePlan MileagePlan::fromJson(const json::Object &o)
{
    MileagePlan p;
    p.text = o.required<FreeInclusionText>("text");
    p.cost = o.optional<Cost>("cost");
    p.additionalCost = o.optional<Cost>("additionalCost");
    p.reference = o.optional<QString>("reference");
    p.unlimited = o.optional<bool>("unlimited");
    p.selected = o.optional<bool>("selected");
    p.includedMileage = o.optional<qint64>("includedMileage");
    p.unit = o.required<QString>("unit");
    p.code = o.required<QString>("code");
    return p;
}

QJsonObject MileagePlan::toJson() const
{
    return json::ObjectWriter()
        .put("text"_L1, text)
        .put("cost"_L1, cost)
        .put("additionalCost"_L1, additionalCost)
        .put("reference"_L1, reference)
        .put("unlimited"_L1, unlimited)
        .put("selected"_L1, selected)
        .put("includedMileage"_L1, includedMileage)
        .put("unit"_L1, unit)
        .put("code"_L1, code)
        .object();
}

QVariantList RentalSummary::feeList() const
{
    return toVariantList(fees);
}

QVariantList RentalSummary::taxList() const
{
    return toVariantList(taxes);
}

RentalSummary RentalSummary::fromJson(const json::Object &o)
{
    RentalSummary s;
    s.totalPrice = o.required<Price>("totalPrice");
    s.basePrice = o.optional<BasePrice>("basePrice");
    s.fees = o.optional<QList<RentalFee>>("fees");
    s.taxes = o.optional<QList<RentalFee>>("taxes");
    s.payLaterPrice = o.optional<Cost>("payLaterPrice");
    s.payLaterAmount = o.optional<Cost>("payLaterAmount");
    s.payNowAmount = o.optional<Cost>("payNowAmount");
    s.excessAmount = o.optional<Cost>("excessAmount");
    s.invoiceAmounts = o.optional<InvoiceAmounts>("invoiceAmounts");
    s.units = o.optional<QString>("units");
    s.unlimited = o.optional<bool>("unlimited");
    s.mileage = o.optional<QString>("mileage");
    s.limitedText = o.optional<QString>("limitedText");
    s.mileagePlan = o.value<QList<std::optional<MileagePlan>>>("mileagePlan", {});
    s.rateQualifier = o.optional<QString>("rateQualifier");
    return s;
}

QJsonObject RentalSummary::toJson() const
{
    // The one list that keeps empty entries: each is written as null in its place.
    QJsonArray plans;
    for (const auto &plan : mileagePlan)
        plans.append(plan ? QJsonValue(plan->toJson()) : QJsonValue(QJsonValue::Null));
    return json::ObjectWriter()
        .put("totalPrice"_L1, totalPrice)
        .put("basePrice"_L1, basePrice)
        .put("fees"_L1, fees)
        .put("taxes"_L1, taxes)
        .put("payLaterPrice"_L1, payLaterPrice)
        .put("payLaterAmount"_L1, payLaterAmount)
        .put("payNowAmount"_L1, payNowAmount)
        .put("excessAmount"_L1, excessAmount)
        .put("invoiceAmounts"_L1, invoiceAmounts)
        .put("units"_L1, units)
        .put("unlimited"_L1, unlimited)
        .put("mileage"_L1, mileage)
        .put("limitedText"_L1, limitedText)
        .put("mileagePlan"_L1, plans)
        .put("rateQualifier"_L1, rateQualifier)
        .object();
}

std::optional<QString> ExtrasBundle::rateReference() const
{
    if (prices.isEmpty())
        return std::nullopt;
    return prices.first().reference;
}

QStringList ExtrasBundle::exclusiveNames() const
{
    QStringList names;
    if (bundleExclusives) {
        for (const BundleExclusive &exclusive : *bundleExclusives)
            names.append(exclusive.text.name);
    }
    return names;
}

ExtrasBundle ExtrasBundle::fromJson(const json::Object &o)
{
    ExtrasBundle b;
    b.code = o.required<QString>("code");
    b.prices = o.required<QList<Price>>("prices");
    b.text = o.required<BundleText>("text");
    b.bundlePrice = o.required<BasePrice>("bundlePrice");
    b.excessAmount = o.optional<Cost>("excessAmount");
    b.excessPayable = o.optional<bool>("excessPayable");
    b.includedInRate = o.optional<bool>("includedInRate");
    b.ranking = o.required<qint64>("ranking");
    b.ix = o.required<qint64>("ix");
    b.bundleExclusives = o.optional<QList<BundleExclusive>>("bundleExclusives");
    return b;
}

QJsonObject ExtrasBundle::toJson() const
{
    return json::ObjectWriter()
        .put("code"_L1, code)
        .put("prices"_L1, prices)
        .put("text"_L1, text)
        .put("bundlePrice"_L1, bundlePrice)
        .put("excessAmount"_L1, excessAmount)
        .put("excessPayable"_L1, excessPayable)
        .put("includedInRate"_L1, includedInRate)
        .put("ranking"_L1, ranking)
        .put("ix"_L1, ix)
        .put("bundleExclusives"_L1, bundleExclusives)
        .object();
}

CostsResponse CostsResponse::fromJson(const json::Object &o)
{
    // The service's own reading order: it decides which fault is reported first.
    CostsResponse r;
    r.referenceCosts = o.optional<QString>("referenceCosts");
    r.pickupLocation = o.required<VehicleLocationSummary>("pickupLocation");
    r.dropoffLocation = o.required<VehicleLocationSummary>("dropoffLocation");
    r.pickupDateTime = o.required<QString>("pickupDateTime");
    r.dropoffDateTime = o.required<QString>("dropoffDateTime");
    // Insurances, earn and the mileage flag are read leniently: a fault there drops the value
    // (a whole list, not one entry) and never the answer.
    r.includedInsurances = o.lenient<QList<CludedInsurance>>("includedInsurances");
    r.excludedInsurances = o.lenient<QList<CludedInsurance>>("excludedInsurances");
    r.earn = o.lenient<Earn>("earn");
    r.multipleMileageOptions = o.lenient<bool>("multipleMileageOptions").value_or(false);
    r.bundles = o.required<QList<ExtrasBundle>>("bundles");
    r.freeInclusions = o.required<QList<FreeInclusion>>("freeInclusions");
    r.extras = o.required<QList<Extra>>("extras");
    r.referredTerms = o.required<QList<PrivacyTerms>>("referredTerms");
    r.rentalSummary = o.required<RentalSummary>("rentalSummary");
    r.merchandisingFeatures = o.required<QList<MerchandisingFeature>>("merchandisingFeatures");
    r.importantInfo = o.required<QList<ImportantInfo>>("importantInfo");
    r.brand = o.required<QString>("brand");
    r.execTime = o.required<qint64>("execTime");
    r.traceId = o.required<QString>("traceId");
    return r;
}

QJsonObject CostsResponse::toJson() const
{
    return json::ObjectWriter()
        .put("referenceCosts"_L1, referenceCosts)
        .put("pickupLocation"_L1, pickupLocation)
        .put("dropoffLocation"_L1, dropoffLocation)
        .put("pickupDateTime"_L1, pickupDateTime)
        .put("dropoffDateTime"_L1, dropoffDateTime)
        .put("includedInsurances"_L1, includedInsurances)
        .put("excludedInsurances"_L1, excludedInsurances)
        .put("bundles"_L1, bundles)
        .put("freeInclusions"_L1, freeInclusions)
        .put("extras"_L1, extras)
        .put("referredTerms"_L1, referredTerms)
        .put("rentalSummary"_L1, rentalSummary)
        .put("merchandisingFeatures"_L1, merchandisingFeatures)
        .put("importantInfo"_L1, importantInfo)
        .put("brand"_L1, brand)
        .put("earn"_L1, earn)
        .put("execTime"_L1, execTime)
        .put("traceId"_L1, traceId)
        .put("multipleMileageOptions"_L1, multipleMileageOptions)
        .object();
}

} // namespace tarvo
