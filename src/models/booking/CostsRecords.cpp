#include "CostsRecords.h"

using namespace Qt::StringLiterals;

namespace tarvo {

BasePrice BasePrice::fromJson(const json::Object &o)
{
    return {o.required<Cost>("cost"), o.required<bool>("creditCardRequiredBook")};
}

QJsonObject BasePrice::toJson() const
{
    return json::ObjectWriter()
        .put("cost"_L1, cost)
        .put("creditCardRequiredBook"_L1, creditCardRequiredBook)
        .object();
}

RentalFee RentalFee::fromJson(const json::Object &o)
{
    RentalFee f;
    f.feeType = o.required<QString>("feeType");
    f.name = o.required<QString>("name");
    f.amount = o.required<Cost>("amount");
    f.typeCode = o.optional<QString>("typeCode");
    f.includedInRate = o.optional<bool>("includedInRate");
    return f;
}

QJsonObject RentalFee::toJson() const
{
    return json::ObjectWriter()
        .put("feeType"_L1, feeType)
        .put("name"_L1, name)
        .put("amount"_L1, amount)
        .put("typeCode"_L1, typeCode)
        .put("includedInRate"_L1, includedInRate)
        .object();
}

InvoiceAmounts InvoiceAmounts::fromJson(const json::Object &o)
{
    InvoiceAmounts a;
    a.postpayTotalChargeCurrency = o.required<double>("postpayTotalChargeCurrency");
    a.chargeCurrency = o.required<QString>("chargeCurrency");
    a.baseRate = o.required<double>("baseRate");
    a.sellingCurrency = o.required<QString>("sellingCurrency");
    a.totalInChargeCurrency = o.required<double>("totalInChargeCurrency");
    return a;
}

QJsonObject InvoiceAmounts::toJson() const
{
    return json::ObjectWriter()
        .put("postpayTotalChargeCurrency"_L1, postpayTotalChargeCurrency)
        .put("chargeCurrency"_L1, chargeCurrency)
        .put("baseRate"_L1, baseRate)
        .put("sellingCurrency"_L1, sellingCurrency)
        .put("totalInChargeCurrency"_L1, totalInChargeCurrency)
        .object();
}

BundleText BundleText::fromJson(const json::Object &o)
{
    return {o.required<QString>("name"), o.required<QString>("desc"), o.optional<QString>("full")};
}

QJsonObject BundleText::toJson() const
{
    return json::ObjectWriter()
        .put("name"_L1, name)
        .put("desc"_L1, desc)
        .put("full"_L1, full)
        .object();
}

BundleExclusiveText BundleExclusiveText::fromJson(const json::Object &o)
{
    return {o.required<QString>("name")};
}

QJsonObject BundleExclusiveText::toJson() const
{
    return json::ObjectWriter().put("name"_L1, name).object();
}

BundleExclusive BundleExclusive::fromJson(const json::Object &o)
{
    return {o.required<BundleExclusiveText>("text")};
}

QJsonObject BundleExclusive::toJson() const
{
    return json::ObjectWriter().put("text"_L1, text).object();
}

Extra Extra::fromJson(const json::Object &o)
{
    Extra e;
    e.code = o.required<QString>("code");
    e.feeType = o.value<QString>("feeType", QString());
    e.ix = o.required<qint64>("ix");
    e.reference = o.value<QString>("reference", QString());
    e.text = o.required<BundleText>("text");
    e.maxQuantity = o.value<qint64>("maxQuantity", 0);
    e.quantity = o.value<qint64>("quantity", 0);
    e.extraPrice = o.required<BasePrice>("extraPrice");
    e.reportingOnly = o.required<bool>("reportingOnly");
    // Only the kit marks an extra as a mileage plan; whatever the answer says is not read.
    e.isMileagePlan = false;
    return e;
}

QJsonObject Extra::toJson() const
{
    return json::ObjectWriter()
        .put("code"_L1, code)
        .put("feeType"_L1, feeType)
        .put("ix"_L1, ix)
        .put("reference"_L1, reference)
        .put("text"_L1, text)
        .put("maxQuantity"_L1, maxQuantity)
        .put("quantity"_L1, quantity)
        .put("extraPrice"_L1, extraPrice)
        .put("reportingOnly"_L1, reportingOnly)
        .put("isMileagePlan"_L1, isMileagePlan)
        .object();
}

CludedInsurance CludedInsurance::fromJson(const json::Object &o)
{
    CludedInsurance i;
    i.code = o.required<QString>("code");
    i.reference = o.required<QString>("reference");
    i.taxIncluded = o.required<bool>("taxIncluded");
    i.selected = o.required<bool>("selected");
    i.text = o.required<BundleText>("text");
    i.priceInsurance = o.required<BasePrice>("priceInsurance");
    i.includedInRate = o.required<bool>("includedInRate");
    return i;
}

QJsonObject CludedInsurance::toJson() const
{
    return json::ObjectWriter()
        .put("code"_L1, code)
        .put("reference"_L1, reference)
        .put("taxIncluded"_L1, taxIncluded)
        .put("selected"_L1, selected)
        .put("text"_L1, text)
        .put("priceInsurance"_L1, priceInsurance)
        .put("includedInRate"_L1, includedInRate)
        .object();
}

const ImportantInfo &ImportantInfo::sample()
{
    static const ImportantInfo info{u"Important title"_s, u"Important text"_s,
                                    u"Important category"_s};
    return info;
}

ImportantInfo ImportantInfo::fromJson(const json::Object &o)
{
    return {o.required<QString>("title"), o.required<QString>("text"),
            o.required<QString>("category")};
}

QJsonObject ImportantInfo::toJson() const
{
    return json::ObjectWriter()
        .put("title"_L1, title)
        .put("text"_L1, text)
        .put("category"_L1, category)
        .object();
}

} // namespace tarvo
