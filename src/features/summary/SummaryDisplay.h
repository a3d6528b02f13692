#pragma once

#include "SummaryRecords.h"

#include "models/availability/SearchCriteria.h"
#include "models/booking/CostsRecords.h"
#include "models/booking/CostsSummary.h"
#include "models/booking/Reservation.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The search card's dates line: each date as "dd/MM" in `zone` with `locale`'s digits, then its
// time as stored ("05/03 10:00 - 08/03 10:00"), through the host's table.
QString searchDatesLine(const SearchCriteria &criteria, const QLocale &locale = QLocale(),
                        const QTimeZone &zone = QTimeZone::systemTimeZone());

// The texts of the summary views that are composed at run time. QML reaches them as the
// singleton SummaryDisplay.
class SummaryDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static SummaryDisplay *create(QQmlEngine *, QJSEngine *);

    // The car row of the price breakdown: name, "or similar" and size, whatever `orSimilar`.
    static QString costsCarText(const Vehicle &vehicle);
    // The line total of an extra: quantity times unit price, two decimals ("€15.00").
    static QString extraLineTotal(const Extra &extra);
    // "2x " before an extra's name.
    static QString extraQuantityText(const Extra &extra);
    // The fuel policy's name, when the car has a policy text with a name (it may be empty).
    static std::optional<QString> fuelPolicyName(const Vehicle &vehicle);

    Q_INVOKABLE QString datesLine(const tarvo::SearchCriteria &criteria) const
    {
        return searchDatesLine(criteria);
    }
    Q_INVOKABLE QString carText(const tarvo::Vehicle &vehicle) const
    {
        return costsCarText(vehicle);
    }
    Q_INVOKABLE QString priceText(const tarvo::Cost &cost) const;
    Q_INVOKABLE QString lineTotal(const tarvo::Extra &extra) const { return extraLineTotal(extra); }
    Q_INVOKABLE QString quantityText(const tarvo::Extra &extra) const
    {
        return extraQuantityText(extra);
    }
    Q_INVOKABLE bool hasFuelPolicyName(const tarvo::Vehicle &vehicle) const
    {
        return fuelPolicyName(vehicle).has_value();
    }
    // The name as the host's table gives it under "%@"; without an entry, the name.
    Q_INVOKABLE QString fuelPolicyNameText(const tarvo::Vehicle &vehicle) const;

    // The records the summary views take, for the screens that own the data.
    Q_INVOKABLE tarvo::LocationSummary
    locationSummaryFromCosts(const tarvo::CostsSummary &costs) const;
    Q_INVOKABLE tarvo::LocationSummary
    locationSummaryFromReservation(const tarvo::ReservationResponse &reservation) const;
    Q_INVOKABLE tarvo::RentalCostsSummary
    rentalCostsSummaryFromReservation(const tarvo::ReservationResponse &reservation) const;

private:
    SummaryDisplay() = default;
};

} // namespace tarvo
