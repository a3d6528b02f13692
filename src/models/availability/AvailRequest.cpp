#include "AvailRequest.h"

#include "network/Json.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarvo {

QString AvailParamsRequest::dateTimeText(const QDateTime &date, const QString &time)
{
    const QDate day = date.toLocalTime().date();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return QString::fromLatin1(text) + u'T' + time + u":00.001Z"_s;
}

std::optional<AvailParamsRequest> AvailParamsRequest::fromCriteria(const SearchCriteria &criteria)
{
    const QString pickup = criteria.pickupLocation ? criteria.pickupLocation->code() : QString();
    if (pickup.isEmpty())
        return std::nullopt;
    QString dropoff = pickup;
    if (criteria.dropoffLocation
        && (criteria.dropoffLocation->iataCode || criteria.dropoffLocation->id))
        dropoff = criteria.dropoffLocation->code();
    return AvailParamsRequest{pickup,
                              dropoff,
                              dateTimeText(criteria.pickupDate, criteria.pickupTime),
                              dateTimeText(criteria.dropoffDate, criteria.dropoffTime),
                              criteria.driverAge,
                              criteria.currencyCode,
                              criteria.residency};
}

QJsonObject AvailParamsRequest::toJson() const
{
    return json::ObjectWriter()
        .put("pickupLocation"_L1, pickupLocation)
        .put("dropoffLocation"_L1, dropoffLocation)
        .put("pickupDateTime"_L1, pickupDateTime)
        .put("dropoffDateTime"_L1, dropoffDateTime)
        .put("driverAge"_L1, driverAge)
        .put("currencyCode"_L1, currencyCode)
        .put("residency"_L1, residency)
        .object();
}

QJsonObject AvailRequestBody::toJson() const
{
    return json::ObjectWriter().put("availParams"_L1, availParams).object();
}

} // namespace tarvo
