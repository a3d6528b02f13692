/*
 * Composes what the confirmation screen shows of a reservation: a car prepared for the map and the
 * driver's name.
 */
#include "ConfirmationDisplay.h"

#include "features/options/PickupMap.h"
#include "shell/Localized.h"

using namespace Qt::StringLiterals;

namespace tarvo {

ConfirmationDisplay *ConfirmationDisplay::create(QQmlEngine *, QJSEngine *)
{
    return new ConfirmationDisplay;
}

Vehicle confirmationMapVehicle(const ReservationResponse &reservation)
{
    Vehicle shown = reservation.vehicle;
    if (placeCoordinate(shown.pickupLocation))
        return shown;
    // Both places go, because mapOpeningCentre() would otherwise fall back to the drop-off. Only
    // the copy changes; the reservation keeps its places.
    shown.pickupLocation.reset();
    shown.dropoffLocation.reset();
    return shown;
}

QString leadDriverName(const ReservationResponse &reservation)
{
    return Localized::format(Localized::hostText(u"%@ %@"_s),
                             {reservation.driverFirstName(), reservation.driverLastName()});
}

} // namespace tarvo
