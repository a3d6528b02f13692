#pragma once

#include "models/availability/Vehicle.h"
#include "shell/ConfigRecords.h"
#include "shell/ConfigViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// What the traveller has chosen for the rental: the car, and the loyalty programs that go
// with it (the host's partner program and the car supplier's own).
class SelectionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasVehicle READ hasVehicle NOTIFY vehicleChanged)
    Q_PROPERTY(tarvo::Vehicle vehicle READ vehicleValue NOTIFY vehicleChanged)
    Q_PROPERTY(
        bool hasPartnerLoyaltyProgram READ hasPartnerLoyaltyProgram NOTIFY loyaltyProgramsChanged)
    Q_PROPERTY(tarvo::LoyaltyProgram partnerLoyaltyProgram READ partnerLoyaltyProgramValue NOTIFY
                   loyaltyProgramsChanged)
    Q_PROPERTY(
        bool hasSupplierLoyaltyProgram READ hasSupplierLoyaltyProgram NOTIFY loyaltyProgramsChanged)
    Q_PROPERTY(tarvo::LoyaltyProgram supplierLoyaltyProgram READ supplierLoyaltyProgramValue NOTIFY
                   loyaltyProgramsChanged)

public:
    explicit SelectionViewModel(QObject *parent = nullptr);

    const std::optional<Vehicle> &vehicle() const { return m_vehicle; }
    void setVehicle(std::optional<Vehicle> vehicle);
    bool hasVehicle() const { return m_vehicle.has_value(); }
    Vehicle vehicleValue() const { return m_vehicle.value_or(Vehicle()); }

    const std::optional<LoyaltyProgram> &partnerLoyaltyProgram() const { return m_partner; }
    const std::optional<LoyaltyProgram> &supplierLoyaltyProgram() const { return m_supplier; }
    bool hasPartnerLoyaltyProgram() const { return m_partner.has_value(); }
    bool hasSupplierLoyaltyProgram() const { return m_supplier.has_value(); }
    LoyaltyProgram partnerLoyaltyProgramValue() const
    {
        return m_partner.value_or(LoyaltyProgram());
    }
    LoyaltyProgram supplierLoyaltyProgramValue() const
    {
        return m_supplier.value_or(LoyaltyProgram());
    }

    // The first partner program of the configuration, and the first supplier program whose
    // name holds the car's vendor name (letter case ignored). A car without a vendor name
    // matches no supplier program.
    void setLoyaltyPrograms(const Vehicle &vehicle, const std::optional<ConfigResponse> &config);

    // Choosing a car: stores it and sets the programs that go with it.
    Q_INVOKABLE void selectVehicle(const tarvo::Vehicle &vehicle, tarvo::ConfigViewModel *config);

Q_SIGNALS:
    void vehicleChanged();
    void loyaltyProgramsChanged();

private:
    std::optional<Vehicle> m_vehicle;
    std::optional<LoyaltyProgram> m_partner;
    std::optional<LoyaltyProgram> m_supplier;
};

} // namespace tarvo
