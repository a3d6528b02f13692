#pragma once

#include "models/availability/Location.h"

#include <QString>

#include <optional>

namespace tarvo::test {

// A rental desk for the map, located by whichever coordinates are given.
inline std::optional<VehicleLocationSummary>
mapPlace(const QString &id, std::optional<double> latitude, std::optional<double> longitude)
{
    VehicleLocationSummary value;
    value.id = id;
    value.name = QStringLiteral("Elm Rentals, Dublin Airport ") + id;
    value.latitude = latitude;
    value.longitude = longitude;
    return value;
}

} // namespace tarvo::test
