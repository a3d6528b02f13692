/*
 * Builds vehicles from an availability offer or from JSON, and writes them back as JSON. The
 * constructor flattens many of the offer's optional values into plain defaults, while fromJson and
 * toJson share one field table with its own rules for what may be missing. Prices, locations and
 * some other values pass through unflattened, so their absence stays visible to accessors such as
 * firstPrice().
 */
#include "Vehicle.h"

#include "models/booking/VariantLists.h"
#include "network/ApiEnvironment.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The fields in the order they are read. The texts and flags the reservation answer may leave
// out read as empty and false; `isElectric`, `fuelType` and `onRequest` stay missing.
constexpr auto kVehicleFields = json::fields(
    json::tolerant("id", &Vehicle::id), json::required("name", &Vehicle::name),
    json::tolerant("desc", &Vehicle::desc),
    json::required("airConditionInd", &Vehicle::airConditionInd),
    json::required("baggageQuantity", &Vehicle::baggageQuantity),
    json::filled(json::optional("baggageSmallQuantity", &Vehicle::baggageSmallQuantity)),
    json::required("doorCount", &Vehicle::doorCount),
    json::required("orSimilar", &Vehicle::orSimilar),
    json::required("passengerQuantity", &Vehicle::passengerQuantity),
    json::tolerant("vehicleGroup", &Vehicle::vehicleGroup),
    json::required("vehicleSize", &Vehicle::vehicleSize),
    json::required("vendorImage", &Vehicle::vendorImage),
    json::required("vendorName", &Vehicle::vendorName),
    json::required("vehCode", &Vehicle::vehCode),
    json::required("transmissionType", &Vehicle::transmissionType),
    json::optional("isElectric", &Vehicle::isElectric),
    json::tolerant("isManual", &Vehicle::isManual),
    json::tolerant("limitedMileage", &Vehicle::limitedMileage),
    json::optional("mileage", &Vehicle::mileage), json::optional("fuelType", &Vehicle::fuelType),
    json::optional("onRequest", &Vehicle::onRequest),
    json::optional("pictureURL", &Vehicle::pictureURL),
    json::optional("freeInclusions", &Vehicle::freeInclusions),
    json::optional("merchandisingFeatures", &Vehicle::merchandisingFeatures),
    json::optional("prices", &Vehicle::prices), json::optional("sortBy", &Vehicle::sortBy),
    json::required("duration", &Vehicle::duration),
    json::optional("fuelPolicy", &Vehicle::fuelPolicy),
    json::optional("pickupLocation", &Vehicle::pickupLocation),
    json::optional("dropoffLocation", &Vehicle::dropoffLocation));

} // namespace

// Missing texts become empty and missing flags become false, after which they cannot be told from
// values the service really sent. An offer without `isElectric` thus gives a vehicle where it is
// false, whereas fromJson() leaves it missing. `mileage`, `pictureURL` and the lists are copied as
// they are. `desc` is not taken from the offer and keeps its default.
Vehicle::Vehicle(const VehicleResponse &r)
    : id(r.id.value_or(QString()))
    , name(r.name)
    , airConditionInd(r.airConditionInd.value_or(false))
    , baggageQuantity(r.baggageQuantity.value_or(QString()))
    , baggageSmallQuantity(r.baggageSmallQuantity.value_or(QString()))
    , doorCount(r.doorCount.value_or(QString()))
    , orSimilar(r.orSimilar)
    , passengerQuantity(r.passengerQuantity.value_or(QString()))
    , vehicleGroup(r.vehicleGroup.value_or(QString()))
    , vehicleSize(r.vehicleSize.value_or(QString()))
    , vendorImage(r.vendorImage.value_or(QString()))
    , vendorName(r.vendorName.value_or(QString()))
    , vehCode(r.vehCode.value_or(QString()))
    , transmissionType(r.transmissionType.value_or(QString()))
    , isElectric(r.isElectric.value_or(false))
    , isManual(r.isManual.value_or(false))
    , limitedMileage(r.limitedMileage.value_or(false))
    , mileage(r.mileage)
    , fuelType(r.fuelType.value_or(QString()))
    , onRequest(r.onRequest.value_or(false))
    , pictureURL(r.pictureURL)
    , freeInclusions(r.freeInclusions)
    , merchandisingFeatures(r.merchandisingFeatures)
    , prices(r.prices)
    , sortBy(r.sortBy)
    , duration(r.duration)
    , fuelPolicy(r.fuelPolicy)
    , pickupLocation(r.pickupLocation)
    , dropoffLocation(r.dropoffLocation)
{
}

// Converts the typed entries to QVariant values, the form in which QML can go through them. The
// list is made anew on each call.
QVariantList Vehicle::freeInclusionList() const
{
    return toVariantList(freeInclusions);
}

QVariantList Vehicle::merchandisingFeatureList() const
{
    return toVariantList(merchandisingFeatures);
}

// Missing and empty price lists both give no value; the emptiness check must come before first(),
// which requires an element. The result is the first price in list order, not the lowest, as
// nothing is sorted here.
std::optional<Price> Vehicle::firstPrice() const
{
    if (!prices || prices->isEmpty())
        return std::nullopt;
    return prices->first();
}

const Vehicle &Vehicle::sample()
{
    // Built on the first call and shared from then on. baseURL() is read only at that moment, so
    // the image addresses do not follow a later change of it. Callers that need a variation have
    // to change a copy.
    static const Vehicle vehicle = [] {
        const QString images = baseURL() + u"/images"_s;
        Vehicle v;
        v.id = u"1234"_s;
        v.name = u"Toyota RAV4 Plus"_s;
        v.desc = u"No hidden charges at the desk"_s;
        v.airConditionInd = true;
        v.baggageQuantity = u"2"_s;
        v.baggageSmallQuantity = u"2"_s;
        v.doorCount = u"5"_s;
        v.orSimilar = true;
        v.passengerQuantity = u"5"_s;
        v.vehicleGroup = u"SUV"_s;
        v.vehicleSize = u"medium car"_s;
        v.vendorImage = images + u"/suppliers/ZENO.svg"_s;
        v.vendorName = u"Zeno"_s;
        v.vehCode = u"DDMR"_s;
        v.transmissionType = u"Manual"_s;
        v.isElectric = false;
        v.isManual = true;
        v.limitedMileage = true;
        v.mileage = u"2450"_s;
        v.fuelType = u"Petrol"_s;
        v.pictureURL = images + u"/vehicles/suv.svg"_s;
        v.freeInclusions = FreeInclusion::samples();
        // Set to an empty list on purpose: present without entries is a different state from
        // missing. The same holds for `sortBy` below.
        v.merchandisingFeatures = QList<MerchandisingFeature>();
        v.prices = Price::samples();
        v.sortBy = QList<SortOption>();
        v.duration = 10;
        v.fuelPolicy = FuelPolicy{u"001"_s, TextInfo{u"Fuel Policy"_s, u"Desc full Policy"_s}};
        // `onRequest` and both locations have not been assigned, so code that shows the sample
        // must cope without them.
        return v;
    }();
    return vehicle;
}

// Stricter than the constructor for some fields: `doorCount` and `vendorName` must be present
// here, while an offer without them is accepted and yields empty texts.
Vehicle Vehicle::fromJson(const json::Object &o)
{
    return json::readFields<Vehicle>(o, kVehicleFields);
}

// Writes the flattened values, not the offer they came from: a vehicle built from an offer without
// `isElectric` holds false and no longer counts as lacking it.
QJsonObject Vehicle::toJson() const
{
    return json::writeFields(*this, kVehicleFields);
}

} // namespace tarvo
