/*
 * Maps the availability answer between JSON and its records. One constant table per record pairs
 * each key with a member and marks it required or optional; fromJson() hands that table to
 * json::readFields and, where a record is also written, toJson() hands the same table to
 * json::writeFields. A key is thus changed in one place for both directions, and a new member is
 * neither read nor written until its table names it.
 */
#include "AvailResponse.h"

namespace tarvo {

namespace {

// Each record's fields in the order they are read.

constexpr auto kSortOptionFields = json::fields(
    json::required("name", &SortOption::name), json::required("sortIndex", &SortOption::sortIndex));

// Serves reading only. Of its twelve keys totalVehicles alone is optional, so code that uses the
// record must allow for an answer without a total.
constexpr auto kAvailSelectionResponseFields =
    json::fields(json::required("pickupLocation", &AvailSelectionResponse::pickupLocation),
                 json::required("dropoffLocation", &AvailSelectionResponse::dropoffLocation),
                 json::required("pickupDateTime", &AvailSelectionResponse::pickupDateTime),
                 json::required("dropoffDateTime", &AvailSelectionResponse::dropoffDateTime),
                 json::required("driverAge", &AvailSelectionResponse::driverAge),
                 json::required("days", &AvailSelectionResponse::days),
                 json::required("currencyCode", &AvailSelectionResponse::currencyCode),
                 json::required("currencyImage", &AvailSelectionResponse::currencyImage),
                 json::required("currencySymbol", &AvailSelectionResponse::currencySymbol),
                 json::required("execTime", &AvailSelectionResponse::execTime),
                 json::required("referenceAvail", &AvailSelectionResponse::referenceAvail),
                 json::optional("totalVehicles", &AvailSelectionResponse::totalVehicles));

constexpr auto kSortingFields = json::fields(json::required("indexes", &Sorting::indexes),
                                             json::required("name", &Sorting::name));

// Every group of filters is optional, so an answer may offer some of them and leave out the
// others.
constexpr auto kAvailFilterOptionsFields = json::fields(
    json::optional("transmissionType", &AvailFilterOptions::transmissionType),
    json::optional("fuelType", &AvailFilterOptions::fuelType),
    json::optional("carCategory", &AvailFilterOptions::carCategory),
    json::optional("mileage", &AvailFilterOptions::mileage),
    json::optional("merchandisingFeatures", &AvailFilterOptions::merchandisingFeatures));

// Only the selection is required: an answer may come without vehicles, sorting or filters, and
// code that uses the record must check for each of them first.
constexpr auto kAvailResponseFields =
    json::fields(json::required("selection", &AvailResponse::selection),
                 json::optional("vehicles", &AvailResponse::vehicles),
                 json::optional("sorting", &AvailResponse::sorting),
                 json::optional("availFilterOptions", &AvailResponse::availFilterOptions),
                 json::optional("traceId", &AvailResponse::traceId));

} // namespace

SortOption SortOption::fromJson(const json::Object &o)
{
    return json::readFields<SortOption>(o, kSortOptionFields);
}

QJsonObject SortOption::toJson() const
{
    return json::writeFields(*this, kSortOptionFields);
}

AvailSelectionResponse AvailSelectionResponse::fromJson(const json::Object &o)
{
    return json::readFields<AvailSelectionResponse>(o, kAvailSelectionResponseFields);
}

Sorting Sorting::fromJson(const json::Object &o)
{
    return json::readFields<Sorting>(o, kSortingFields);
}

QJsonObject Sorting::toJson() const
{
    return json::writeFields(*this, kSortingFields);
}

AvailFilterOptions AvailFilterOptions::fromJson(const json::Object &o)
{
    return json::readFields<AvailFilterOptions>(o, kAvailFilterOptionsFields);
}

QJsonObject AvailFilterOptions::toJson() const
{
    return json::writeFields(*this, kAvailFilterOptionsFields);
}

// The table used here names the top-level keys alone; traceId is read beside the selection, not
// from inside it.
AvailResponse AvailResponse::fromJson(const json::Object &o)
{
    return json::readFields<AvailResponse>(o, kAvailResponseFields);
}

} // namespace tarvo
