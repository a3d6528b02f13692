/*
 * Reads and writes the place records of the location search as JSON, and maps place kinds to raw
 * text and group headings. Each record has one constexpr field table that drives both its fromJson
 * and its toJson, so the two directions name the same fields. Kinds share the table kKinds, which
 * is indexed by enum value for texts and scanned row by row when parsing. A Location keeps its
 * kind as plain text and resolves it only in kind(), whereas decoding a LocationTypes directly
 * fails on unknown text.
 */
#include "Location.h"

#include "resources/KitTexts.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Literal views and plain pointers keep the table constexpr, so it needs no construction at
// start-up and can be used from other static initialisers.
struct KindEntry
{
    LocationTypes type;
    QLatin1StringView raw;
    const char *titleKey;
    const char *titleDefault;
};

// Terminals share the railway heading and countries the city heading.
constexpr KindEntry kKinds[] = {
    {LocationTypes::airport, "airport"_L1, "locationDropDownSubheadingAirport", "Airports"},
    {LocationTypes::city, "city"_L1, "locationDropDownSubheadingCity", "City Stations"},
    {LocationTypes::district, "district"_L1, "locationDropDownSubheadingDistrict", "Districts"},
    {LocationTypes::railway, "railway"_L1, "locationDropDownSubheadingRailway", "Railway Stations"},
    {LocationTypes::region, "region"_L1, "locationDropDownSubheadingRegion", "Regions"},
    {LocationTypes::terminal, "terminal"_L1, "locationDropDownSubheadingRailway",
     "Railway Stations"},
    {LocationTypes::country, "country"_L1, "locationDropDownSubheadingCity", "City Stations"},
};

// The enum value is the row number, so kKinds must keep the order of LocationTypes: airport is row
// 0, terminal row 5 and country row 6. A kind added to the enum needs its row at the same
// position, or the lookup reads the wrong row or runs past the end.
const KindEntry &entry(LocationTypes type)
{
    return kKinds[int(type)];
}

// Each record's fields in the order they are read.

constexpr auto kAddressDetailsFields =
    json::fields(json::optional("city", &AddressDetails::city),
                 json::optional("region", &AddressDetails::region),
                 json::required("country", &AddressDetails::country),
                 json::required("countryCode", &AddressDetails::countryCode),
                 json::optional("district", &AddressDetails::district));

// Every field is optional here, so a place that lacks some of them does not spoil the whole
// answer. Address details have their own table, which does insist on a country and its code.
constexpr auto kLocationFields = json::fields(
    json::optional("type", &Location::type), json::optional("id", &Location::id),
    json::optional("address", &Location::address), json::optional("name", &Location::name),
    json::optional("addressDetails", &Location::addressDetails),
    json::optional("addressLine1", &Location::addressLine1),
    json::optional("addressLine2", &Location::addressLine2),
    json::optional("latitude", &Location::latitude),
    json::optional("longitude", &Location::longitude),
    json::optional("iataCode", &Location::iataCode),
    json::optional("searchCode", &Location::searchCode));

// As a found place, but with a name and a phone number that must be there.
constexpr auto kVehicleLocationSummaryFields =
    json::fields(json::optional("type", &VehicleLocationSummary::type),
                 json::optional("id", &VehicleLocationSummary::id),
                 json::optional("address", &VehicleLocationSummary::address),
                 json::required("name", &VehicleLocationSummary::name),
                 json::optional("addressDetails", &VehicleLocationSummary::addressDetails),
                 json::optional("addressLine1", &VehicleLocationSummary::addressLine1),
                 json::optional("addressLine2", &VehicleLocationSummary::addressLine2),
                 json::optional("latitude", &VehicleLocationSummary::latitude),
                 json::optional("longitude", &VehicleLocationSummary::longitude),
                 json::optional("iataCode", &VehicleLocationSummary::iataCode),
                 json::optional("searchCode", &VehicleLocationSummary::searchCode),
                 json::required("phone", &VehicleLocationSummary::phone));

// The list is required, so an answer without it is not mistaken for a search that found nothing.
constexpr auto kLocationResponseFields =
    json::fields(json::required("locations", &LocationResponse::locations));

} // namespace

namespace locationTypes {

// Follows the row order of kKinds, which therefore fixes both the lookup by enum value and the
// order of the groups. The list is built on the first call and lives until the program ends, so
// callers may keep the reference.
const QList<LocationTypes> &allCases()
{
    static const QList<LocationTypes> cases = [] {
        QList<LocationTypes> list;
        for (const KindEntry &e : kKinds)
            list.append(e.type);
        return list;
    }();
    return cases;
}

QString rawValue(LocationTypes type)
{
    return entry(type).raw;
}

// The raw texts are unique, unlike the headings: "terminal" gives terminal, although its heading
// is the one for railway. A kind can therefore be recovered from its raw text but not from its
// title.
std::optional<LocationTypes> fromRawValue(QStringView raw)
{
    for (const KindEntry &e : kKinds) {
        if (raw == e.raw)
            return e.type;
    }
    return std::nullopt;
}

QString subheadingTitle(LocationTypes type)
{
    return KitTexts::text(entry(type).titleKey, entry(type).titleDefault);
}

} // namespace locationTypes

AddressDetails AddressDetails::fromJson(const json::Object &o)
{
    return json::readFields<AddressDetails>(o, kAddressDetailsFields);
}

QJsonObject AddressDetails::toJson() const
{
    return json::writeFields(*this, kAddressDetailsFields);
}

// A missing `type` and an unknown one both give no value; check `type` itself to tell them apart.
std::optional<LocationTypes> Location::kind() const
{
    return type ? locationTypes::fromRawValue(*type) : std::nullopt;
}

Location Location::fromJson(const json::Object &o)
{
    return json::readFields<Location>(o, kLocationFields);
}

QJsonObject Location::toJson() const
{
    return json::writeFields(*this, kLocationFields);
}

VehicleLocationSummary VehicleLocationSummary::fromJson(const json::Object &o)
{
    return json::readFields<VehicleLocationSummary>(o, kVehicleLocationSummaryFields);
}

QJsonObject VehicleLocationSummary::toJson() const
{
    return json::writeFields(*this, kVehicleLocationSummaryFields);
}

LocationResponse LocationResponse::fromJson(const json::Object &o)
{
    return json::readFields<LocationResponse>(o, kLocationResponseFields);
}

QJsonObject LocationResponse::toJson() const
{
    return json::writeFields(*this, kLocationResponseFields);
}

} // namespace tarvo

namespace tarvo::json {

LocationTypes Decode<LocationTypes>::from(const Value &v)
{
    const QString raw = v.toString();
    if (const auto type = locationTypes::fromRawValue(raw))
        return *type;
    // Relies on fail() not returning, as no value is returned after it.
    v.fail(DecodeError::Kind::Invalid, u"unknown location kind"_s);
}

} // namespace tarvo::json
