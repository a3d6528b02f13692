/*
 * Builds the JSON body of an availability search from the criteria. fromCriteria() settles the two
 * place codes and joins each date with its time through dateTimeText(); the toJson() methods then
 * write the members under the keys of the field tables. A search whose pick-up code is empty ends
 * before any request exists.
 */
#include "AvailRequest.h"

#include "network/Json.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The request bodies are only written.

constexpr auto kAvailParamsRequestFields =
    json::fields(json::required("pickupLocation", &AvailParamsRequest::pickupLocation),
                 json::required("dropoffLocation", &AvailParamsRequest::dropoffLocation),
                 json::required("pickupDateTime", &AvailParamsRequest::pickupDateTime),
                 json::required("dropoffDateTime", &AvailParamsRequest::dropoffDateTime),
                 json::required("driverAge", &AvailParamsRequest::driverAge),
                 json::required("currencyCode", &AvailParamsRequest::currencyCode),
                 json::required("residency", &AvailParamsRequest::residency));

constexpr auto kAvailRequestBodyFields =
    json::fields(json::required("availParams", &AvailRequestBody::availParams));

} // namespace

QString AvailParamsRequest::dateTimeText(const QDateTime &date, const QString &time)
{
    // The day is taken after the change to local time: 23:30 UTC on 4 March 2025 is 5 March in a
    // zone two hours ahead, and with the time 10:00 the text becomes 2025-03-05T10:00:00.001Z.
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
    // A drop-off place counts only with an IATA code or an id; otherwise the pick-up code set
    // above stays.
    if (criteria.dropoffLocation
        && (criteria.dropoffLocation->iataCode || criteria.dropoffLocation->id))
        dropoff = criteria.dropoffLocation->code();
    // The values must follow the declaration order: six of the seven members are strings, so a
    // swap would compile unnoticed.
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
    return json::writeFields(*this, kAvailParamsRequestFields);
}

QJsonObject AvailRequestBody::toJson() const
{
    return json::writeFields(*this, kAvailRequestBodyFields);
}

} // namespace tarvo
