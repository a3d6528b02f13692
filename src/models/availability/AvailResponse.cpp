#include "AvailResponse.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace tarvo {

SortOption SortOption::fromJson(const json::Object &o)
{
    SortOption s;
    s.name = o.required<QString>("name");
    s.sortIndex = o.required<qint64>("sortIndex");
    return s;
}

QJsonObject SortOption::toJson() const
{
    return json::ObjectWriter().put("name"_L1, name).put("sortIndex"_L1, sortIndex).object();
}

AvailSelectionResponse AvailSelectionResponse::fromJson(const json::Object &o)
{
    AvailSelectionResponse s;
    s.pickupLocation = o.required<QString>("pickupLocation");
    s.dropoffLocation = o.required<QString>("dropoffLocation");
    s.pickupDateTime = o.required<QString>("pickupDateTime");
    s.dropoffDateTime = o.required<QString>("dropoffDateTime");
    s.driverAge = o.required<qint64>("driverAge");
    s.days = o.required<qint64>("days");
    s.currencyCode = o.required<QString>("currencyCode");
    s.currencyImage = o.required<QString>("currencyImage");
    s.currencySymbol = o.required<QString>("currencySymbol");
    s.execTime = o.required<qint64>("execTime");
    s.referenceAvail = o.required<QString>("referenceAvail");
    s.totalVehicles = o.optional<qint64>("totalVehicles");
    return s;
}

Sorting Sorting::fromJson(const json::Object &o)
{
    Sorting s;
    s.indexes = o.required<QList<QString>>("indexes");
    s.name = o.required<QString>("name");
    return s;
}

QJsonObject Sorting::toJson() const
{
    return json::ObjectWriter()
        .put("indexes"_L1, QJsonArray::fromStringList(indexes))
        .put("name"_L1, name)
        .object();
}

AvailFilterOptions AvailFilterOptions::fromJson(const json::Object &o)
{
    AvailFilterOptions f;
    f.transmissionType = o.optional<Options>("transmissionType");
    f.fuelType = o.optional<Options>("fuelType");
    f.carCategory = o.optional<Options>("carCategory");
    f.mileage = o.optional<Options>("mileage");
    f.merchandisingFeatures = o.optional<Options>("merchandisingFeatures");
    return f;
}

QJsonObject AvailFilterOptions::toJson() const
{
    json::ObjectWriter writer;
    const auto put = [&writer](QLatin1StringView key, const std::optional<Options> &options) {
        if (!options)
            return;
        QJsonArray array;
        for (const std::optional<QString> &option : *options)
            array.append(option ? QJsonValue(*option) : QJsonValue(QJsonValue::Null));
        writer.put(key, array);
    };
    put("transmissionType"_L1, transmissionType);
    put("fuelType"_L1, fuelType);
    put("carCategory"_L1, carCategory);
    put("mileage"_L1, mileage);
    put("merchandisingFeatures"_L1, merchandisingFeatures);
    return writer.object();
}

AvailResponse AvailResponse::fromJson(const json::Object &o)
{
    AvailResponse r;
    r.selection = o.required<AvailSelectionResponse>("selection");
    r.vehicles = o.optional<QList<VehicleResponse>>("vehicles");
    r.sorting = o.optional<QList<Sorting>>("sorting");
    r.availFilterOptions = o.optional<AvailFilterOptions>("availFilterOptions");
    r.traceId = o.optional<QString>("traceId");
    return r;
}

} // namespace tarvo
