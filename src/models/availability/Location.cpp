#include "Location.h"

#include "shell/Localized.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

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

const KindEntry &entry(LocationTypes type)
{
    return kKinds[int(type)];
}

} // namespace

namespace locationTypes {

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
    return Localized::text(entry(type).titleKey, entry(type).titleDefault);
}

} // namespace locationTypes

AddressDetails AddressDetails::fromJson(const json::Object &o)
{
    AddressDetails d;
    d.city = o.optional<QString>("city");
    d.region = o.optional<QString>("region");
    d.country = o.required<QString>("country");
    d.countryCode = o.required<QString>("countryCode");
    d.district = o.optional<QString>("district");
    return d;
}

QJsonObject AddressDetails::toJson() const
{
    return json::ObjectWriter()
        .put("city"_L1, city)
        .put("region"_L1, region)
        .put("country"_L1, country)
        .put("countryCode"_L1, countryCode)
        .put("district"_L1, district)
        .object();
}

std::optional<LocationTypes> Location::kind() const
{
    return type ? locationTypes::fromRawValue(*type) : std::nullopt;
}

Location Location::fromJson(const json::Object &o)
{
    Location l;
    l.type = o.optional<QString>("type");
    l.id = o.optional<QString>("id");
    l.address = o.optional<QString>("address");
    l.name = o.optional<QString>("name");
    l.addressDetails = o.optional<AddressDetails>("addressDetails");
    l.addressLine1 = o.optional<QString>("addressLine1");
    l.addressLine2 = o.optional<QString>("addressLine2");
    l.latitude = o.optional<double>("latitude");
    l.longitude = o.optional<double>("longitude");
    l.iataCode = o.optional<QString>("iataCode");
    l.searchCode = o.optional<QString>("searchCode");
    return l;
}

QJsonObject Location::toJson() const
{
    return json::ObjectWriter()
        .put("type"_L1, type)
        .put("id"_L1, id)
        .put("address"_L1, address)
        .put("name"_L1, name)
        .put("addressDetails"_L1, addressDetails)
        .put("addressLine1"_L1, addressLine1)
        .put("addressLine2"_L1, addressLine2)
        .put("latitude"_L1, latitude)
        .put("longitude"_L1, longitude)
        .put("iataCode"_L1, iataCode)
        .put("searchCode"_L1, searchCode)
        .object();
}

VehicleLocationSummary VehicleLocationSummary::fromJson(const json::Object &o)
{
    VehicleLocationSummary l;
    l.type = o.optional<QString>("type");
    l.id = o.optional<QString>("id");
    l.address = o.optional<QString>("address");
    l.name = o.required<QString>("name");
    l.addressDetails = o.optional<AddressDetails>("addressDetails");
    l.addressLine1 = o.optional<QString>("addressLine1");
    l.addressLine2 = o.optional<QString>("addressLine2");
    l.latitude = o.optional<double>("latitude");
    l.longitude = o.optional<double>("longitude");
    l.iataCode = o.optional<QString>("iataCode");
    l.searchCode = o.optional<QString>("searchCode");
    l.phone = o.required<QString>("phone");
    return l;
}

QJsonObject VehicleLocationSummary::toJson() const
{
    return json::ObjectWriter()
        .put("type"_L1, type)
        .put("id"_L1, id)
        .put("address"_L1, address)
        .put("name"_L1, name)
        .put("addressDetails"_L1, addressDetails)
        .put("addressLine1"_L1, addressLine1)
        .put("addressLine2"_L1, addressLine2)
        .put("latitude"_L1, latitude)
        .put("longitude"_L1, longitude)
        .put("iataCode"_L1, iataCode)
        .put("searchCode"_L1, searchCode)
        .put("phone"_L1, phone)
        .object();
}

LocationResponse LocationResponse::fromJson(const json::Object &o)
{
    return {o.required<QList<Location>>("locations")};
}

QJsonObject LocationResponse::toJson() const
{
    return json::ObjectWriter().put("locations"_L1, locations).object();
}

} // namespace tarvo

namespace tarvo::json {

LocationTypes Decode<LocationTypes>::from(const Value &v)
{
    const QString raw = v.toString();
    if (const auto type = locationTypes::fromRawValue(raw))
        return *type;
    v.fail(DecodeError::Kind::Invalid, u"unknown location kind"_s);
}

} // namespace tarvo::json
