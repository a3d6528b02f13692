#pragma once

#include "Location.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tarvo {

// What the search form edits and a search starts from. The default rental starts tomorrow and
// lasts three days, both ends at 10:00; the days are calendar days in local time, so the
// wall-clock time of the instants survives a change of daylight-saving time.
struct SearchCriteria
{
    Q_GADGET
    QML_VALUE_TYPE(searchCriteria)
    Q_PROPERTY(bool hasPickupLocation READ hasPickupLocation)
    Q_PROPERTY(tarvo::Location pickupLocation READ pickupLocationValue)
    Q_PROPERTY(bool hasDropoffLocation READ hasDropoffLocation)
    Q_PROPERTY(tarvo::Location dropoffLocation READ dropoffLocationValue)
    Q_PROPERTY(QDateTime pickupDate MEMBER pickupDate)
    Q_PROPERTY(QString pickupTime MEMBER pickupTime)
    Q_PROPERTY(QDateTime dropoffDate MEMBER dropoffDate)
    Q_PROPERTY(QString dropoffTime MEMBER dropoffTime)
    Q_PROPERTY(qint64 driverAge MEMBER driverAge)
    Q_PROPERTY(QString residency MEMBER residency)
    Q_PROPERTY(QString currencyCode MEMBER currencyCode)
    Q_PROPERTY(QString countryCode MEMBER countryCode)

public:
    // The source of "now" for the defaults; tests replace it. Reset with an empty function.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

    SearchCriteria();

    std::optional<Location> pickupLocation;
    std::optional<Location> dropoffLocation;
    QDateTime pickupDate;
    QString pickupTime;
    QDateTime dropoffDate;
    QString dropoffTime;
    qint64 driverAge = 30;
    QString residency;
    QString currencyCode;
    QString countryCode;

    bool hasPickupLocation() const { return pickupLocation.has_value(); }
    Location pickupLocationValue() const { return pickupLocation.value_or(Location()); }
    bool hasDropoffLocation() const { return dropoffLocation.has_value(); }
    Location dropoffLocationValue() const { return dropoffLocation.value_or(Location()); }
};

} // namespace tarvo
