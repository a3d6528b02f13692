/*
 * Reads the selection and the search and composes what the checkout shows of them: the cost
 * breakdown, the pay-later label, the total, and a text key that identifies the chosen car.
 * Nothing is cached here, so each call reflects the view models as they are at that moment. The
 * methods QML calls accept a null view model and answer with an empty or zero value.
 */
#include "CheckoutDisplay.h"

#include "components/PriceFormatter.h"
#include "shell/Localized.h"

#include <QQmlEngine>

namespace tarvo {

RentalCostsSummary checkoutCostsSummary(const SelectionViewModel &selection)
{
    RentalCostsSummary summary;
    summary.vehicle = selection.vehicle();
    summary.rentalSummary = selection.rentalSummary();
    // A rental summary may come without a base price; vehiclePrice then keeps its default.
    if (selection.rentalSummary() && selection.rentalSummary()->basePrice)
        summary.vehiclePrice = selection.rentalSummary()->basePrice->cost;
    summary.selectedBundle = selection.selectedBundle();
    summary.selectedExtras = selection.selectedExtras();
    return summary;
}

CheckoutDisplay *CheckoutDisplay::create(QQmlEngine *, QJSEngine *)
{
    auto *display = new CheckoutDisplay;
    // The object holds no state, so each engine gets its own and deletes it.
    QQmlEngine::setObjectOwnership(display, QQmlEngine::JavaScriptOwnership);
    return display;
}

RentalCostsSummary CheckoutDisplay::rentalCostsSummary(SelectionViewModel *selection) const
{
    return selection ? checkoutCostsSummary(*selection) : RentalCostsSummary();
}

QString CheckoutDisplay::payLaterLabel(SelectionViewModel *selection) const
{
    const qint64 days = selection && selection->vehicle() ? selection->vehicle()->duration : 0;
    return Localized::instance()->checkoutPageTotalPriceLabelPostpay(days);
}

QString CheckoutDisplay::totalPriceText(SelectionViewModel *selection) const
{
    const std::optional<Cost> total = selection ? selection->totalCost() : std::nullopt;
    return total ? formattedPrice(total->symbol, total->amount) : QString();
}

QString CheckoutDisplay::carKey(const ResultsViewModel *results,
                                const SelectionViewModel *selection)
{
    // Checked before the dereferences below, so a key is built whole or not at all.
    if (!results || !selection || !results->searchCriteria() || !selection->vehicle())
        return {};
    const SearchCriteria &search = *results->searchCriteria();
    const Vehicle &car = *selection->vehicle();
    // Places by the service's identifier: a name may be spelt otherwise by the next search.
    const auto place = [](const std::optional<Location> &location) {
        if (!location)
            return QString();
        return location->id ? *location->id : location->nameText();
    };
    // The same rule for the car's own desks: id 57 named Airport gives 57, and without an id
    // Airport.
    const auto desk = [](const std::optional<VehicleLocationSummary> &location) {
        if (!location)
            return QString();
        return location->id ? *location->id : location->name;
    };
    // A fixed pattern, so the key does not change with the language; the times are added as parts
    // of their own.
    const QString day = QStringLiteral("yyyy-MM-dd");
    // The order is part of the key, and an empty part still takes its line: with no drop-off
    // place, the second line is blank and the pick-up day stays third.
    return QStringList{place(search.pickupLocation),
                       place(search.dropoffLocation),
                       search.pickupDate.date().toString(day),
                       search.pickupTime,
                       search.dropoffDate.date().toString(day),
                       search.dropoffTime,
                       car.vendorName,
                       car.vehCode,
                       desk(car.pickupLocation),
                       desk(car.dropoffLocation)}
        .join(u'\n');
}

} // namespace tarvo
