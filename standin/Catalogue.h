#pragma once

// The stand-in's made-up rental market: the places "/locations" finds, the suppliers and cars
// "/avail" offers, and the pictures and logos the offers point at. Everything is computed from
// the search, so the same search always gets the same offers and the same prices.
//
// Rate reference (Price.reference), for the endpoints that take it back ("/costs", "/preRes",
// "/makeRes"): standard base64 (with padding) of a compact JSON object
//
//     {"offer":"ALDR-CDMR-0007","supplier":"ALDR","pickUp":"DUB","dropOff":"DUB",
//      "from":"2024-06-01T10:00:00.001Z","to":"2024-06-04T10:00:00.001Z",
//      "driverAge":30,"residency":"IE","currency":"EUR","amount":123.45}
//
// "offer" is the offer identifier (supplier code, ACRISS code, index); "pickUp"/"dropOff" the
// location codes as searched; "from"/"to" the date-times as searched; "amount" the offer's
// total in "currency". Other members (the kit adds "extraReferences") are carried along and
// ignored by decodeRateReference(). offerForReference() rebuilds the offer a reference names.
//
// referenceAvail (the answer's search token): "AV1." + base64url (no padding) of
// {"search":"<uuid>","pickUp":...,"dropOff":...,"from":...,"to":...,"driverAge":...,
//  "residency":...,"currency":...}; decodeReferenceAvail() reads it back.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class QHttpServerRequest;

namespace tarvo::standin {

class StandinServer;

namespace catalogue {

// One availability search as "/avail" receives it.
struct AvailSearch
{
    QString pickUp;
    QString dropOff;
    QString from; // "yyyy-MM-ddTHH:mm:ss.zzzZ", wall-clock time of the place
    QString to;
    qint64 driverAge = 30;
    QString currency = QStringLiteral("EUR");
    QString residency = QStringLiteral("IE");
};

struct RateReference
{
    QString offer;
    QString supplier;
    AvailSearch search;
    double amount = 0.0;
    QJsonObject extra; // members of the reference that are not ours (e.g. "extraReferences")
};

// Whether the supplier's rate covers damage and theft. When it does not, every protection bundle
// costs extra and none is included in the rate.
bool rateIncludesProtection(const QString &supplier);

QString encodeRateReference(const RateReference &reference);
std::optional<RateReference> decodeRateReference(const QString &text);

QString encodeReferenceAvail(const AvailSearch &search);
std::optional<AvailSearch> decodeReferenceAvail(const QString &text);

// Why a search cannot be answered, as the message of a 400 answer; empty when it can.
QString validate(const AvailSearch &search);

// Rental days: started 24-hour periods, at least one. 0 when a date-time cannot be read.
qint64 rentalDays(const AvailSearch &search);

// The places whose name, code, city or address holds `text` (case and accents ignored);
// `searchCode` (when not empty) and `typeFilter` (when not empty) narrow them further.
QJsonArray findLocations(const QString &text, const QString &searchCode = {},
                         const QString &typeFilter = {});
// The place with this IATA code or identifier.
std::optional<QJsonObject> locationByCode(const QString &code);

// The whole "/avail" answer for `search` with `offerCount` offers. `imageBase` is the https
// address the image paths hang off, e.g. "https://uat-booking.tarvo.test/car-api-app/api/v1".
// `search` must pass validate().
QJsonObject availAnswer(const AvailSearch &search, int offerCount, const QString &imageBase);

// The offer (a VehicleResponse object) a rate reference names, priced as in the answer that
// issued it; none for an unknown or malformed reference.
std::optional<QJsonObject> offerForReference(const QString &reference, const QString &imageBase);

// An image below "/images/" ("vehicles/suv.svg", "suppliers/ALDR.svg", "currencies/EUR.svg"):
// its bytes and content type, or none.
std::optional<std::pair<QByteArray, QByteArray>> image(const QString &path);

// The https base the answers' image addresses use for this request: the request's own host
// when it is a name, the server's public host when it came in on a loopback address.
QString imageBase(const QHttpServerRequest &request, const StandinServer &server);

} // namespace catalogue
} // namespace tarvo::standin
