#pragma once

#include "models/availability/Location.h"
#include "models/availability/Vehicle.h"
#include "models/booking/Cost.h"
#include "models/booking/CostsResponse.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

struct CostsSummary;
struct ReservationResponse;

// What the price breakdown card shows of a booking; each screen fills it from its own state.
struct RentalCostsSummary
{
    Q_GADGET
    QML_VALUE_TYPE(rentalCostsSummary)
    Q_PROPERTY(bool hasVehicle READ hasVehicle)
    Q_PROPERTY(tarvo::Vehicle vehicle READ vehicleValue)
    Q_PROPERTY(QVariantList fees READ feeList)
    Q_PROPERTY(bool hasVehiclePrice READ hasVehiclePrice)
    Q_PROPERTY(tarvo::Cost vehiclePrice READ vehiclePriceValue)
    Q_PROPERTY(bool hasComparisonPrice READ hasComparisonPrice)
    Q_PROPERTY(tarvo::Cost comparisonPrice READ comparisonPriceValue)
    Q_PROPERTY(bool hasSelectedBundle READ hasSelectedBundle)
    Q_PROPERTY(tarvo::ExtrasBundle selectedBundle READ selectedBundleValue)
    Q_PROPERTY(QVariantList selectedExtras READ selectedExtraList)
    Q_PROPERTY(bool hasCurrentTotalCost READ hasCurrentTotalCost)
    Q_PROPERTY(tarvo::Cost currentTotalCost READ currentTotalCostValue)

public:
    std::optional<Vehicle> vehicle;
    std::optional<RentalSummary> rentalSummary;
    std::optional<Cost> vehiclePrice;
    std::optional<ExtrasBundle> selectedBundle;
    QList<Extra> selectedExtras;
    std::optional<Cost> currentTotalCost;

    // The confirmation's card: the reservation's car, totals, first bundle, extras and total.
    static RentalCostsSummary fromReservation(const ReservationResponse &reservation);

    bool hasVehicle() const { return vehicle.has_value(); }
    Vehicle vehicleValue() const { return vehicle.value_or(Vehicle()); }
    // Every fee once, in the answer's order; none without totals or fees.
    QVariantList feeList() const;
    bool hasVehiclePrice() const { return vehiclePrice.has_value(); }
    Cost vehiclePriceValue() const { return vehiclePrice.value_or(Cost()); }
    // The price before the offer's discount, struck out above the price paid: only when the
    // car's offer names one in the currency of the price shown.
    std::optional<Cost> comparisonPrice() const;
    bool hasComparisonPrice() const { return comparisonPrice().has_value(); }
    Cost comparisonPriceValue() const { return comparisonPrice().value_or(Cost()); }
    bool hasSelectedBundle() const { return selectedBundle.has_value(); }
    ExtrasBundle selectedBundleValue() const { return selectedBundle.value_or(ExtrasBundle()); }
    QVariantList selectedExtraList() const;
    // The extras the card lists: all of them, or only those with a quantity above 0.
    Q_INVOKABLE QVariantList shownExtras(bool chosenOnly) const;
    bool hasCurrentTotalCost() const { return currentTotalCost.has_value(); }
    Cost currentTotalCostValue() const { return currentTotalCost.value_or(Cost()); }
};

// Where and when the rental starts and ends, as the pick-up and drop-off summary shows it.
struct LocationSummary
{
    Q_GADGET
    QML_VALUE_TYPE(locationSummary)
    Q_PROPERTY(tarvo::VehicleLocationSummary pickupLocation READ pickupLocationValue)
    Q_PROPERTY(tarvo::VehicleLocationSummary dropoffLocation READ dropoffLocationValue)
    Q_PROPERTY(QString pickupDateTime MEMBER pickupDateTime)
    Q_PROPERTY(QString dropoffDateTime MEMBER dropoffDateTime)

public:
    VehicleLocationSummary pickupLocation;
    VehicleLocationSummary dropoffLocation;
    QString pickupDateTime;  // display text, shown as it stands
    QString dropoffDateTime; // display text, shown as it stands

    VehicleLocationSummary pickupLocationValue() const { return pickupLocation; }
    VehicleLocationSummary dropoffLocationValue() const { return dropoffLocation; }

    // From the costs of the chosen offer, their date-times in display form, in the locale now.
    static LocationSummary fromCosts(const CostsSummary &costs);
    // From the reservation answer, its date-times as the answer gives them.
    static LocationSummary fromReservation(const ReservationResponse &reservation);
};

} // namespace tarvo
