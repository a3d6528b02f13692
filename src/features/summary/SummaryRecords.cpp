/*
 * Turns booking answers into the records the summary views show. The two fromReservation()
 * builders copy what the answer holds, fromCosts() chooses between a freshly formatted and a
 * stored date text, and the remaining methods work out the lists and the price before discount
 * from the copied fields. Nothing is cached, so these follow the fields as they stand at each
 * call.
 */
#include "SummaryRecords.h"

#include "models/booking/CostsSummary.h"
#include "models/booking/Reservation.h"

namespace tarvo {

RentalCostsSummary RentalCostsSummary::fromReservation(const ReservationResponse &reservation)
{
    RentalCostsSummary summary;
    summary.vehicle = reservation.vehicle;
    summary.rentalSummary = reservation.rentalSummary;
    // Without a base price vehiclePrice stays unset, and comparisonPrice() then has nothing to
    // compare with.
    if (reservation.rentalSummary.basePrice)
        summary.vehiclePrice = reservation.rentalSummary.basePrice->cost;
    // first() needs a non-empty list, so a reservation without bundles leaves selectedBundle
    // unset.
    if (!reservation.bundles.isEmpty())
        summary.selectedBundle = reservation.bundles.first();
    summary.selectedExtras = reservation.extras.value_or(QList<Extra>());
    summary.currentTotalCost = reservation.rentalSummary.totalPrice.cost;
    return summary;
}

QVariantList RentalCostsSummary::feeList() const
{
    return rentalSummary ? rentalSummary->feeList() : QVariantList();
}

std::optional<Cost> RentalCostsSummary::comparisonPrice() const
{
    if (!vehicle || !vehiclePrice)
        return std::nullopt;
    const std::optional<Price> price = vehicle->firstPrice();
    if (!price || !price->discount)
        return std::nullopt;
    // With 100 EUR paid, an original price of 120 EUR is returned, while 100 EUR or 120 USD gives
    // nothing.
    const OriginalPrice &original = price->discount->originalPrice;
    // A price in another currency, or one not above the price paid, is no saving to show.
    if (original.currency != vehiclePrice->currency || !(original.amount > vehiclePrice->amount))
        return std::nullopt;
    Cost cost;
    cost.amount = original.amount;
    cost.currency = original.currency;
    cost.symbol = original.symbol;
    return cost;
}

QVariantList RentalCostsSummary::selectedExtraList() const
{
    return shownExtras(false);
}

QVariantList RentalCostsSummary::shownExtras(bool chosenOnly) const
{
    QVariantList list;
    for (const Extra &extra : selectedExtras) {
        if (!chosenOnly || extra.isChosen())
            list.append(QVariant::fromValue(extra));
    }
    return list;
}

LocationSummary LocationSummary::fromCosts(const CostsSummary &costs)
{
    // Made again from the answer's text where there is one: the weekday, month and day period
    // are those of the locale now.
    const auto shown = [](const QString &answered, const QString &display) {
        return answered.isEmpty() ? display : formatCostsDateTime(answered);
    };
    // Filled by position in the member order of LocationSummary. Pick-up and drop-off share their
    // types, so a swapped pair would still compile.
    return {costs.pickupLocation, costs.dropoffLocation,
            shown(costs.answeredPickupDateTime, costs.pickupDateTime),
            shown(costs.answeredDropoffDateTime, costs.dropoffDateTime)};
}

LocationSummary LocationSummary::fromReservation(const ReservationResponse &reservation)
{
    return {reservation.pickupLocation, reservation.dropoffLocation, reservation.pickupDateTime,
            reservation.dropoffDateTime};
}

} // namespace tarvo
