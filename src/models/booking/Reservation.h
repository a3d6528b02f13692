/*
 * Declares what is sent to make a booking and the confirmation that comes back. The request side
 * is flat: it repeats the driver's members one by one instead of holding a DriverDetails. The
 * confirmation is a QML value type that keeps the full answer for C++ and offers screens a smaller
 * view, with getters that stand in defaults for missing drivers, bundles and extras. Those getters
 * hand out copies.
 */
#pragma once

#include "CostsResponse.h"
#include "DriverDetails.h"
#include "PrivacyTerms.h"
#include "models/availability/Location.h"
#include "models/availability/Vehicle.h"
#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

// A card-payment block. Bookings are paid at the desk, so the kit never builds one.
struct PaymentDetails
{
    QString type;
    QString cardholderName;
    QString cardNumber;
    QString cvc;
    // Month and year are texts, so a leading zero as in "05" is kept.
    QString expMonth;
    QString expYear;

    QJsonObject toJson() const;
};

// The body of "/makeRes". Write-only.
struct ReservationRequestBody
{
    QString referenceAvail;
    QString reference;
    QString firstName;
    QString lastName;
    QString email;
    QString dialingCode;
    QString phoneNo;
    // From here on the members may be absent. For the address, DriverDetails::isValid asks for the
    // first four only with prepayment.
    std::optional<QString> addressLine1;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> postCode;
    std::optional<QString> flightDetail;
    std::optional<QString> paymentTransactionId;
    std::optional<PaymentDetails> payment;

    QJsonObject toJson() const;
};

// A text with its heading and kind. Unlike PrivacyTerms, it carries its content directly and has
// no address.
struct Term
{
    QString header;
    QString contentType;
    QString content;

    static Term fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Term &, const Term &) = default;
};

struct Warning
{
    QString code;
    QString description;

    static Warning fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Warning &, const Warning &) = default;
};

// The booking confirmation, the answer of "/makeRes".
struct ReservationResponse
{
    // Members without a property, among them warnings, terms, vendorNotes and traceID, are
    // reachable from C++ only. A screen that needs one must be given a property first.
    Q_GADGET
    QML_VALUE_TYPE(reservationResponse)
    Q_PROPERTY(QString confirmationID MEMBER confirmationID)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(tarvo::RentalSummary rentalSummary READ rentalSummaryValue)
    Q_PROPERTY(bool isPrepaid MEMBER isPrepaid)
    Q_PROPERTY(tarvo::VehicleLocationSummary pickupLocation READ pickupLocationValue)
    Q_PROPERTY(tarvo::VehicleLocationSummary dropoffLocation READ dropoffLocationValue)
    Q_PROPERTY(QString pickupDateTime MEMBER pickupDateTime)
    Q_PROPERTY(QString dropoffDateTime MEMBER dropoffDateTime)
    Q_PROPERTY(QString driverFirstName READ driverFirstName)
    Q_PROPERTY(QString driverLastName READ driverLastName)
    Q_PROPERTY(tarvo::Vehicle vehicle READ vehicleValue)
    Q_PROPERTY(bool hasBundle READ hasBundle)
    Q_PROPERTY(tarvo::ExtrasBundle firstBundle READ firstBundle)
    Q_PROPERTY(QVariantList extras READ extraList)
    Q_PROPERTY(QString email MEMBER email)

public:
    QString confirmationID;
    QString status;
    RentalSummary rentalSummary;
    bool isPrepaid = false;
    VehicleLocationSummary pickupLocation;
    VehicleLocationSummary dropoffLocation;
    // Both times stay in the form the answer used; nothing in this record formats them, unlike the
    // display texts in CostsSummary.
    QString pickupDateTime;
    QString dropoffDateTime;
    QList<DriverDetails> drivers;
    Vehicle vehicle;
    QList<ExtrasBundle> bundles;
    // May be absent, whereas bundles above is a plain list; extraList hides that difference from
    // QML.
    std::optional<QList<Extra>> extras;
    std::optional<QStringList> vendorNotes;
    QString email;
    std::optional<Earn> earn;
    qint64 execTime = 0;
    QList<PrivacyTerms> referredTerms;
    QList<TextInfo> freeInclusions;
    QList<TextInfo> merchandisingFeatures;
    std::optional<QList<Term>> terms;
    QList<ImportantInfo> importantInfo;
    QString traceID;
    QList<Warning> warnings;

    RentalSummary rentalSummaryValue() const { return rentalSummary; }
    VehicleLocationSummary pickupLocationValue() const { return pickupLocation; }
    VehicleLocationSummary dropoffLocationValue() const { return dropoffLocation; }
    Vehicle vehicleValue() const { return vehicle; }
    // The first driver's names; empty when the answer lists no driver.
    QString driverFirstName() const
    {
        // The empty test must come first, because calling first() on an empty QList is not
        // allowed.
        return drivers.isEmpty() ? QString() : drivers.first().firstName;
    }
    QString driverLastName() const
    {
        return drivers.isEmpty() ? QString() : drivers.first().lastName;
    }
    bool hasBundle() const { return !bundles.isEmpty(); }
    // With bundles A and B this gives A, and B is not offered to QML. With no bundle it gives a
    // default one, so hasBundle has to be asked to tell the two cases apart.
    ExtrasBundle firstBundle() const
    {
        return bundles.isEmpty() ? ExtrasBundle() : bundles.first();
    }
    // An absent list counts as empty.
    QVariantList extraList() const;

    static ReservationResponse fromJson(const json::Object &object);
    // This record has no operator==, unlike Term and Warning, so two confirmations cannot be
    // compared as a whole.
    QJsonObject toJson() const;
};

} // namespace tarvo
