/*
 * Holds the traveller's choices for one car and derives the totals from them. Choosing a car
 * clears the earlier choices, update() fills in bundles, plans and extras from the costs, and the
 * option screens then change them. Changes go through private setters that store a value and
 * announce it, adding totalsChanged where a derived value depends on it. Selected bundle, selected
 * extras and costs are not stored but recomputed at each read. Edits to the working copy of the
 * extras reach the totals only once committed.
 */
#include "SelectionViewModel.h"

#include "models/booking/VariantLists.h"

#include "shell/ConfigViewModel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The first extra with `code` gets `quantity`, at least 0. The maximum is the steppers' to keep:
// their plus stops there, and a quantity the answer gave above it is taken down as it stands.
QList<Extra> withQuantity(QList<Extra> extras, const QString &code, qint64 quantity)
{
    // The list is a copy, so the caller's setter can still compare it with the held one. A
    // quantity of -1 is stored as 0, and a code that is not found returns the list unchanged.
    for (Extra &extra : extras) {
        if (extra.code == code) {
            extra.quantity = std::max<qint64>(quantity, 0);
            break;
        }
    }
    return extras;
}

// A cost in the currency of the base price, or in none without one.
Cost inBaseCurrency(double amount, const std::optional<RentalSummary> &summary)
{
    Cost cost;
    cost.amount = amount;
    if (summary && summary->basePrice) {
        cost.currency = summary->basePrice->cost.currency;
        cost.symbol = summary->basePrice->cost.symbol;
    }
    return cost;
}

} // namespace

QString SelectionViewModel::rawValue(Status status)
{
    switch (status) {
    case Status::Initial:
        break;
    }
    return u"INITIAL"_s;
}

std::optional<SelectionViewModel::Status>
SelectionViewModel::statusFromRawValue(const QString &rawValue)
{
    if (rawValue == "INITIAL"_L1)
        return Status::Initial;
    return std::nullopt;
}

SelectionViewModel::SelectionViewModel(QObject *parent)
    : QObject(parent)
{
}

void SelectionViewModel::setVehicle(std::optional<Vehicle> vehicle)
{
    // Clearing comes first, so the new car is never held together with the old car's choices.
    // Listeners to the signals sent while clearing still read the old car.
    clearChoices();
    m_vehicle = std::move(vehicle);
    Q_EMIT vehicleChanged();
    // Sent even if clearing changed nothing, because rentalCostsSummary carries the car and is
    // announced by this signal.
    Q_EMIT totalsChanged();
}

void SelectionViewModel::clearChoices()
{
    // Each setter stays silent when its value is already empty, so clearing a fresh selection
    // sends nothing. The loyalty programs are not cleared here; selectVehicle() sets them anew.
    setBundleCode(std::nullopt);
    setBundlePriceId(std::nullopt);
    setCostsId(std::nullopt);
    setVehicleId(std::nullopt);
    setBundles({});
    setExtras({});
    setInterimExtras({});
    setMileagePlans({});
    setRentalSummary(std::nullopt);
}

void SelectionViewModel::setLoyaltyPrograms(const Vehicle &vehicle,
                                            const std::optional<ConfigResponse> &config)
{
    // Both are emptied first, so a missing configuration or a search without a match leaves no
    // program of the previous car.
    m_partner.reset();
    m_supplier.reset();
    if (config) {
        if (!config->partnerLoyaltyPrograms.isEmpty())
            m_partner = config->partnerLoyaltyPrograms.constFirst();
        // Every name "contains" the empty text: without a vendor name nothing matches.
        const QString vendor = vehicle.vendorName.toLower();
        if (!vendor.isEmpty()) {
            for (const LoyaltyProgram &program : config->supplierLoyaltyPrograms) {
                // With the vendor "Acme", a program named "ACME Rewards" matches; the vendor's
                // name must lie within the program's, not the other way round. Programs without a
                // name are skipped.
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
    // Without a configuration holder both programs end up empty.
    setLoyaltyPrograms(vehicle, config ? config->configResponse() : std::nullopt);
}

QVariantList SelectionViewModel::bundleList() const
{
    return toVariantList(m_bundles);
}

QVariantList SelectionViewModel::mileagePlanList() const
{
    return toVariantList(m_mileagePlans);
}

std::optional<MileagePlan> SelectionViewModel::selectedMileagePlan() const
{
    for (const auto &plan : m_mileagePlans) {
        // Empty entries are passed over, and a plan without a selected flag counts as not
        // selected.
        if (plan && plan->selected.value_or(false))
            return plan;
    }
    return std::nullopt;
}

std::optional<ExtrasBundle> SelectionViewModel::selectedBundle() const
{
    if (!m_bundleCode)
        return std::nullopt;
    // The code may name a bundle that is not in the list; the result is then empty, just as
    // without a code.
    for (const ExtrasBundle &bundle : m_bundles) {
        if (bundle.code == *m_bundleCode)
            return bundle;
    }
    return std::nullopt;
}

QList<Extra> SelectionViewModel::selectedExtras() const
{
    QList<Extra> selected;
    for (const Extra &extra : extras()) {
        if (extra.quantity.value_or(0) > 0)
            selected.append(extra);
    }
    return selected;
}

QVariantList SelectionViewModel::selectedExtraList() const
{
    return toVariantList(selectedExtras());
}

Cost SelectionViewModel::extrasCost() const
{
    double amount = 0.0;
    // The quantity can be dereferenced because selectedExtras() keeps only extras whose quantity
    // is present and above 0.
    for (const Extra &extra : selectedExtras())
        amount += extra.extraPrice.cost.amount * double(*extra.quantity);
    return inBaseCurrency(amount, m_rentalSummary);
}

std::optional<Cost> SelectionViewModel::rentalCost() const
{
    if (!m_rentalSummary || !m_rentalSummary->basePrice)
        return std::nullopt;
    // The amount comes from the total price, while the base price lends only its currency and
    // symbol.
    return inBaseCurrency(m_rentalSummary->totalPrice.cost.amount, m_rentalSummary);
}

std::optional<Cost> SelectionViewModel::totalCost() const
{
    const std::optional<Cost> rental = rentalCost();
    if (!rental)
        return std::nullopt;
    const std::optional<ExtrasBundle> bundle = selectedBundle();
    const double bundleAmount = bundle ? bundle->bundlePrice.cost.amount : 0.0;
    // No conversion takes place: the amounts are added as they stand. A bundle of 30, a rental of
    // 200 and two extras at 15 each give 260. Without a chosen bundle its part is 0.
    return inBaseCurrency((bundleAmount + rental->amount) + extrasCost().amount, m_rentalSummary);
}

bool SelectionViewModel::canIncrease(const Extra &extra)
{
    // A missing quantity or maximum counts as 0, so an extra without a maximum cannot go up.
    // Quantity 1 of 2 may rise; 2 of 2 may not.
    return extra.quantity.value_or(0) < extra.maxQuantity.value_or(0);
}

void SelectionViewModel::updateVehicleIds()
{
    // Without a car the identifiers stay as they are.
    if (!m_vehicle)
        return;
    setVehicleId(m_vehicle->id);
    const std::optional<Price> first = m_vehicle->firstPrice();
    // A car without a first price clears the costs id, so none is left over from an earlier price.
    setCostsId(first ? first->reference : std::nullopt);
}

void SelectionViewModel::applyBundles(const std::optional<CostsSummary> &summary)
{
    if (!summary) {
        setBundles({});
        setBundlePriceId(std::nullopt);
        setBundleCode(std::nullopt);
        setRentalSummary(std::nullopt);
        return;
    }
    // The first bundle included in the rate becomes the default. If there is none, code and price
    // id are both emptied, so an earlier choice does not survive new costs.
    const auto included = std::find_if(summary->bundles.cbegin(), summary->bundles.cend(),
                                       [](const ExtrasBundle &b) { return b.isIncludedInRate(); });
    const bool hasDefault = included != summary->bundles.cend();
    setBundles(summary->bundles);
    setBundlePriceId(hasDefault ? included->rateReference() : std::nullopt);
    setBundleCode(hasDefault ? std::optional(included->code) : std::nullopt);
    // The setters announce one by one, so a listener to totalsChanged may run while the new
    // bundles are in place but this summary is not yet.
    setRentalSummary(summary->rentalSummary);
}

void SelectionViewModel::update(const std::optional<CostsSummary> &summary)
{
    updateVehicleIds();
    applyBundles(summary);
    // Without a summary, applyBundles() has already cleared the bundles and the rental summary;
    // plans and extras are left untouched.
    if (!summary)
        return;
    setMileagePlans(summary->mileagePlans);
    setExtras(summary->extras);
    // The working copy starts equal to the committed list, so opening the sheet shows the
    // committed quantities.
    setInterimExtras(summary->extras);
}

void SelectionViewModel::updateCosts(CostsViewModel *costs)
{
    update(costs ? costs->costs() : std::nullopt);
}

void SelectionViewModel::selectBundle(const ExtrasBundle &bundle)
{
    // The price id goes first: setting the code announces the totals, and by then both belong to
    // the same bundle.
    setBundlePriceId(bundle.rateReference());
    setBundleCode(bundle.code);
}

// A quantity change is announced even when no extra has the code or the quantity stays: the
// stepper that asked hears back either way.
void SelectionViewModel::setExtraQuantity(const QString &code, qint64 quantity)
{
    setExtras(withQuantity(extras(), code, quantity), Announce::Always);
    // Must follow the line above, since extras() now returns the changed list. Edits in the
    // working copy that were not yet added are lost here.
    setInterimExtras(extras(), Announce::Always);
}

void SelectionViewModel::setInterimExtraQuantity(const QString &code, qint64 quantity)
{
    setInterimExtras(withQuantity(interimExtras(), code, quantity), Announce::Always);
}

void SelectionViewModel::commitInterimExtras()
{
    // Both lists are equal afterwards. If nothing was edited, the setter sends no signal.
    setExtras(interimExtras());
}

void SelectionViewModel::discardInterimExtras()
{
    setInterimExtras(extras());
}

void SelectionViewModel::selectMileagePlan(const QString &code)
{
    // Works on a copy, so setMileagePlans() can see a difference and announce it.
    QList<std::optional<MileagePlan>> plans = m_mileagePlans;
    for (auto &plan : plans) {
        // Writes an explicit true or false to each plan. A code that matches none therefore leaves
        // no plan selected.
        if (plan)
            plan->selected = plan->code == code;
    }
    setMileagePlans(std::move(plans));
}

void SelectionViewModel::addSelectedMileagePlanToExtras()
{
    // Selecting a plan does not touch the extras; its price enters the totals only through the
    // extra appended here.
    const std::optional<MileagePlan> plan = selectedMileagePlan();
    if (!plan)
        return;
    QList<Extra> updated;
    for (const Extra &extra : extras()) {
        // An extra that does not say it is no mileage plan is taken for an earlier one.
        if (extra.isMileagePlan == false)
            updated.append(extra);
    }
    // Appended after the filter, so the new plan is not dropped with the earlier one. An extra
    // marked false followed by an old plan becomes that extra followed by the new plan.
    updated.append(Extra::fromMileagePlan(*plan));
    setExtras(updated);
    setInterimExtras(updated);
}

RentalCostsSummary SelectionViewModel::rentalCostsSummary() const
{
    RentalCostsSummary summary;
    summary.vehicle = m_vehicle;
    summary.rentalSummary = m_rentalSummary;
    // The car's own price is the base price, whereas the total below builds on the rental's total
    // price.
    if (m_rentalSummary && m_rentalSummary->basePrice)
        summary.vehiclePrice = m_rentalSummary->basePrice->cost;
    summary.selectedBundle = selectedBundle();
    summary.selectedExtras = selectedExtras();
    summary.currentTotalCost = totalCost();
    return summary;
}

void SelectionViewModel::setBundleCode(std::optional<QString> code)
{
    if (m_bundleCode == code)
        return;
    m_bundleCode = std::move(code);
    Q_EMIT bundleCodeChanged();
    // The selected bundle is looked up by this code, so the totals change with it. The three
    // identifiers below enter no derived value and announce only themselves.
    Q_EMIT totalsChanged();
}

void SelectionViewModel::setBundlePriceId(std::optional<QString> id)
{
    if (m_bundlePriceId == id)
        return;
    m_bundlePriceId = std::move(id);
    Q_EMIT bundlePriceIdChanged();
}

void SelectionViewModel::setCostsId(std::optional<QString> id)
{
    if (m_costsId == id)
        return;
    m_costsId = std::move(id);
    Q_EMIT costsIdChanged();
}

void SelectionViewModel::setVehicleId(std::optional<QString> id)
{
    if (m_vehicleId == id)
        return;
    m_vehicleId = std::move(id);
    Q_EMIT vehicleIdChanged();
}

void SelectionViewModel::setBundles(QList<ExtrasBundle> bundles)
{
    if (m_bundles == bundles)
        return;
    m_bundles = std::move(bundles);
    Q_EMIT bundlesChanged();
    Q_EMIT totalsChanged();
}

void SelectionViewModel::setExtras(const QList<Extra> &extras, Announce announce)
{
    // Always lets an equal list through, for a stepper that waits for an answer.
    if (m_extras.extras() == extras && announce == Announce::OnChange)
        return;
    m_extras.setExtras(extras);
    Q_EMIT extrasChanged();
    Q_EMIT totalsChanged();
}

void SelectionViewModel::setInterimExtras(const QList<Extra> &extras, Announce announce)
{
    if (m_interimExtras.extras() == extras && announce == Announce::OnChange)
        return;
    m_interimExtras.setExtras(extras);
    // No totalsChanged here, because the totals read only the committed list.
    Q_EMIT interimExtrasChanged();
}

void SelectionViewModel::setMileagePlans(QList<std::optional<MileagePlan>> plans)
{
    if (m_mileagePlans == plans)
        return;
    m_mileagePlans = std::move(plans);
    Q_EMIT mileagePlansChanged();
}

void SelectionViewModel::setRentalSummary(std::optional<RentalSummary> summary)
{
    if (m_rentalSummary == summary)
        return;
    m_rentalSummary = std::move(summary);
    Q_EMIT rentalSummaryChanged();
    // Besides the rental amount, the summary supplies the currency of every computed cost.
    Q_EMIT totalsChanged();
}

} // namespace tarvo
