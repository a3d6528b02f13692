/*
 * Turns the smaller records of the costs answer from JSON into structs and back. Each record has
 * one constexpr table that pairs JSON keys with members, and its fromJson() and toJson() hand that
 * same table to json::readFields() and json::writeFields(), so a key is spelled once for both
 * directions. A new field therefore needs a member and a table entry, but no change to the two
 * methods.
 */
#include "CostsRecords.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Each record's fields in the order they are read.

constexpr auto kBasePriceFields =
    json::fields(json::required("cost", &BasePrice::cost),
                 json::required("creditCardRequiredBook", &BasePrice::creditCardRequiredBook));

// A fee may come without typeCode or includedInRate. They stay unset then, so the record still
// tells a missing includedInRate from an answered false, although isIncludedInRate() returns false
// for both.
constexpr auto kRentalFeeFields = json::fields(
    json::required("feeType", &RentalFee::feeType), json::required("name", &RentalFee::name),
    json::required("amount", &RentalFee::amount), json::optional("typeCode", &RentalFee::typeCode),
    json::optional("includedInRate", &RentalFee::includedInRate));

// The five values go together: a rental summary may lack the whole record, but a record that is
// there must have every key.
constexpr auto kInvoiceAmountsFields = json::fields(
    json::required("postpayTotalChargeCurrency", &InvoiceAmounts::postpayTotalChargeCurrency),
    json::required("chargeCurrency", &InvoiceAmounts::chargeCurrency),
    json::required("baseRate", &InvoiceAmounts::baseRate),
    json::required("sellingCurrency", &InvoiceAmounts::sellingCurrency),
    json::required("totalInChargeCurrency", &InvoiceAmounts::totalInChargeCurrency));

// The full text alone may be missing. Bundles, extras and insurances share this table, so making
// another key optional or required changes the reading of all three.
constexpr auto kBundleTextFields = json::fields(json::required("name", &BundleText::name),
                                                json::required("desc", &BundleText::desc),
                                                json::optional("full", &BundleText::full));

// The name sits one object deeper than the benefit it belongs to, as in {"text": {"name": "X"}},
// so the inner and the outer object each need a record and a table.
constexpr auto kBundleExclusiveTextFields =
    json::fields(json::required("name", &BundleExclusiveText::name));

constexpr auto kBundleExclusiveFields =
    json::fields(json::required("text", &BundleExclusive::text));

// Texts and quantities the answer leaves out read as empty and 0. Only the kit marks an extra
// as a mileage plan: whatever the answer says is not read.
constexpr auto kExtraFields = json::fields(
    json::required("code", &Extra::code), json::filled(json::optional("feeType", &Extra::feeType)),
    json::required("ix", &Extra::ix), json::filled(json::optional("reference", &Extra::reference)),
    json::required("text", &Extra::text),
    json::filled(json::optional("maxQuantity", &Extra::maxQuantity)),
    json::filled(json::optional("quantity", &Extra::quantity)),
    json::required("extraPrice", &Extra::extraPrice),
    json::required("reportingOnly", &Extra::reportingOnly),
    json::filled(json::unread("isMileagePlan", &Extra::isMileagePlan)));

// Every key is required, yet a missing one does not fail the costs answer: the lists of these
// records are read leniently there, so a single entry without "selected" costs its whole list.
constexpr auto kCludedInsuranceFields =
    json::fields(json::required("code", &CludedInsurance::code),
                 json::required("reference", &CludedInsurance::reference),
                 json::required("taxIncluded", &CludedInsurance::taxIncluded),
                 json::required("selected", &CludedInsurance::selected),
                 json::required("text", &CludedInsurance::text),
                 json::required("priceInsurance", &CludedInsurance::priceInsurance),
                 json::required("includedInRate", &CludedInsurance::includedInRate));

constexpr auto kImportantInfoFields = json::fields(
    json::required("title", &ImportantInfo::title), json::required("text", &ImportantInfo::text),
    json::required("category", &ImportantInfo::category));

} // namespace

// The "cost" key must be there, but the object under it may be empty: {"cost": {},
// "creditCardRequiredBook": true} reads as a price of 0.0 in no currency that needs a card.
BasePrice BasePrice::fromJson(const json::Object &o)
{
    return json::readFields<BasePrice>(o, kBasePriceFields);
}

QJsonObject BasePrice::toJson() const
{
    return json::writeFields(*this, kBasePriceFields);
}

RentalFee RentalFee::fromJson(const json::Object &o)
{
    return json::readFields<RentalFee>(o, kRentalFeeFields);
}

QJsonObject RentalFee::toJson() const
{
    return json::writeFields(*this, kRentalFeeFields);
}

InvoiceAmounts InvoiceAmounts::fromJson(const json::Object &o)
{
    return json::readFields<InvoiceAmounts>(o, kInvoiceAmountsFields);
}

QJsonObject InvoiceAmounts::toJson() const
{
    return json::writeFields(*this, kInvoiceAmountsFields);
}

BundleText BundleText::fromJson(const json::Object &o)
{
    return json::readFields<BundleText>(o, kBundleTextFields);
}

QJsonObject BundleText::toJson() const
{
    return json::writeFields(*this, kBundleTextFields);
}

BundleExclusiveText BundleExclusiveText::fromJson(const json::Object &o)
{
    return json::readFields<BundleExclusiveText>(o, kBundleExclusiveTextFields);
}

QJsonObject BundleExclusiveText::toJson() const
{
    return json::writeFields(*this, kBundleExclusiveTextFields);
}

BundleExclusive BundleExclusive::fromJson(const json::Object &o)
{
    return json::readFields<BundleExclusive>(o, kBundleExclusiveFields);
}

QJsonObject BundleExclusive::toJson() const
{
    return json::writeFields(*this, kBundleExclusiveFields);
}

// An extra read here does not count as a mileage plan even if the answer sets the flag;
// fromMileagePlan() is what sets it to true.
Extra Extra::fromJson(const json::Object &o)
{
    return json::readFields<Extra>(o, kExtraFields);
}

QJsonObject Extra::toJson() const
{
    return json::writeFields(*this, kExtraFields);
}

CludedInsurance CludedInsurance::fromJson(const json::Object &o)
{
    return json::readFields<CludedInsurance>(o, kCludedInsuranceFields);
}

QJsonObject CludedInsurance::toJson() const
{
    return json::writeFields(*this, kCludedInsuranceFields);
}

const ImportantInfo &ImportantInfo::sample()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this first construction thread-safe. The texts fill title, text and
    // category by position. All three are QString, so reordering the members would swap them
    // without a compile error.
    static const ImportantInfo info{u"Important title"_s, u"Important text"_s,
                                    u"Important category"_s};
    return info;
}

ImportantInfo ImportantInfo::fromJson(const json::Object &o)
{
    return json::readFields<ImportantInfo>(o, kImportantInfoFields);
}

QJsonObject ImportantInfo::toJson() const
{
    return json::writeFields(*this, kImportantInfoFields);
}

} // namespace tarvo
