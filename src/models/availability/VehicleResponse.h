/*
 * Defines the records an availability offer is made of, from single prices and inclusions up to
 * the whole offer. VehicleResponse is the plain C++ result of decoding and holds the others; those
 * are gadgets, so QML can read their properties once a Vehicle hands them on. A value the answer
 * may leave out is a std::optional, read from QML through an accessor that gives a default, in
 * several cases with a has property beside it. The gadgets also convert back to JSON and compare
 * by value, while the offer itself does neither.
 */
#pragma once

#include "Location.h"
#include "SortOption.h"
#include "models/booking/Cost.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// An image address of an answer, as a URL the screens may load: only absolute https addresses
// count, anything else is no address.
QUrl imageUrl(const std::optional<QString> &address);

// An amount with its currency and symbol, nested in Discount. All three fields are required in the
// JSON, so the initialisers below matter only for a default-built value.
struct OriginalPrice
{
    // The macro leaves the access private, so without the public: after the properties the fields
    // could not be reached, even in a struct.
    Q_GADGET
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QString currency MEMBER currency)
    Q_PROPERTY(QString symbol MEMBER symbol)

public:
    double amount = 0.0;
    QString currency;
    QString symbol;

    static OriginalPrice fromJson(const json::Object &object);
    QJsonObject toJson() const;
    // Compares member by member, amounts included, with exact double equality: 0.1 + 0.2 does not
    // equal 0.3 here.
    friend bool operator==(const OriginalPrice &, const OriginalPrice &) = default;
};

struct Discount
{
    // Property types are written with their namespace because moc records the name as spelled, and
    // QML has to find the type by it.
    Q_GADGET
    Q_PROPERTY(tarvo::OriginalPrice originalPrice MEMBER originalPrice)
    Q_PROPERTY(qint64 percentageDiscount MEMBER percentageDiscount)

public:
    OriginalPrice originalPrice;
    // A whole number: 15 fits, 12.5 cannot be held.
    qint64 percentageDiscount = 0;

    static Discount fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Discount &, const Discount &) = default;
};

// An amount with a currency text that need not be money: the sample price earns 1500 points. The
// order of the fields matters, since that sample fills them by position.
struct Earn
{
    Q_GADGET
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QString currency MEMBER currency)

public:
    double amount = 0.0;
    QString currency;

    static Earn fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Earn &, const Earn &) = default;
};

// One price of an offer. `reference` is the service's opaque rate reference.
struct Price
{
    Q_GADGET
    Q_PROPERTY(QString reference READ referenceText)
    Q_PROPERTY(tarvo::Cost cost MEMBER cost)
    Q_PROPERTY(QString paymentModel READ paymentModelText)
    Q_PROPERTY(bool hasDiscount READ hasDiscount)
    Q_PROPERTY(tarvo::Discount discount READ discountValue)
    Q_PROPERTY(bool creditCardRequiredBook READ creditCardRequiredBookValue)
    Q_PROPERTY(bool hasEarn READ hasEarn)
    Q_PROPERTY(tarvo::Earn earn READ earnValue)

public:
    // Opaque text to be passed on as it is; nothing here takes it apart. It may be missing even
    // when the cost is known.
    std::optional<QString> reference;
    // The one part of a price that must be there, hence no std::optional and no has property.
    Cost cost;
    std::optional<QString> paymentModel;
    std::optional<Discount> discount;
    std::optional<bool> creditCardRequiredBook;
    std::optional<Earn> earn;

    // Gives an empty text when the reference is missing, so QML cannot tell a missing one from an
    // empty one; C++ can, through the member.
    QString referenceText() const { return reference.value_or(QString()); }
    QString paymentModelText() const { return paymentModel.value_or(QString()); }
    bool hasDiscount() const { return discount.has_value(); }
    // Without a discount this is a default one, with a percentage and an original amount of 0.
    // Check hasDiscount() before showing it.
    Discount discountValue() const { return discount.value_or(Discount()); }
    // A missing value reads as false, the same as an explicit no.
    bool creditCardRequiredBookValue() const { return creditCardRequiredBook.value_or(false); }
    bool hasEarn() const { return earn.has_value(); }
    Earn earnValue() const { return earn.value_or(Earn()); }

    // The one sample price of the placeholder vehicle.
    static const QList<Price> &samples();

    static Price fromJson(const json::Object &object);
    QJsonObject toJson() const;
    // An optional that is missing differs from one that holds an empty text, so two prices can
    // look alike in QML and still compare unequal.
    friend bool operator==(const Price &, const Price &) = default;
};

struct FreeInclusionText
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString desc READ descText)
    // A description that is there but empty still counts.
    Q_PROPERTY(bool hasDesc READ hasDesc)

public:
    // Has to stay before desc: the sample inclusions fill the two by position, and two texts given
    // in the wrong order would still compile.
    QString name;
    std::optional<QString> desc;

    QString descText() const { return desc.value_or(QString()); }
    bool hasDesc() const { return desc.has_value(); }

    static FreeInclusionText fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const FreeInclusionText &, const FreeInclusionText &) = default;
};

// Registered as a QML value type by name, as Vehicle is, while the other gadgets here are reached
// through properties of their owners.
struct FreeInclusion
{
    Q_GADGET
    QML_VALUE_TYPE(freeInclusion)
    Q_PROPERTY(QString code READ codeText)
    Q_PROPERTY(tarvo::FreeInclusionText text MEMBER text)

public:
    // An identifier kept as text, since it is not always a number: the samples use both TF and
    // 201.
    std::optional<QString> code;
    FreeInclusionText text;

    QString codeText() const { return code.value_or(QString()); }

    // The four sample inclusions of the placeholder vehicle.
    static const QList<FreeInclusion> &samples();

    static FreeInclusion fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const FreeInclusion &, const FreeInclusion &) = default;
};

// A name and description that may each be missing, shared by FuelPolicy and MerchandisingFeature.
// There are no has properties, so in QML a missing text and an empty one look the same.
struct TextInfo
{
    Q_GADGET
    Q_PROPERTY(QString name READ nameText)
    Q_PROPERTY(QString desc READ descText)

public:
    std::optional<QString> name;
    std::optional<QString> desc;

    QString nameText() const { return name.value_or(QString()); }
    QString descText() const { return desc.value_or(QString()); }

    static TextInfo fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const TextInfo &, const TextInfo &) = default;
};

struct FuelPolicy
{
    Q_GADGET
    Q_PROPERTY(QString code READ codeText)
    Q_PROPERTY(bool hasText READ hasText)
    Q_PROPERTY(tarvo::TextInfo text READ textValue)

public:
    std::optional<QString> code;
    std::optional<TextInfo> text;

    QString codeText() const { return code.value_or(QString()); }
    // True as soon as the text record is there, even if both its name and its description are
    // missing, so a screen may still get two empty texts.
    bool hasText() const { return text.has_value(); }
    TextInfo textValue() const { return text.value_or(TextInfo()); }

    static FuelPolicy fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const FuelPolicy &, const FuelPolicy &) = default;
};

struct MerchandisingFeature
{
    Q_GADGET
    Q_PROPERTY(bool hasText READ hasText)
    Q_PROPERTY(tarvo::TextInfo text READ textValue)

public:
    // The only content of a feature. Without it the feature still takes up a place in its list,
    // which is what hasText() lets a screen notice.
    std::optional<TextInfo> text;

    bool hasText() const { return text.has_value(); }
    TextInfo textValue() const { return text.value_or(TextInfo()); }

    static MerchandisingFeature fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const MerchandisingFeature &, const MerchandisingFeature &) = default;
};

// One offer of the availability answer, nearly every field optional. Read only.
struct VehicleResponse
{
    std::optional<QString> id;
    // Three states: true, false and not given. Vehicle keeps a plain bool for this one, so the
    // third state ends there.
    std::optional<bool> airConditionInd;
    std::optional<QString> baggageQuantity;
    std::optional<QString> baggageSmallQuantity;
    std::optional<QString> doorCount;
    qint64 duration = 0;
    // Required in the answer, so it is a plain list; Vehicle holds the same list as std::optional.
    QList<FreeInclusion> freeInclusions;
    std::optional<FuelPolicy> fuelPolicy;
    std::optional<QString> fuelType;
    std::optional<bool> isElectric;
    std::optional<bool> isManual;
    std::optional<bool> limitedMileage;
    std::optional<QList<MerchandisingFeature>> merchandisingFeatures;
    std::optional<QString> mileage;
    QString name;
    std::optional<bool> onRequest;
    bool orSimilar = false;
    std::optional<QString> passengerQuantity;
    std::optional<VehicleLocationSummary> pickupLocation;
    std::optional<VehicleLocationSummary> dropoffLocation;
    std::optional<QString> pictureURL;
    // The order carries meaning, because firstPrice() takes the entry at the front; sorting this
    // list would change which price stands for the offer.
    QList<Price> prices;
    std::optional<QList<SortOption>> sortBy;
    std::optional<QString> transmissionType;
    std::optional<QString> vehCode;
    std::optional<QString> vehicleGroup;
    std::optional<QString> vehicleSize;
    std::optional<QString> vendorImage;
    std::optional<QString> vendorName;

    // The price that stands for the offer: the first one, if there is any.
    std::optional<Price> firstPrice() const;

    static VehicleResponse fromJson(const json::Object &object);
};

} // namespace tarvo
