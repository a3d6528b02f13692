#include "VehicleResponse.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace tarvo {

QUrl imageUrl(const std::optional<QString> &address)
{
    if (!address || address->isEmpty())
        return {};
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme() != u"https"_s || url.host().isEmpty())
        return {};
    return url;
}

OriginalPrice OriginalPrice::fromJson(const json::Object &o)
{
    return {o.required<double>("amount"), o.required<QString>("currency"),
            o.required<QString>("symbol")};
}

QJsonObject OriginalPrice::toJson() const
{
    return json::ObjectWriter()
        .put("amount"_L1, amount)
        .put("currency"_L1, currency)
        .put("symbol"_L1, symbol)
        .object();
}

Discount Discount::fromJson(const json::Object &o)
{
    return {o.required<OriginalPrice>("originalPrice"), o.required<qint64>("percentageDiscount")};
}

QJsonObject Discount::toJson() const
{
    return json::ObjectWriter()
        .put("originalPrice"_L1, originalPrice)
        .put("percentageDiscount"_L1, percentageDiscount)
        .object();
}

Earn Earn::fromJson(const json::Object &o)
{
    return {o.required<double>("amount"), o.required<QString>("currency")};
}

QJsonObject Earn::toJson() const
{
    return json::ObjectWriter().put("amount"_L1, amount).put("currency"_L1, currency).object();
}

Price Price::fromJson(const json::Object &o)
{
    Price p;
    p.reference = o.optional<QString>("reference");
    p.cost = o.required<Cost>("cost");
    p.paymentModel = o.optional<QString>("paymentModel");
    p.discount = o.optional<Discount>("discount");
    p.creditCardRequiredBook = o.optional<bool>("creditCardRequiredBook");
    p.earn = o.optional<Earn>("earn");
    return p;
}

QJsonObject Price::toJson() const
{
    return json::ObjectWriter()
        .put("reference"_L1, reference)
        .put("cost"_L1, cost)
        .put("paymentModel"_L1, paymentModel)
        .put("discount"_L1, discount)
        .put("creditCardRequiredBook"_L1, creditCardRequiredBook)
        .put("earn"_L1, earn)
        .object();
}

const QList<Price> &Price::samples()
{
    static const QList<Price> list = [] {
        // Nothing reads the reference while the placeholder shows; it only has to be shaped
        // like a real one: base64 of a JSON object.
        const QJsonObject reference{
            {u"offer"_s, u"sample-0001"_s},
            {u"supplier"_s, u"SMPL"_s},
            {u"pickUp"_s, u"DUB"_s},
            {u"dropOff"_s, u"DUB"_s},
            {u"from"_s, u"2024-06-01T10:00:00.001Z"_s},
            {u"to"_s, u"2024-06-11T10:00:00.001Z"_s},
            {u"currency"_s, u"EUR"_s},
            {u"amount"_s, 374.92},
        };
        Price price;
        price.reference =
            QString::fromLatin1(QJsonDocument(reference).toJson(QJsonDocument::Compact).toBase64());
        price.cost.amount = 374.92;
        price.cost.currency = u"EUR"_s;
        price.cost.symbol = u"€"_s;
        price.cost.zero = false;
        price.paymentModel = u"postPy"_s;
        price.creditCardRequiredBook = false;
        price.earn = Earn{1500.0, u"points"_s};
        return QList<Price>{price};
    }();
    return list;
}

FreeInclusionText FreeInclusionText::fromJson(const json::Object &o)
{
    return {o.required<QString>("name"), o.optional<QString>("desc")};
}

QJsonObject FreeInclusionText::toJson() const
{
    return json::ObjectWriter().put("name"_L1, name).put("desc"_L1, desc).object();
}

FreeInclusion FreeInclusion::fromJson(const json::Object &o)
{
    FreeInclusion f;
    f.code = o.optional<QString>("code");
    f.text = o.required<FreeInclusionText>("text");
    return f;
}

QJsonObject FreeInclusion::toJson() const
{
    return json::ObjectWriter().put("code"_L1, code).put("text"_L1, text).object();
}

const QList<FreeInclusion> &FreeInclusion::samples()
{
    static const QList<FreeInclusion> list{
        {u"TF"_s, {u"Taxes and Fees"_s, u"No hidden charges at the desk"_s}},
        {u"7"_s, {u"Collision Damage Protection"_s, std::nullopt}},
        {u"200"_s, {u"Theft Protection"_s, std::nullopt}},
        // A long filler name, so placeholders show how a long inclusion wraps.
        {u"201"_s,
         {u"Lost damage damagedama gedamag edamag  edamagedamac gedamagedamagedamage "_s,
          std::nullopt}},
    };
    return list;
}

TextInfo TextInfo::fromJson(const json::Object &o)
{
    return {o.optional<QString>("name"), o.optional<QString>("desc")};
}

QJsonObject TextInfo::toJson() const
{
    return json::ObjectWriter().put("name"_L1, name).put("desc"_L1, desc).object();
}

FuelPolicy FuelPolicy::fromJson(const json::Object &o)
{
    FuelPolicy f;
    f.code = o.optional<QString>("code");
    f.text = o.optional<TextInfo>("text");
    return f;
}

QJsonObject FuelPolicy::toJson() const
{
    return json::ObjectWriter().put("code"_L1, code).put("text"_L1, text).object();
}

MerchandisingFeature MerchandisingFeature::fromJson(const json::Object &o)
{
    return {o.optional<TextInfo>("text")};
}

QJsonObject MerchandisingFeature::toJson() const
{
    return json::ObjectWriter().put("text"_L1, text).object();
}

std::optional<Price> VehicleResponse::firstPrice() const
{
    if (prices.isEmpty())
        return std::nullopt;
    return prices.first();
}

VehicleResponse VehicleResponse::fromJson(const json::Object &o)
{
    VehicleResponse v;
    v.id = o.optional<QString>("id");
    v.airConditionInd = o.optional<bool>("airConditionInd");
    v.baggageQuantity = o.optional<QString>("baggageQuantity");
    v.baggageSmallQuantity = o.optional<QString>("baggageSmallQuantity");
    v.doorCount = o.optional<QString>("doorCount");
    v.duration = o.required<qint64>("duration");
    v.freeInclusions = o.required<QList<FreeInclusion>>("freeInclusions");
    v.fuelPolicy = o.optional<FuelPolicy>("fuelPolicy");
    v.fuelType = o.optional<QString>("fuelType");
    v.isElectric = o.optional<bool>("isElectric");
    v.isManual = o.optional<bool>("isManual");
    v.limitedMileage = o.optional<bool>("limitedMileage");
    v.merchandisingFeatures = o.optional<QList<MerchandisingFeature>>("merchandisingFeatures");
    v.mileage = o.optional<QString>("mileage");
    v.name = o.required<QString>("name");
    v.onRequest = o.optional<bool>("onRequest");
    v.orSimilar = o.required<bool>("orSimilar");
    v.passengerQuantity = o.optional<QString>("passengerQuantity");
    v.pickupLocation = o.optional<VehicleLocationSummary>("pickupLocation");
    v.dropoffLocation = o.optional<VehicleLocationSummary>("dropoffLocation");
    v.pictureURL = o.optional<QString>("pictureURL");
    v.prices = o.required<QList<Price>>("prices");
    v.sortBy = o.optional<QList<SortOption>>("sortBy");
    v.transmissionType = o.optional<QString>("transmissionType");
    v.vehCode = o.optional<QString>("vehCode");
    v.vehicleGroup = o.optional<QString>("vehicleGroup");
    v.vehicleSize = o.optional<QString>("vehicleSize");
    v.vendorImage = o.optional<QString>("vendorImage");
    v.vendorName = o.optional<QString>("vendorName");
    return v;
}

} // namespace tarvo
