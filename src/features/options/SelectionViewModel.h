#pragma once

#include "ExtrasListModel.h"
#include "features/summary/CostsViewModel.h"
#include "features/summary/SummaryRecords.h"
#include "models/availability/Vehicle.h"
#include "models/booking/CostsSummary.h"
#include "shell/ConfigRecords.h"
#include "shell/ConfigViewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// What the traveller has chosen for the rental: the car, the loyalty programs that go with it
// (the host's partner program and the car supplier's own), the protection bundle, the extras
// with their quantities, the mileage plan and the costs they add up to. It calls no service:
// it is filled from the costs of the chosen car and changed by the option screens.
//
// Extras are kept twice: the committed list, which the totals and the booking use, and a
// working copy that the extras sheet edits until the traveller adds or discards it.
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

    Q_PROPERTY(QString bundleCode READ bundleCodeText NOTIFY bundleCodeChanged)
    Q_PROPERTY(bool hasBundleCode READ hasBundleCode NOTIFY bundleCodeChanged)
    Q_PROPERTY(QString bundlePriceId READ bundlePriceIdText NOTIFY bundlePriceIdChanged)
    Q_PROPERTY(bool hasBundlePriceId READ hasBundlePriceId NOTIFY bundlePriceIdChanged)
    Q_PROPERTY(QString costsId READ costsIdText NOTIFY costsIdChanged)
    Q_PROPERTY(QString vehicleId READ vehicleIdText NOTIFY vehicleIdChanged)
    Q_PROPERTY(Status status READ status CONSTANT)
    Q_PROPERTY(bool isSelected READ isSelected CONSTANT)
    Q_PROPERTY(QVariantList bundles READ bundleList NOTIFY bundlesChanged)
    Q_PROPERTY(tarvo::ExtrasListModel *extras READ extrasModel CONSTANT)
    Q_PROPERTY(tarvo::ExtrasListModel *interimExtras READ interimExtrasModel CONSTANT)
    Q_PROPERTY(QVariantList mileagePlans READ mileagePlanList NOTIFY mileagePlansChanged)
    Q_PROPERTY(bool hasSelectedMileagePlan READ hasSelectedMileagePlan NOTIFY mileagePlansChanged)
    Q_PROPERTY(tarvo::MileagePlan selectedMileagePlan READ selectedMileagePlanValue NOTIFY
                   mileagePlansChanged)
    Q_PROPERTY(bool hasRentalSummary READ hasRentalSummary NOTIFY rentalSummaryChanged)
    Q_PROPERTY(
        tarvo::RentalSummary rentalSummary READ rentalSummaryValue NOTIFY rentalSummaryChanged)

    // Derived from the bundles, the chosen bundle code, the committed extras and the summary.
    Q_PROPERTY(bool hasSelectedBundle READ hasSelectedBundle NOTIFY totalsChanged)
    Q_PROPERTY(tarvo::ExtrasBundle selectedBundle READ selectedBundleValue NOTIFY totalsChanged)
    Q_PROPERTY(QVariantList selectedExtras READ selectedExtraList NOTIFY totalsChanged)
    Q_PROPERTY(tarvo::Cost extrasCost READ extrasCost NOTIFY totalsChanged)
    Q_PROPERTY(bool hasTotalCost READ hasTotalCost NOTIFY totalsChanged)
    Q_PROPERTY(tarvo::Cost totalCost READ totalCostValue NOTIFY totalsChanged)
    Q_PROPERTY(
        tarvo::RentalCostsSummary rentalCostsSummary READ rentalCostsSummary NOTIFY totalsChanged)

public:
    // A selection's status; it never leaves `Initial` ("INITIAL").
    enum class Status { Initial };
    Q_ENUM(Status)
    static QString rawValue(Status status);
    static std::optional<Status> statusFromRawValue(const QString &rawValue);

    explicit SelectionViewModel(QObject *parent = nullptr);

    const std::optional<Vehicle> &vehicle() const { return m_vehicle; }
    // Choosing a car starts a new selection: nothing of the previous car's costs, bundle,
    // extras or mileage plan stays, so none of it can be booked with the new car.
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

    // Choosing a car: stores it (a new selection) and sets the programs that go with it.
    Q_INVOKABLE void selectVehicle(const tarvo::Vehicle &vehicle, tarvo::ConfigViewModel *config);

    const std::optional<QString> &bundleCode() const { return m_bundleCode; }
    const std::optional<QString> &bundlePriceId() const { return m_bundlePriceId; }
    const std::optional<QString> &costsId() const { return m_costsId; }
    const std::optional<QString> &vehicleId() const { return m_vehicleId; }
    QString bundleCodeText() const { return m_bundleCode.value_or(QString()); }
    bool hasBundleCode() const { return m_bundleCode.has_value(); }
    QString bundlePriceIdText() const { return m_bundlePriceId.value_or(QString()); }
    bool hasBundlePriceId() const { return m_bundlePriceId.has_value(); }
    QString costsIdText() const { return m_costsId.value_or(QString()); }
    QString vehicleIdText() const { return m_vehicleId.value_or(QString()); }
    Status status() const { return Status::Initial; }
    bool isSelected() const { return false; }

    const QList<ExtrasBundle> &bundles() const { return m_bundles; }
    QVariantList bundleList() const;
    const QList<Extra> &extras() const { return m_extras.extras(); }
    const QList<Extra> &interimExtras() const { return m_interimExtras.extras(); }
    ExtrasListModel *extrasModel() { return &m_extras; }
    ExtrasListModel *interimExtrasModel() { return &m_interimExtras; }
    const QList<std::optional<MileagePlan>> &mileagePlans() const { return m_mileagePlans; }
    // Empty entries come through as null.
    QVariantList mileagePlanList() const;
    const std::optional<RentalSummary> &rentalSummary() const { return m_rentalSummary; }
    bool hasRentalSummary() const { return m_rentalSummary.has_value(); }
    RentalSummary rentalSummaryValue() const { return m_rentalSummary.value_or(RentalSummary()); }

    // The first plan marked selected, if any.
    std::optional<MileagePlan> selectedMileagePlan() const;
    bool hasSelectedMileagePlan() const { return selectedMileagePlan().has_value(); }
    MileagePlan selectedMileagePlanValue() const
    {
        return selectedMileagePlan().value_or(MileagePlan());
    }

    // The first bundle whose code is the chosen code.
    std::optional<ExtrasBundle> selectedBundle() const;
    bool hasSelectedBundle() const { return selectedBundle().has_value(); }
    ExtrasBundle selectedBundleValue() const { return selectedBundle().value_or(ExtrasBundle()); }

    // The committed extras with a quantity above 0, in list order.
    QList<Extra> selectedExtras() const;
    QVariantList selectedExtraList() const;
    // Unit price times quantity of the selected extras, in the base price's currency (none
    // while the summary or its base price is missing).
    Cost extrasCost() const;
    // The rental's total price in the base price's currency; absent without a base price.
    std::optional<Cost> rentalCost() const;
    // Chosen bundle plus rental plus selected extras; absent without a base price.
    std::optional<Cost> totalCost() const;
    bool hasTotalCost() const { return totalCost().has_value(); }
    Cost totalCostValue() const { return totalCost().value_or(Cost()); }
    // The price breakdown of the choice as it stands: car, summary, bundle, extras and total.
    RentalCostsSummary rentalCostsSummary() const;

    // The quantity of `extra` may still go up by one.
    static bool canIncrease(const Extra &extra);

    // Copies the car's identifiers.
    void updateVehicleIds();
    // Takes the bundles and the rental summary of `summary`, choosing the bundle included in
    // the rate; without a summary clears them.
    void applyBundles(const std::optional<CostsSummary> &summary);
    // Replaces every choice with what the costs of the car say.
    void update(const std::optional<CostsSummary> &summary);
    // The same from the costs holder of the screens (its costs may still be missing).
    Q_INVOKABLE void updateCosts(tarvo::CostsViewModel *costs);

    Q_INVOKABLE void selectBundle(const tarvo::ExtrasBundle &bundle);
    // A quantity is stored as given, at least 0 (the steppers keep to the maximum); only the
    // first extra with `code` changes. The committed change also resets the working copy to the
    // committed list.
    Q_INVOKABLE void setExtraQuantity(const QString &code, qint64 quantity);
    Q_INVOKABLE void setInterimExtraQuantity(const QString &code, qint64 quantity);
    // The extras sheet's "Add" and "Cancel".
    Q_INVOKABLE void commitInterimExtras();
    Q_INVOKABLE void discardInterimExtras();
    // Marks the plans with `code` selected and every other plan not selected.
    Q_INVOKABLE void selectMileagePlan(const QString &code);
    // Puts the chosen plan, as an extra, at the end of the committed extras in place of any
    // earlier plan; the working copy follows, so the sheet's "Add" keeps the plan.
    Q_INVOKABLE void addSelectedMileagePlanToExtras();

Q_SIGNALS:
    void vehicleChanged();
    void loyaltyProgramsChanged();
    void bundleCodeChanged();
    void bundlePriceIdChanged();
    void costsIdChanged();
    void vehicleIdChanged();
    void bundlesChanged();
    void extrasChanged();
    void interimExtrasChanged();
    void mileagePlansChanged();
    void rentalSummaryChanged();
    void totalsChanged();

private:
    void setBundleCode(std::optional<QString> code);
    void setBundlePriceId(std::optional<QString> id);
    void setCostsId(std::optional<QString> id);
    void setVehicleId(std::optional<QString> id);
    void setBundles(QList<ExtrasBundle> bundles);
    // Whether assigning an equal list still notifies.
    enum class Announce { OnChange, Always };
    void setExtras(const QList<Extra> &extras, Announce announce = Announce::OnChange);
    void setInterimExtras(const QList<Extra> &extras, Announce announce = Announce::OnChange);
    void setMileagePlans(QList<std::optional<MileagePlan>> plans);
    void setRentalSummary(std::optional<RentalSummary> summary);
    void clearChoices();

    std::optional<Vehicle> m_vehicle;
    std::optional<LoyaltyProgram> m_partner;
    std::optional<LoyaltyProgram> m_supplier;
    std::optional<QString> m_bundleCode;
    std::optional<QString> m_bundlePriceId;
    std::optional<QString> m_costsId;
    std::optional<QString> m_vehicleId;
    QList<ExtrasBundle> m_bundles;
    ExtrasListModel m_extras;
    ExtrasListModel m_interimExtras;
    QList<std::optional<MileagePlan>> m_mileagePlans;
    std::optional<RentalSummary> m_rentalSummary;
};

} // namespace tarvo
