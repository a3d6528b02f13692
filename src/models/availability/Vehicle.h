/*
 * Holds one offered car as a value that C++ can copy and QML can read, with the parts that may be
 * missing kept as std::optional. QML does not see the optionals themselves: the READ accessors
 * swap a missing value for a default, and the has accessors, where there is one, tell the two
 * apart. An offer comes in through the constructor taking a VehicleResponse, a reservation through
 * fromJson(). Nested records such as Price and FuelPolicy come from VehicleResponse.h, which also
 * declares the check behind the image URLs.
 */
#pragma once

#include "AvailResponse.h"
#include "VehicleResponse.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// One offered car as the screens use it. Built from an offer it fills the missing texts and
// flags; decoded from JSON (the reservation answer) it keeps `isElectric`, `fuelType` and
// `onRequest` missing when they are.
struct Vehicle
{
    // Q_GADGET ends in a private section, so the public: below is needed even in a struct.
    // Properties declared with MEMBER can also be written from QML; those with READ alone cannot.
    Q_GADGET
    QML_VALUE_TYPE(vehicle)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString desc MEMBER desc)
    Q_PROPERTY(bool airConditionInd MEMBER airConditionInd)
    Q_PROPERTY(QString baggageQuantity MEMBER baggageQuantity)
    Q_PROPERTY(QString baggageSmallQuantity READ baggageSmallQuantityText)
    Q_PROPERTY(QString doorCount MEMBER doorCount)
    Q_PROPERTY(bool orSimilar MEMBER orSimilar)
    Q_PROPERTY(QString passengerQuantity MEMBER passengerQuantity)
    Q_PROPERTY(QString vehicleGroup MEMBER vehicleGroup)
    Q_PROPERTY(QString vehicleSize MEMBER vehicleSize)
    Q_PROPERTY(QUrl vendorImageUrl READ vendorImageUrl)
    Q_PROPERTY(QString vendorName MEMBER vendorName)
    Q_PROPERTY(QString vehCode MEMBER vehCode)
    Q_PROPERTY(QString transmissionType MEMBER transmissionType)
    Q_PROPERTY(bool isElectric READ isElectricValue)
    Q_PROPERTY(bool isManual MEMBER isManual)
    Q_PROPERTY(bool limitedMileage MEMBER limitedMileage)
    Q_PROPERTY(bool hasMileage READ hasMileage)
    Q_PROPERTY(QString mileage READ mileageText)
    Q_PROPERTY(QString fuelType READ fuelTypeText)
    Q_PROPERTY(bool onRequest READ onRequestValue)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl)
    Q_PROPERTY(QVariantList freeInclusions READ freeInclusionList)
    Q_PROPERTY(QVariantList merchandisingFeatures READ merchandisingFeatureList)
    Q_PROPERTY(bool hasPrice READ hasPrice)
    Q_PROPERTY(tarvo::Price firstPrice READ firstPriceValue)
    Q_PROPERTY(qint64 duration MEMBER duration)
    Q_PROPERTY(bool hasFuelPolicy READ hasFuelPolicy)
    Q_PROPERTY(tarvo::FuelPolicy fuelPolicy READ fuelPolicyValue)
    Q_PROPERTY(bool hasPickupLocation READ hasPickupLocation)
    Q_PROPERTY(tarvo::VehicleLocationSummary pickupLocation READ pickupLocationValue)
    Q_PROPERTY(bool hasDropoffLocation READ hasDropoffLocation)
    Q_PROPERTY(tarvo::VehicleLocationSummary dropoffLocation READ dropoffLocationValue)

public:
    // Spelled out because the constructor below would otherwise suppress it, and value_or-style
    // defaults and QML value types rely on an empty one.
    Vehicle() = default;
    // From an offer of the availability answer; cannot fail.
    explicit Vehicle(const VehicleResponse &response);

    // Plain here while the offer's id is std::optional: once a missing text has been filled in,
    // nothing in this struct shows that it was missing.
    QString id;
    QString name;
    QString desc;
    bool airConditionInd = false;
    QString baggageQuantity;
    std::optional<QString> baggageSmallQuantity;
    QString doorCount;
    bool orSimilar = false;
    QString passengerQuantity;
    QString vehicleGroup;
    QString vehicleSize;
    // The address as text. QML gets it only through vendorImageUrl(), so one that is not absolute
    // https shows up there as an empty URL.
    QString vendorImage;
    QString vendorName;
    QString vehCode;
    QString transmissionType;
    std::optional<bool> isElectric;
    bool isManual = false;
    bool limitedMileage = false;
    std::optional<QString> mileage;
    std::optional<QString> fuelType;
    std::optional<bool> onRequest;
    std::optional<QString> pictureURL;
    std::optional<QList<FreeInclusion>> freeInclusions;
    std::optional<QList<MerchandisingFeature>> merchandisingFeatures;
    // Optional although the offer's list is plain, so no price can mean two things: no list, or a
    // list that is empty. QML sees just the first entry.
    std::optional<QList<Price>> prices;
    // Has no Q_PROPERTY, so it can be used from C++ only.
    std::optional<QList<SortOption>> sortBy;
    qint64 duration = 0;
    std::optional<FuelPolicy> fuelPolicy;
    std::optional<VehicleLocationSummary> pickupLocation;
    std::optional<VehicleLocationSummary> dropoffLocation;

    QString baggageSmallQuantityText() const { return baggageSmallQuantity.value_or(QString()); }
    // False both for a stored false and for a missing value; code that must tell them apart has to
    // look at the member.
    bool isElectricValue() const { return isElectric.value_or(false); }
    // An empty text still counts as present; only std::nullopt gives false.
    bool hasMileage() const { return mileage.has_value(); }
    QString mileageText() const { return mileage.value_or(QString()); }
    QString fuelTypeText() const { return fuelType.value_or(QString()); }
    bool onRequestValue() const { return onRequest.value_or(false); }
    // Image addresses as loadable URLs: empty unless absolute https.
    QUrl vendorImageUrl() const { return imageUrl(vendorImage); }
    QUrl pictureUrl() const { return imageUrl(pictureURL); }
    // No has flag goes with the two lists, so a screen can go only by their length.
    QVariantList freeInclusionList() const;
    QVariantList merchandisingFeatureList() const;
    // The price that stands for the car: the first one, if there is any.
    std::optional<Price> firstPrice() const;
    // Asks firstPrice() instead of prices.has_value(), because a list that is there may still be
    // empty.
    bool hasPrice() const { return firstPrice().has_value(); }
    // Without a price this is a default Price, which looks like any other, so hasPrice() has to be
    // checked first.
    Price firstPriceValue() const { return firstPrice().value_or(Price()); }
    bool hasFuelPolicy() const { return fuelPolicy.has_value(); }
    FuelPolicy fuelPolicyValue() const { return fuelPolicy.value_or(FuelPolicy()); }
    bool hasPickupLocation() const { return pickupLocation.has_value(); }
    VehicleLocationSummary pickupLocationValue() const
    {
        return pickupLocation.value_or(VehicleLocationSummary());
    }
    bool hasDropoffLocation() const { return dropoffLocation.has_value(); }
    VehicleLocationSummary dropoffLocationValue() const
    {
        return dropoffLocation.value_or(VehicleLocationSummary());
    }

    // The shared placeholder car, built once.
    static const Vehicle &sample();

    static Vehicle fromJson(const json::Object &object);
    QJsonObject toJson() const;
};

} // namespace tarvo
