#include "Vehicle.h"

#include "models/booking/VariantLists.h"
#include "network/ApiEnvironment.h"

using namespace Qt::StringLiterals;

namespace tarvo {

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

QVariantList Vehicle::freeInclusionList() const
{
    return toVariantList(freeInclusions);
}

QVariantList Vehicle::merchandisingFeatureList() const
{
    return toVariantList(merchandisingFeatures);
}

std::optional<Price> Vehicle::firstPrice() const
{
    if (!prices || prices->isEmpty())
        return std::nullopt;
    return prices->first();
}

const Vehicle &Vehicle::sample()
{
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
        v.merchandisingFeatures = QList<MerchandisingFeature>();
        v.prices = Price::samples();
        v.sortBy = QList<SortOption>();
        v.duration = 10;
        v.fuelPolicy = FuelPolicy{u"001"_s, TextInfo{u"Fuel Policy"_s, u"Desc full Policy"_s}};
        return v;
    }();
    return vehicle;
}

Vehicle Vehicle::fromJson(const json::Object &o)
{
    Vehicle v;
    v.id = o.value<QString>("id", QString());
    v.name = o.required<QString>("name");
    v.desc = o.value<QString>("desc", QString());
    v.airConditionInd = o.required<bool>("airConditionInd");
    v.baggageQuantity = o.required<QString>("baggageQuantity");
    v.baggageSmallQuantity = o.value<QString>("baggageSmallQuantity", QString());
    v.doorCount = o.required<QString>("doorCount");
    v.orSimilar = o.required<bool>("orSimilar");
    v.passengerQuantity = o.required<QString>("passengerQuantity");
    v.vehicleGroup = o.value<QString>("vehicleGroup", QString());
    v.vehicleSize = o.required<QString>("vehicleSize");
    v.vendorImage = o.required<QString>("vendorImage");
    v.vendorName = o.required<QString>("vendorName");
    v.vehCode = o.required<QString>("vehCode");
    v.transmissionType = o.required<QString>("transmissionType");
    v.isElectric = o.optional<bool>("isElectric");
    v.isManual = o.value<bool>("isManual", false);
    v.limitedMileage = o.value<bool>("limitedMileage", false);
    v.mileage = o.optional<QString>("mileage");
    v.fuelType = o.optional<QString>("fuelType");
    v.onRequest = o.optional<bool>("onRequest");
    v.pictureURL = o.optional<QString>("pictureURL");
    v.freeInclusions = o.optional<QList<FreeInclusion>>("freeInclusions");
    v.merchandisingFeatures = o.optional<QList<MerchandisingFeature>>("merchandisingFeatures");
    v.prices = o.optional<QList<Price>>("prices");
    v.sortBy = o.optional<QList<SortOption>>("sortBy");
    v.duration = o.required<qint64>("duration");
    v.fuelPolicy = o.optional<FuelPolicy>("fuelPolicy");
    v.pickupLocation = o.optional<VehicleLocationSummary>("pickupLocation");
    v.dropoffLocation = o.optional<VehicleLocationSummary>("dropoffLocation");
    return v;
}

QJsonObject Vehicle::toJson() const
{
    return json::ObjectWriter()
        .put("id"_L1, id)
        .put("name"_L1, name)
        .put("desc"_L1, desc)
        .put("airConditionInd"_L1, airConditionInd)
        .put("baggageQuantity"_L1, baggageQuantity)
        .put("baggageSmallQuantity"_L1, baggageSmallQuantity)
        .put("doorCount"_L1, doorCount)
        .put("orSimilar"_L1, orSimilar)
        .put("passengerQuantity"_L1, passengerQuantity)
        .put("vehicleGroup"_L1, vehicleGroup)
        .put("vehicleSize"_L1, vehicleSize)
        .put("vendorImage"_L1, vendorImage)
        .put("vendorName"_L1, vendorName)
        .put("vehCode"_L1, vehCode)
        .put("transmissionType"_L1, transmissionType)
        .put("isElectric"_L1, isElectric)
        .put("isManual"_L1, isManual)
        .put("limitedMileage"_L1, limitedMileage)
        .put("mileage"_L1, mileage)
        .put("fuelType"_L1, fuelType)
        .put("onRequest"_L1, onRequest)
        .put("pictureURL"_L1, pictureURL)
        .put("freeInclusions"_L1, freeInclusions)
        .put("merchandisingFeatures"_L1, merchandisingFeatures)
        .put("prices"_L1, prices)
        .put("sortBy"_L1, sortBy)
        .put("duration"_L1, duration)
        .put("fuelPolicy"_L1, fuelPolicy)
        .put("pickupLocation"_L1, pickupLocation)
        .put("dropoffLocation"_L1, dropoffLocation)
        .object();
}

} // namespace tarvo
