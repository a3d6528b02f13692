#pragma once

#include "SearchCriteria.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tarvo {

// The seven parameters of an availability search. Every member is always written.
struct AvailParamsRequest
{
    QString pickupLocation;
    QString dropoffLocation;
    QString pickupDateTime;
    QString dropoffDateTime;
    qint64 driverAge = 0;
    QString currencyCode;
    QString residency;

    // The local calendar day of `date` as "yyyy-MM-dd", then "T", the time text as it is and
    // ":00.001Z". The wall-clock time is sent as chosen, never shifted to UTC, and the day is
    // written in Gregorian ASCII digits whatever the locale.
    static QString dateTimeText(const QDateTime &date, const QString &time);

    // The request for `criteria`; none without a pick-up code. The drop-off falls back to the
    // pick-up place.
    static std::optional<AvailParamsRequest> fromCriteria(const SearchCriteria &criteria);

    QJsonObject toJson() const;
};

// The body of "/avail": the parameters under the one key "availParams".
struct AvailRequestBody
{
    AvailParamsRequest availParams;

    QJsonObject toJson() const;
};

} // namespace tarvo
