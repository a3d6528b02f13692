#include "SelectionViewModel.h"

#include "shell/ConfigViewModel.h"

namespace tarvo {

SelectionViewModel::SelectionViewModel(QObject *parent)
    : QObject(parent)
{
}

void SelectionViewModel::setVehicle(std::optional<Vehicle> vehicle)
{
    m_vehicle = std::move(vehicle);
    Q_EMIT vehicleChanged();
}

void SelectionViewModel::setLoyaltyPrograms(const Vehicle &vehicle,
                                            const std::optional<ConfigResponse> &config)
{
    m_partner.reset();
    m_supplier.reset();
    if (config) {
        if (!config->partnerLoyaltyPrograms.isEmpty())
            m_partner = config->partnerLoyaltyPrograms.constFirst();
        // Every name "contains" the empty text: without a vendor name nothing matches.
        const QString vendor = vehicle.vendorName.toLower();
        if (!vendor.isEmpty()) {
            for (const LoyaltyProgram &program : config->supplierLoyaltyPrograms) {
                if (program.name && program.name->toLower().contains(vendor)) {
                    m_supplier = program;
                    break;
                }
            }
        }
    }
    Q_EMIT loyaltyProgramsChanged();
}

void SelectionViewModel::selectVehicle(const Vehicle &vehicle, ConfigViewModel *config)
{
    setVehicle(vehicle);
    setLoyaltyPrograms(vehicle, config ? config->configResponse() : std::nullopt);
}

} // namespace tarvo
