/*
 * Decides which places of a car can stand on a map and where that map opens. The pins and the
 * opening centre both pass through placeCoordinate(), so a place refused there yields neither.
 * PickupMapPlaces holds the car and computes everything afresh from it at each read, with one
 * signal covering all that depends on it.
 */
#include "PickupMap.h"

#include "models/booking/VariantLists.h"

#include <cmath>

namespace tarvo {

std::optional<map::Coordinate> placeCoordinate(const std::optional<VehicleLocationSummary> &place)
{
    if (!place || !place->latitude || !place->longitude)
        return std::nullopt;
    const double latitude = *place->latitude;
    const double longitude = *place->longitude;
    // The finite check is needed besides the ranges, since NaN compares false with any limit and
    // would pass them. The limits themselves, 90 and 180, are accepted.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90.0
        || std::abs(longitude) > 180.0)
        return std::nullopt;
    // Exactly 0, 0 is what a missing place looks like once defaulted, not a rental desk.
    if (latitude == 0.0 && longitude == 0.0)
        return std::nullopt;
    return map::Coordinate{latitude, longitude};
}

QList<MapPin> mapPinsFor(const Vehicle &vehicle)
{
    QList<MapPin> pins;
    // Looping over pointers keeps the pick-up first and lets the address comparison below tell
    // which place a pin stands for.
    for (const auto *place : {&vehicle.pickupLocation, &vehicle.dropoffLocation}) {
        const std::optional<map::Coordinate> at = placeCoordinate(*place);
        if (!at)
            continue;
        pins.append({(*place)->idText(), (*place)->name, at->latitude, at->longitude,
                     place == &vehicle.pickupLocation});
    }
    return pins;
}

std::optional<map::Coordinate> mapOpeningCentre(const Vehicle &vehicle)
{
    if (const auto pickup = placeCoordinate(vehicle.pickupLocation))
        return pickup;
    return placeCoordinate(vehicle.dropoffLocation);
}

PickupMapPlaces::PickupMapPlaces(QObject *parent)
    : QObject(parent)
{
}

void PickupMapPlaces::setVehicle(const Vehicle &vehicle)
{
    m_vehicle = vehicle;
    Q_EMIT vehicleChanged();
}

QVariantList PickupMapPlaces::pinList() const
{
    return toVariantList(mapPinsFor(m_vehicle));
}

double PickupMapPlaces::centreLatitude() const
{
    // Without a centre this falls back to a default coordinate, so hasCentre has to be read first.
    return mapOpeningCentre(m_vehicle).value_or(map::Coordinate()).latitude;
}

double PickupMapPlaces::centreLongitude() const
{
    return mapOpeningCentre(m_vehicle).value_or(map::Coordinate()).longitude;
}

} // namespace tarvo
