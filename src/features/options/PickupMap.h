#pragma once

#include "components/MapProjection.h"
#include "models/availability/Vehicle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// One pin of the pick-up map.
struct MapPin
{
    Q_GADGET
    QML_VALUE_TYPE(mapPin)
    Q_PROPERTY(QString pinId MEMBER pinId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)
    Q_PROPERTY(bool isPickup MEMBER isPickup)

public:
    QString pinId;
    QString name;
    double latitude = 0.0;
    double longitude = 0.0;
    bool isPickup = false;
    friend bool operator==(const MapPin &, const MapPin &) = default;
};

// Where a place stands, when it has both coordinates and they name a real place (not 0, 0).
std::optional<map::Coordinate> placeCoordinate(const std::optional<VehicleLocationSummary> &place);
// The pins of an offer's pick-up and drop-off, pick-up first. A location without both
// coordinates gets none: a pin at 0, 0 would stand in the ocean off Africa.
QList<MapPin> mapPinsFor(const Vehicle &vehicle);
// Where the map opens: on the pick-up, else on the drop-off; nowhere when neither has both
// coordinates (the map is then not shown at all).
std::optional<map::Coordinate> mapOpeningCentre(const Vehicle &vehicle);

// What the map sheet shows of a car: its pins and the place it opens on, with the span it
// opens with.
class PickupMapPlaces : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvo::Vehicle vehicle READ vehicle WRITE setVehicle NOTIFY vehicleChanged)
    Q_PROPERTY(QVariantList pins READ pinList NOTIFY vehicleChanged)
    Q_PROPERTY(bool hasCentre READ hasCentre NOTIFY vehicleChanged)
    Q_PROPERTY(double centreLatitude READ centreLatitude NOTIFY vehicleChanged)
    Q_PROPERTY(double centreLongitude READ centreLongitude NOTIFY vehicleChanged)
    Q_PROPERTY(double openingSpan READ openingSpan CONSTANT)

public:
    static constexpr double kOpeningSpan = 0.01;

    explicit PickupMapPlaces(QObject *parent = nullptr);

    Vehicle vehicle() const { return m_vehicle; }
    void setVehicle(const Vehicle &vehicle);
    QVariantList pinList() const;
    bool hasCentre() const { return mapOpeningCentre(m_vehicle).has_value(); }
    double centreLatitude() const;
    double centreLongitude() const;
    double openingSpan() const { return kOpeningSpan; }

Q_SIGNALS:
    void vehicleChanged();

private:
    Vehicle m_vehicle;
};

} // namespace tarvo
