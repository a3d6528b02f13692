/*
 * Turns the JSON of an availability offer into typed records, and the smaller records back into
 * JSON. Each record has one constexpr table pairing JSON keys with member pointers, and its
 * fromJson() and toJson() only hand that table to json::readFields() and json::writeFields(). A
 * new field therefore needs a member in the header and an entry in the table, but no change to the
 * functions. Apart from the tables stand the image address check, the choice of an offer's first
 * price, and the sample lists for the placeholder car.
 */
#include "VehicleResponse.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace tarvo {

// Everything turned down comes back as an empty QUrl, so callers test isEmpty() and need no error
// path. A plain QString can be passed too: it becomes an optional that is set, which is why an
// empty text is tested apart from a missing one.
QUrl imageUrl(const std::optional<QString> &address)
{
    if (!address || address->isEmpty())
        return {};
    // StrictMode makes a malformed address invalid, for example one with a raw space in its path,
    // where the tolerant default would repair it and let it through.
    const QUrl url(*address, QUrl::StrictMode);
    // Each test stops something different. An address that starts with two slashes has a host but
    // no scheme, so it is relative; one with the https scheme and only a path gets past the scheme
    // test and is stopped by its empty host.
    if (!url.isValid() || url.isRelative() || url.scheme() != u"https"_s || url.host().isEmpty())
        return {};
    return url;
}

namespace {

// Each record's fields in the order they are read.

constexpr auto kOriginalPriceFields =
    json::fields(json::required("amount", &OriginalPrice::amount),
                 json::required("currency", &OriginalPrice::currency),
                 json::required("symbol", &OriginalPrice::symbol));

// The nested record is a single entry here; its own keys stand in kOriginalPriceFields.
constexpr auto kDiscountFields =
    json::fields(json::required("originalPrice", &Discount::originalPrice),
                 json::required("percentageDiscount", &Discount::percentageDiscount));

// Unlike OriginalPrice, this record carries no symbol, so a screen has only the currency text to
// show beside the amount.
constexpr auto kEarnFields = json::fields(json::required("amount", &Earn::amount),
                                          json::required("currency", &Earn::currency));

// Only the cost is required. The other entries point at std::optional members, and the accessors
// in Price supply defaults for them.
constexpr auto kPriceFields = json::fields(
    json::optional("reference", &Price::reference), json::required("cost", &Price::cost),
    json::optional("paymentModel", &Price::paymentModel),
    json::optional("discount", &Price::discount),
    json::optional("creditCardRequiredBook", &Price::creditCardRequiredBook),
    json::optional("earn", &Price::earn));

constexpr auto kFreeInclusionTextFields =
    json::fields(json::required("name", &FreeInclusionText::name),
                 json::optional("desc", &FreeInclusionText::desc));

constexpr auto kFreeInclusionFields = json::fields(json::optional("code", &FreeInclusion::code),
                                                   json::required("text", &FreeInclusion::text));

// Both texts are optional, which sets this record apart from FreeInclusionText, where the name is
// required.
constexpr auto kTextInfoFields =
    json::fields(json::optional("name", &TextInfo::name), json::optional("desc", &TextInfo::desc));

constexpr auto kFuelPolicyFields = json::fields(json::optional("code", &FuelPolicy::code),
                                                json::optional("text", &FuelPolicy::text));

constexpr auto kMerchandisingFeatureFields =
    json::fields(json::optional("text", &MerchandisingFeature::text));

// The required entries (duration, freeInclusions, name, orSimilar, prices) are exactly the members
// that are not std::optional in the struct. Keep the two in step: a plain member read as optional
// could not show that its key was missing.
constexpr auto kVehicleResponseFields =
    json::fields(json::optional("id", &VehicleResponse::id),
                 json::optional("airConditionInd", &VehicleResponse::airConditionInd),
                 json::optional("baggageQuantity", &VehicleResponse::baggageQuantity),
                 json::optional("baggageSmallQuantity", &VehicleResponse::baggageSmallQuantity),
                 json::optional("doorCount", &VehicleResponse::doorCount),
                 json::required("duration", &VehicleResponse::duration),
                 json::required("freeInclusions", &VehicleResponse::freeInclusions),
                 json::optional("fuelPolicy", &VehicleResponse::fuelPolicy),
                 json::optional("fuelType", &VehicleResponse::fuelType),
                 json::optional("isElectric", &VehicleResponse::isElectric),
                 json::optional("isManual", &VehicleResponse::isManual),
                 json::optional("limitedMileage", &VehicleResponse::limitedMileage),
                 json::optional("merchandisingFeatures", &VehicleResponse::merchandisingFeatures),
                 json::optional("mileage", &VehicleResponse::mileage),
                 json::required("name", &VehicleResponse::name),
                 json::optional("onRequest", &VehicleResponse::onRequest),
                 json::required("orSimilar", &VehicleResponse::orSimilar),
                 json::optional("passengerQuantity", &VehicleResponse::passengerQuantity),
                 json::optional("pickupLocation", &VehicleResponse::pickupLocation),
                 json::optional("dropoffLocation", &VehicleResponse::dropoffLocation),
                 json::optional("pictureURL", &VehicleResponse::pictureURL),
                 json::required("prices", &VehicleResponse::prices),
                 json::optional("sortBy", &VehicleResponse::sortBy),
                 json::optional("transmissionType", &VehicleResponse::transmissionType),
                 json::optional("vehCode", &VehicleResponse::vehCode),
                 json::optional("vehicleGroup", &VehicleResponse::vehicleGroup),
                 json::optional("vehicleSize", &VehicleResponse::vehicleSize),
                 json::optional("vendorImage", &VehicleResponse::vendorImage),
                 json::optional("vendorName", &VehicleResponse::vendorName));

} // namespace

// Reads with the same table that toJson() writes with, so a key changed there changes in both
// directions at once. The other records with both functions work the same way.
OriginalPrice OriginalPrice::fromJson(const json::Object &o)
{
    return json::readFields<OriginalPrice>(o, kOriginalPriceFields);
}

QJsonObject OriginalPrice::toJson() const
{
    return json::writeFields(*this, kOriginalPriceFields);
}

Discount Discount::fromJson(const json::Object &o)
{
    return json::readFields<Discount>(o, kDiscountFields);
}

QJsonObject Discount::toJson() const
{
    return json::writeFields(*this, kDiscountFields);
}

Earn Earn::fromJson(const json::Object &o)
{
    return json::readFields<Earn>(o, kEarnFields);
}

QJsonObject Earn::toJson() const
{
    return json::writeFields(*this, kEarnFields);
}

Price Price::fromJson(const json::Object &o)
{
    return json::readFields<Price>(o, kPriceFields);
}

QJsonObject Price::toJson() const
{
    return json::writeFields(*this, kPriceFields);
}

const QList<Price> &Price::samples()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe. The
    // list then lives until the program ends, so the returned reference stays valid for callers
    // during normal running.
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
        // Base64 is pure ASCII, so fromLatin1() loses nothing. QJsonObject keeps its keys sorted,
        // so the encoded text begins with amount and not with offer, whatever the order above.
        price.reference =
            QString::fromLatin1(QJsonDocument(reference).toJson(QJsonDocument::Compact).toBase64());
        // The same amount and currency as in the reference above, so the sample does not
        // contradict itself; change them together.
        price.cost.amount = 374.92;
        price.cost.currency = u"EUR"_s;
        price.cost.symbol = u"€"_s;
        price.cost.zero = false;
        price.paymentModel = u"postPy"_s;
        price.creditCardRequiredBook = false;
        // Filled by position, amount first and then currency. The discount stays unset, so
        // hasDiscount() is false for the sample.
        price.earn = Earn{1500.0, u"points"_s};
        return QList<Price>{price};
    }();
    return list;
}

FreeInclusionText FreeInclusionText::fromJson(const json::Object &o)
{
    return json::readFields<FreeInclusionText>(o, kFreeInclusionTextFields);
}

QJsonObject FreeInclusionText::toJson() const
{
    return json::writeFields(*this, kFreeInclusionTextFields);
}

FreeInclusion FreeInclusion::fromJson(const json::Object &o)
{
    return json::readFields<FreeInclusion>(o, kFreeInclusionFields);
}

QJsonObject FreeInclusion::toJson() const
{
    return json::writeFields(*this, kFreeInclusionFields);
}

const QList<FreeInclusion> &FreeInclusion::samples()
{
    // Filled by position: the code, then the name and description of the text. Only the first
    // entry has a description, so the placeholder covers both outcomes of hasDesc().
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
    return json::readFields<TextInfo>(o, kTextInfoFields);
}

QJsonObject TextInfo::toJson() const
{
    return json::writeFields(*this, kTextInfoFields);
}

FuelPolicy FuelPolicy::fromJson(const json::Object &o)
{
    return json::readFields<FuelPolicy>(o, kFuelPolicyFields);
}

QJsonObject FuelPolicy::toJson() const
{
    return json::writeFields(*this, kFuelPolicyFields);
}

MerchandisingFeature MerchandisingFeature::fromJson(const json::Object &o)
{
    return json::readFields<MerchandisingFeature>(o, kMerchandisingFeatureFields);
}

QJsonObject MerchandisingFeature::toJson() const
{
    return json::writeFields(*this, kMerchandisingFeatureFields);
}

std::optional<Price> VehicleResponse::firstPrice() const
{
    // Needed because first() must not be called on an empty list. An offer with no prices is thus
    // a normal case with no first price, not an error.
    if (prices.isEmpty())
        return std::nullopt;
    // Returns a copy, so changing the result leaves the offer as it was. The order of the list
    // decides: with prices of 80 and 60 in that order, this gives 80, not the cheaper one.
    return prices.first();
}

VehicleResponse VehicleResponse::fromJson(const json::Object &o)
{
    // The offer's table is used for reading only, as VehicleResponse has no toJson().
    return json::readFields<VehicleResponse>(o, kVehicleResponseFields);
}

} // namespace tarvo
