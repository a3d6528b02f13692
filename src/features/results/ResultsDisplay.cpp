/*
 * Turns the fields of one car into the short texts shown for it, and reads the availability
 * reference from the results. Nothing is kept between calls: each text depends on the argument
 * passed in and, for the labels, on the current language. Door and seat counts go through
 * wholeNumber() first, so a count it rejects leaves the label empty rather than showing a wrong
 * number.
 */
#include "ResultsDisplay.h"

#include "ResultsViewModel.h"
#include "components/PriceFormatter.h"
#include "shell/Localized.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarvo {

ResultsDisplay *ResultsDisplay::create(QQmlEngine *, QJSEngine *)
{
    // The constructor is private, so QML has to come through this factory; the engine owns the
    // returned object and deletes it.
    return new ResultsDisplay;
}

std::optional<qint64> ResultsDisplay::wholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The current locale reads the text first, and the C locale only when that fails. Under a
    // German locale "1.234" is therefore 1234, not 1.
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Beyond ±2^62 the count is nonsense anyway, and the cast would be undefined.
    constexpr double limit = 4611686018427387904.0;
    // The parser accepts "inf" and "nan" as numbers, so ok alone does not rule them out.
    if (!ok || !std::isfinite(value) || std::fabs(value) >= limit)
        return std::nullopt;
    // Cuts towards zero: "4.9" gives 4 and "-3.7" gives -3.
    return qint64(std::trunc(value));
}

QString ResultsDisplay::doorsLabel(const Vehicle &vehicle)
{
    const auto doors = wholeNumber(vehicle.doorCount);
    return doors ? Localized::instance()->vehicleSpecLabelDoorCount(*doors) : QString();
}

QString ResultsDisplay::seatsLabel(const Vehicle &vehicle)
{
    const auto seats = wholeNumber(vehicle.passengerQuantity);
    return seats ? Localized::instance()->vehicleSpecLabelPassenger(*seats) : QString();
}

QString ResultsDisplay::transmissionLabel(const Vehicle &vehicle)
{
    return vehicle.isManual ? Localized::text("vehicleSpecLabelTranmissionManual", "Manual")
                            : Localized::text("vehicleSpecLabelTranmissionAutomatic", "Automatic");
}

bool ResultsDisplay::hasFuelType(const Vehicle &vehicle)
{
    return vehicle.fuelType.has_value();
}

QString ResultsDisplay::orSimilarLine(const Vehicle &vehicle)
{
    if (!vehicle.orSimilar)
        return {};
    const QString label = Localized::text("vehicleSimilarLabel", "or similar");
    return Localized::format(Localized::hostText(u"%@ %@"_s), {label, vehicle.vehicleSize});
}

QString ResultsDisplay::priceText(const Vehicle &vehicle)
{
    const auto price = vehicle.firstPrice();
    if (!price)
        return twoDecimalPrice(QString(), 0);
    // An amount that is no number has no price to show; "inf" or "0.00" would read as one.
    if (!std::isfinite(price->cost.amount))
        return {};
    return twoDecimalPrice(price->cost.symbol, price->cost.amount);
}

QString ResultsDisplay::costId(const Vehicle &vehicle)
{
    const auto price = vehicle.firstPrice();
    return price ? price->reference.value_or(QString()) : QString();
}

QString ResultsDisplay::referenceAvail(const ResultsViewModel *results)
{
    if (!results || !results->availResponse())
        return {};
    return results->availResponse()->selection.referenceAvail;
}

} // namespace tarvo
