/*
 * Reads and writes the costs answer and its larger parts: mileage plans, the rental summary and
 * the protection bundles. As with the smaller records, one constant table per type drives both
 * fromJson() and toJson(), and the table also settles how a missing or faulty value is treated.
 * The remaining methods derive what QML or the booking needs from the members already read: lists
 * of fees and taxes, a bundle's rate reference and the names of its benefits. They change nothing
 * and keep no cache, so they follow the members as they are at the call.
 */
#include "CostsResponse.h"
#include "VariantLists.h"

namespace tarvo {

namespace {

// Each record's fields in the order they are read.

constexpr auto kMileagePlanFields = json::fields(
    json::required("text", &MileagePlan::text), json::optional("cost", &MileagePlan::cost),
    json::optional("additionalCost", &MileagePlan::additionalCost),
    json::optional("reference", &MileagePlan::reference),
    json::optional("unlimited", &MileagePlan::unlimited),
    json::optional("selected", &MileagePlan::selected),
    json::optional("includedMileage", &MileagePlan::includedMileage),
    json::required("unit", &MileagePlan::unit), json::required("code", &MileagePlan::code));

// The mileage plans are the one list that keeps empty entries: each is written as null in its
// place.
constexpr auto kRentalSummaryFields = json::fields(
    json::required("totalPrice", &RentalSummary::totalPrice),
    json::optional("basePrice", &RentalSummary::basePrice),
    json::optional("fees", &RentalSummary::fees), json::optional("taxes", &RentalSummary::taxes),
    json::optional("payLaterPrice", &RentalSummary::payLaterPrice),
    json::optional("payLaterAmount", &RentalSummary::payLaterAmount),
    json::optional("payNowAmount", &RentalSummary::payNowAmount),
    json::optional("excessAmount", &RentalSummary::excessAmount),
    json::optional("invoiceAmounts", &RentalSummary::invoiceAmounts),
    json::optional("units", &RentalSummary::units),
    json::optional("unlimited", &RentalSummary::unlimited),
    json::optional("mileage", &RentalSummary::mileage),
    json::optional("limitedText", &RentalSummary::limitedText),
    json::tolerant("mileagePlan", &RentalSummary::mileagePlan),
    json::optional("rateQualifier", &RentalSummary::rateQualifier));

// A bundle without excess details, includedInRate or exclusives is still complete, and those
// members stay unset. A missing "prices" key is a fault, while a list with no entries is a case
// that rateReference() provides for.
constexpr auto kExtrasBundleFields = json::fields(
    json::required("code", &ExtrasBundle::code), json::required("prices", &ExtrasBundle::prices),
    json::required("text", &ExtrasBundle::text),
    json::required("bundlePrice", &ExtrasBundle::bundlePrice),
    json::optional("excessAmount", &ExtrasBundle::excessAmount),
    json::optional("excessPayable", &ExtrasBundle::excessPayable),
    json::optional("includedInRate", &ExtrasBundle::includedInRate),
    json::required("ranking", &ExtrasBundle::ranking), json::required("ix", &ExtrasBundle::ix),
    json::optional("bundleExclusives", &ExtrasBundle::bundleExclusives));

// The service's own reading order: it decides which fault is reported first. Insurances, earn
// and the mileage flag are read leniently: a fault there drops the value (a whole list, not one
// entry) and never the answer; the flag then reads as false.
constexpr auto kCostsResponseFields = json::fields(
    json::optional("referenceCosts", &CostsResponse::referenceCosts),
    json::required("pickupLocation", &CostsResponse::pickupLocation),
    json::required("dropoffLocation", &CostsResponse::dropoffLocation),
    json::required("pickupDateTime", &CostsResponse::pickupDateTime),
    json::required("dropoffDateTime", &CostsResponse::dropoffDateTime),
    json::lenient("includedInsurances", &CostsResponse::includedInsurances),
    json::lenient("excludedInsurances", &CostsResponse::excludedInsurances),
    json::lenient("earn", &CostsResponse::earn),
    json::filled(json::lenient("multipleMileageOptions", &CostsResponse::multipleMileageOptions)),
    json::required("bundles", &CostsResponse::bundles),
    json::required("freeInclusions", &CostsResponse::freeInclusions),
    json::required("extras", &CostsResponse::extras),
    json::required("referredTerms", &CostsResponse::referredTerms),
    json::required("rentalSummary", &CostsResponse::rentalSummary),
    json::required("merchandisingFeatures", &CostsResponse::merchandisingFeatures),
    json::required("importantInfo", &CostsResponse::importantInfo),
    json::required("brand", &CostsResponse::brand),
    json::required("execTime", &CostsResponse::execTime),
    json::required("traceId", &CostsResponse::traceId));

} // namespace

// Only text, unit and code must be there. A plan without a cost keeps cost unset instead of
// getting 0.0, which is what hasCost() relies on.
MileagePlan MileagePlan::fromJson(const json::Object &o)
{
    return json::readFields<MileagePlan>(o, kMileagePlanFields);
}

QJsonObject MileagePlan::toJson() const
{
    return json::writeFields(*this, kMileagePlanFields);
}

// A property cannot give QML a std::optional list of records in a usable form, so the lines are
// converted to a QVariantList on each call. The result is a separate value: changing it leaves
// fees as they are.
QVariantList RentalSummary::feeList() const
{
    return toVariantList(fees);
}

QVariantList RentalSummary::taxList() const
{
    return toVariantList(taxes);
}

// The total price is the one required part. A summary without fees keeps that list unset, which
// writing back can still tell from an answered empty list.
RentalSummary RentalSummary::fromJson(const json::Object &o)
{
    return json::readFields<RentalSummary>(o, kRentalSummaryFields);
}

QJsonObject RentalSummary::toJson() const
{
    return json::writeFields(*this, kRentalSummaryFields);
}

std::optional<QString> ExtrasBundle::rateReference() const
{
    // QList::first() must not be called on an empty list, so this check has to come before it.
    if (prices.isEmpty())
        return std::nullopt;
    // Later prices are not looked at, even if the first one has no reference to give: with the
    // references "A" and "B" the result is "A". The order of the prices must therefore be kept as
    // it was read.
    return prices.first().reference;
}

// Gives the names in the order of the answer, with repeated and empty names kept. A bundle without
// the list and one with an empty list both give an empty result.
QStringList ExtrasBundle::exclusiveNames() const
{
    QStringList names;
    // The list may be unset, and dereferencing an empty optional is undefined behaviour.
    if (bundleExclusives) {
        for (const BundleExclusive &exclusive : *bundleExclusives)
            names.append(exclusive.text.name);
    }
    return names;
}

ExtrasBundle ExtrasBundle::fromJson(const json::Object &o)
{
    return json::readFields<ExtrasBundle>(o, kExtrasBundleFields);
}

QJsonObject ExtrasBundle::toJson() const
{
    return json::writeFields(*this, kExtrasBundleFields);
}

// requestCosts() passes the decoding of this type to decodeInBackground(), so reading must not
// touch interface objects or unguarded shared state. A fault thrown while decoding ends up there
// too: it is printed as the error line and thrown on to the caller.
CostsResponse CostsResponse::fromJson(const json::Object &o)
{
    return json::readFields<CostsResponse>(o, kCostsResponseFields);
}

QJsonObject CostsResponse::toJson() const
{
    return json::writeFields(*this, kCostsResponseFields);
}

} // namespace tarvo
