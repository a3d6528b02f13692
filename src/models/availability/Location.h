#pragma once

#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

struct AddressDetails
{
    Q_GADGET
    Q_PROPERTY(QString city READ cityText)
    Q_PROPERTY(QString region READ regionText)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    Q_PROPERTY(QString district READ districtText)

public:
    std::optional<QString> city;
    std::optional<QString> region;
    QString country;
    QString countryCode;
    std::optional<QString> district;

    QString cityText() const { return city.value_or(QString()); }
    QString regionText() const { return region.value_or(QString()); }
    QString districtText() const { return district.value_or(QString()); }

    static AddressDetails fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const AddressDetails &, const AddressDetails &) = default;
};

// The kinds of places the location search groups its results by. A place carries its kind as
// free text (`Location::type`), so a kind outside these never fails a location.
enum class LocationTypes { airport, city, district, railway, region, terminal, country };

namespace locationTypes {
// The seven kinds in the order the location list shows its groups.
const QList<LocationTypes> &allCases();
QString rawValue(LocationTypes type);
// Case-sensitive; no kind for any other text.
std::optional<LocationTypes> fromRawValue(QStringView raw);
// The localised heading of the kind's group, looked up anew on every call.
QString subheadingTitle(LocationTypes type);
} // namespace locationTypes

// A place the location search found.
struct Location
{
    Q_GADGET
    QML_VALUE_TYPE(location)
    Q_PROPERTY(QString type READ typeText)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString address READ addressText)
    Q_PROPERTY(QString name READ nameText)
    // A name that is there, if empty.
    Q_PROPERTY(bool hasName READ hasName)
    Q_PROPERTY(bool hasAddressDetails READ hasAddressDetails)
    Q_PROPERTY(tarvo::AddressDetails addressDetails READ addressDetailsValue)
    Q_PROPERTY(QString addressLine1 READ addressLine1Text)
    Q_PROPERTY(QString addressLine2 READ addressLine2Text)
    Q_PROPERTY(bool hasCoordinates READ hasCoordinates)
    Q_PROPERTY(double latitude READ latitudeValue)
    Q_PROPERTY(double longitude READ longitudeValue)
    Q_PROPERTY(QString iataCode READ iataCodeText)
    Q_PROPERTY(QString searchCode READ searchCodeText)
    // The code a search sends for this place: the IATA code if present, else the identifier.
    Q_PROPERTY(QString code READ code)

public:
    std::optional<QString> type;
    std::optional<QString> id;
    std::optional<QString> address;
    std::optional<QString> name;
    std::optional<AddressDetails> addressDetails;
    std::optional<QString> addressLine1;
    std::optional<QString> addressLine2;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> iataCode;
    std::optional<QString> searchCode;

    QString typeText() const { return type.value_or(QString()); }
    QString idText() const { return id.value_or(QString()); }
    QString addressText() const { return address.value_or(QString()); }
    QString nameText() const { return name.value_or(QString()); }
    bool hasName() const { return name.has_value(); }
    bool hasAddressDetails() const { return addressDetails.has_value(); }
    AddressDetails addressDetailsValue() const { return addressDetails.value_or(AddressDetails()); }
    QString addressLine1Text() const { return addressLine1.value_or(QString()); }
    QString addressLine2Text() const { return addressLine2.value_or(QString()); }
    bool hasCoordinates() const { return latitude && longitude; }
    double latitudeValue() const { return latitude.value_or(0.0); }
    double longitudeValue() const { return longitude.value_or(0.0); }
    QString iataCodeText() const { return iataCode.value_or(QString()); }
    QString searchCodeText() const { return searchCode.value_or(QString()); }
    // An empty IATA code is still the code (it is sent as it is).
    QString code() const { return iataCode ? *iataCode : id.value_or(QString()); }
    // The kind named by `type`, if it is one of the seven.
    std::optional<LocationTypes> kind() const;

    static Location fromJson(const json::Object &object);
    QJsonObject toJson() const;
};

// The pick-up or drop-off place of an offer, a costs answer or a reservation.
struct VehicleLocationSummary
{
    Q_GADGET
    Q_PROPERTY(QString type READ typeText)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString address READ addressText)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool hasAddressDetails READ hasAddressDetails)
    Q_PROPERTY(tarvo::AddressDetails addressDetails READ addressDetailsValue)
    Q_PROPERTY(QString addressLine1 READ addressLine1Text)
    Q_PROPERTY(QString addressLine2 READ addressLine2Text)
    Q_PROPERTY(bool hasCoordinates READ hasCoordinates)
    Q_PROPERTY(double latitude READ latitudeValue)
    Q_PROPERTY(double longitude READ longitudeValue)
    Q_PROPERTY(QString iataCode READ iataCodeText)
    Q_PROPERTY(QString searchCode READ searchCodeText)
    Q_PROPERTY(QString phone MEMBER phone)

public:
    std::optional<QString> type;
    std::optional<QString> id;
    std::optional<QString> address;
    QString name;
    std::optional<AddressDetails> addressDetails;
    std::optional<QString> addressLine1;
    std::optional<QString> addressLine2;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> iataCode;
    std::optional<QString> searchCode;
    QString phone;

    QString typeText() const { return type.value_or(QString()); }
    QString idText() const { return id.value_or(QString()); }
    QString addressText() const { return address.value_or(QString()); }
    bool hasAddressDetails() const { return addressDetails.has_value(); }
    AddressDetails addressDetailsValue() const { return addressDetails.value_or(AddressDetails()); }
    QString addressLine1Text() const { return addressLine1.value_or(QString()); }
    QString addressLine2Text() const { return addressLine2.value_or(QString()); }
    bool hasCoordinates() const { return latitude && longitude; }
    double latitudeValue() const { return latitude.value_or(0.0); }
    double longitudeValue() const { return longitude.value_or(0.0); }
    QString iataCodeText() const { return iataCode.value_or(QString()); }
    QString searchCodeText() const { return searchCode.value_or(QString()); }

    static VehicleLocationSummary fromJson(const json::Object &object);
    QJsonObject toJson() const;
};

// The answer of "/locations".
struct LocationResponse
{
    QList<Location> locations;

    static LocationResponse fromJson(const json::Object &object);
    QJsonObject toJson() const;
};

} // namespace tarvo

namespace tarvo::json {
// A kind is coded as its raw text; any other text fails.
template<>
struct Decode<LocationTypes>
{
    static LocationTypes from(const Value &v);
};
} // namespace tarvo::json
