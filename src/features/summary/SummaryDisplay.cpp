#include "SummaryDisplay.h"

#include "components/PriceFormatter.h"
#include "models/booking/CostsSummary.h"
#include "models/booking/Reservation.h"
#include "shell/Localized.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace tarvo {

QString searchDatesLine(const SearchCriteria &criteria, const QLocale &locale,
                        const QTimeZone &zone)
{
    // Day and month in the traveller's zone: an instant late in the evening in one zone is
    // already the next day in another. The digits follow the locale; the times stay as stored.
    const auto date = [&](const QDateTime &when) {
        return locale.toString(when.toTimeZone(zone), u"dd/MM"_s);
    };
    return Localized::format(Localized::hostText(u"%@ %@ - %@ %@"_s),
                             {date(criteria.pickupDate), criteria.pickupTime,
                              date(criteria.dropoffDate), criteria.dropoffTime});
}

SummaryDisplay *SummaryDisplay::create(QQmlEngine *, QJSEngine *)
{
    return new SummaryDisplay;
}

QString SummaryDisplay::costsCarText(const Vehicle &vehicle)
{
    const QString label = Localized::text("vehicleSimilarLabel", "or similar");
    return Localized::format(Localized::hostText(u"%@ %@ %@"_s),
                             {vehicle.name, label, vehicle.vehicleSize});
}

QString SummaryDisplay::extraLineTotal(const Extra &extra)
{
    const Cost &unit = extra.extraPrice.cost;
    return twoDecimalPrice(unit.symbol, double(extra.quantityValue()) * unit.amount);
}

QString SummaryDisplay::extraQuantityText(const Extra &extra)
{
    return QString::number(extra.quantityValue()) + u"x "_s;
}

std::optional<QString> SummaryDisplay::fuelPolicyName(const Vehicle &vehicle)
{
    if (!vehicle.fuelPolicy || !vehicle.fuelPolicy->text)
        return std::nullopt;
    return vehicle.fuelPolicy->text->name;
}

QString SummaryDisplay::fuelPolicyNameText(const Vehicle &vehicle) const
{
    const auto name = fuelPolicyName(vehicle);
    if (!name)
        return {};
    return Localized::format(Localized::hostText(u"%@"_s), {*name});
}

QString SummaryDisplay::priceText(const Cost &cost) const
{
    return twoDecimalPrice(cost.symbol, cost.amount);
}

LocationSummary SummaryDisplay::locationSummaryFromCosts(const CostsSummary &costs) const
{
    // Its dates are in the locale's words, which no text of the kit's table carries.
    Localized::readsLanguage();
    return LocationSummary::fromCosts(costs);
}

LocationSummary
SummaryDisplay::locationSummaryFromReservation(const ReservationResponse &reservation) const
{
    return LocationSummary::fromReservation(reservation);
}

RentalCostsSummary
SummaryDisplay::rentalCostsSummaryFromReservation(const ReservationResponse &reservation) const
{
    return RentalCostsSummary::fromReservation(reservation);
}

} // namespace tarvo
