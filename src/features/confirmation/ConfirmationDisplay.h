#pragma once

#include "models/availability/Vehicle.h"
#include "models/booking/Reservation.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The booked car as the confirmation's map shows it: on the pick-up carried in the car's own
// record. Without coordinates there it has no place at all, so the map says so rather than
// opening at 0, 0, on the drop-off or on another record's pick-up.
Vehicle confirmationMapVehicle(const ReservationResponse &reservation);

// The lead driver's first and last name joined by one space, through the host's table; one
// space when the answer lists no driver.
QString leadDriverName(const ReservationResponse &reservation);

// What the confirmation composes from the reservation. QML reaches it as the singleton
// ConfirmationDisplay.
class ConfirmationDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What the screen shows while the checkout holds no reservation.
    Q_PROPERTY(tarvo::ReservationResponse noReservation READ noReservation CONSTANT)

public:
    static ConfirmationDisplay *create(QQmlEngine *, QJSEngine *);

    ReservationResponse noReservation() const { return {}; }
    Q_INVOKABLE tarvo::Vehicle mapVehicle(const tarvo::ReservationResponse &reservation) const
    {
        return confirmationMapVehicle(reservation);
    }
    Q_INVOKABLE QString driverName(const tarvo::ReservationResponse &reservation) const
    {
        return leadDriverName(reservation);
    }

private:
    ConfirmationDisplay() = default;
};

} // namespace tarvo
