#pragma once

#include "SortOption.h"
#include "VehicleResponse.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo {

// The search as the service ran it.
struct AvailSelectionResponse
{
    Q_GADGET
    Q_PROPERTY(QString pickupLocation MEMBER pickupLocation)
    Q_PROPERTY(QString dropoffLocation MEMBER dropoffLocation)
    Q_PROPERTY(QString pickupDateTime MEMBER pickupDateTime)
    Q_PROPERTY(QString dropoffDateTime MEMBER dropoffDateTime)
    Q_PROPERTY(qint64 driverAge MEMBER driverAge)
    Q_PROPERTY(qint64 days MEMBER days)
    Q_PROPERTY(QString currencyCode MEMBER currencyCode)
    Q_PROPERTY(QString currencyImage MEMBER currencyImage)
    Q_PROPERTY(QString currencySymbol MEMBER currencySymbol)
    Q_PROPERTY(qint64 execTime MEMBER execTime)
    Q_PROPERTY(QString referenceAvail MEMBER referenceAvail)
    Q_PROPERTY(bool hasTotalVehicles READ hasTotalVehicles)
    Q_PROPERTY(qint64 totalVehicles READ totalVehiclesValue)

public:
    QString pickupLocation;
    QString dropoffLocation;
    QString pickupDateTime;
    QString dropoffDateTime;
    qint64 driverAge = 0;
    qint64 days = 0;
    QString currencyCode;
    QString currencyImage;
    QString currencySymbol;
    qint64 execTime = 0;
    QString referenceAvail;
    std::optional<qint64> totalVehicles;

    bool hasTotalVehicles() const { return totalVehicles.has_value(); }
    qint64 totalVehiclesValue() const { return totalVehicles.value_or(0); }

    static AvailSelectionResponse fromJson(const json::Object &object);
};

// A sort order the service offers: its name and the offer identifiers in that order.
struct Sorting
{
    Q_GADGET
    Q_PROPERTY(QStringList indexes MEMBER indexes)
    Q_PROPERTY(QString name MEMBER name)

public:
    QStringList indexes;
    QString name;

    static Sorting fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Sorting &, const Sorting &) = default;
};

// Option lists per filter category; an element may be null on the wire (no value here).
struct AvailFilterOptions
{
    using Options = QList<std::optional<QString>>;

    std::optional<Options> transmissionType;
    std::optional<Options> fuelType;
    std::optional<Options> carCategory;
    std::optional<Options> mileage;
    std::optional<Options> merchandisingFeatures;

    static AvailFilterOptions fromJson(const json::Object &object);
    // Absent lists are left out; absent elements are written as null.
    QJsonObject toJson() const;
    friend bool operator==(const AvailFilterOptions &, const AvailFilterOptions &) = default;
};

// The answer of "/avail". Absent and empty `vehicles` are different answers.
struct AvailResponse
{
    AvailSelectionResponse selection;
    std::optional<QList<VehicleResponse>> vehicles;
    std::optional<QList<Sorting>> sorting;
    std::optional<AvailFilterOptions> availFilterOptions;
    std::optional<QString> traceId;

    static AvailResponse fromJson(const json::Object &object);
};

} // namespace tarvo

namespace tarvo::json {
// A list element that may be null.
template<>
struct Decode<std::optional<QString>>
{
    static std::optional<QString> from(const Value &v)
    {
        if (v.isNull())
            return std::nullopt;
        return v.toString();
    }
};
} // namespace tarvo::json
