#pragma once

// What "/costs", "/preRes" and "/makeRes" share: the priced options of an offer (protection
// bundles, extras, mileage plans, fees, documents) and the ledger of pre-reservations that a
// reservation must match. Everything is derived from the offer a rate reference names (see
// Catalogue.h), so the three answers agree with "/avail" and with each other.

#include "Catalogue.h"
#include "EndpointSupport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <variant>

class QHttpServerRequest;

namespace tarvo::standin {
class StandinServer;
}

namespace tarvo::standin::booking {

// One offer, with the search it belongs to and the protection bundle its reference names.
struct Offer
{
    catalogue::RateReference reference;
    QJsonObject vehicle; // as "/avail" lists it
    QString bundleCode;  // empty for the offer's own price
    QString imageBase;   // "https://<host>/car-api-app/api/v1"
    double perEuro = 1.0;
    QString currency;
    QString symbol;
};

// Reads the two references of a request and checks that they belong together; a 400 answer
// when they do not.
std::variant<Reply, Offer> resolveOffer(const QString &referenceAvail, const QString &reference,
                                        const QString &imageBase);

// Something "extraReferences" may name: an extra or a mileage plan, with its largest quantity.
struct Bookable
{
    QJsonObject extra; // as the costs answer lists it
    qint64 maxQuantity = 1;
    double unitPrice = 0.0;
};
QHash<QString, Bookable> bookables(const Offer &offer);

// The chosen extras of a patched reference, each checked against the offer: the answer to give
// when one is unknown, malformed or beyond its maximum. Fills `chosen` with the extras, their
// "quantity" set.
std::optional<Reply> checkExtraReferences(const Offer &offer, QJsonArray &chosen);

QJsonArray bundles(const Offer &offer);
QJsonObject rentalSummary(const Offer &offer);
QJsonArray importantInfo(const Offer &offer);
QJsonArray referredTerms(const Offer &offer);
QJsonObject costsAnswer(const Offer &offer);

// "yyyy-MM-ddTHH:mm:ss.zzzZ" as searched, in the costs answer's "yyyy-MM-dd HH:mm".
// Whether the supplier asks for a separate privacy consent.
bool optsIn(const QString &supplier);

QString wallClock(const QString &searched);

// Reads a JSON object body; a 400 answer when it is none.
std::variant<Reply, QJsonObject> objectBody(const QHttpServerRequest &request);

struct PreReservation
{
    QJsonObject reference; // the patched reference as decoded, to compare with the reservation's
    Offer offer;
    QJsonArray chosenExtras;
    double amount = 0.0;
    bool booked = false;
};

// The pre-reservations of one server, by host and availability reference. A hold belongs to
// its search, not to the session it was made in: a booking may come in a renewed session.
QHash<QString, PreReservation> &ledger(StandinServer &server);
QString ledgerKey(const QHttpServerRequest &request, const QString &referenceAvail);

// The offer whose costs were asked for last, by host and availability reference.
QHash<QString, Offer> &quotes(StandinServer &server);

// The offer a pre-reservation holds: the one its rate reference names, or, when the reference
// names none (it is absent or empty, or holds only the chosen extras), the offer of this search
// whose costs were asked for last, at its own rate. A 400 answer when the reference is
// malformed or nothing was priced.
std::variant<Reply, Offer> heldOffer(const QHttpServerRequest &request, StandinServer &server,
                                     const QString &referenceAvail, const QJsonValue &reference);

// A rate reference as a hold compares it: the decoded object, an empty list of extras left out
// (an absent or empty reference is the empty object).
QJsonObject heldReference(const QJsonValue &reference);

// The vendor documents the answers point at, served below "/documents/".
std::optional<std::pair<QByteArray, QByteArray>> document(const QString &name);
// The platform's own pages on its document host: "TermsAndConditionsPlatform-" or
// "PrivacyPolicy-", a language code of two or three lowercase letters, ".html". Body and type.
std::optional<std::pair<QByteArray, QByteArray>> platformDocument(const QString &name);

} // namespace tarvo::standin::booking
