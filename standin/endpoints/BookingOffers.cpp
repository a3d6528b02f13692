/*
 * Turns the references a client sends back into an offer, and derives from that offer what can be
 * booked with it and what it costs. A rate reference is decoded and checked by resolveOffer();
 * heldOffer() also accepts requests that name no offer, and falls back on a quote stored for the
 * same client and search. Price lists and the check of chosen extras are built by the same
 * functions, so both see the same references and limits. Failures travel as ready Reply values
 * inside a variant or optional, which the caller has to test before going on.
 */
#include "BookingOffers.h"

#include "StandinServer.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::standin::booking {

namespace {

// Amounts are in euros and become the offer's currency in cost(). The daily price is multiplied by
// the rental days, whereas the excess is one sum for the whole rental.
struct BundleKind
{
    const char *code;
    const char *name;
    const char *desc;
    double dailyEur;
    double excessEur;
};

// The order matters: a bundle's position becomes its "ix", and its ranking is one higher. The
// daily price of 0 marks the cover that bundles() treats as part of the rate, or sells at
// kBasicOnTopEur when the rate has no protection.
constexpr BundleKind kBundles[] = {
    {"BASIC", "Basic protection", "Collision damage and theft protection with the standard excess",
     0.0, 900.0},
    {"MEDIUM", "Medium protection", "A lower excess, and tyres and glass covered", 9.0, 300.0},
    {"FULL", "Full protection", "No excess: nothing to pay at the desk for damage or theft", 19.0,
     0.0},
};

// The daily price is in euros and for one piece. maxQuantity is sent to the client and is also the
// limit that checkExtraReferences() enforces.
struct ExtraKind
{
    const char *code;
    const char *name;
    const char *desc;
    double dailyEur;
    int maxQuantity;
};

// The code also forms the reference the client sends back, such as "XR.GPS", so changing one makes
// references given out earlier unknown. There are five entries, with "ix" 0 to 4, and bookables()
// numbers the mileage plans from 100 to stay clear of them.
constexpr ExtraKind kExtras[] = {
    {"GPS", "Satellite navigation", "A portable navigation unit with European maps", 8.0, 1},
    {"CSI", "Infant seat", "For babies up to 13 kg, rear facing", 9.0, 2},
    {"CST", "Child seat", "For children of 9 to 18 kg", 9.0, 3},
    {"BST", "Booster seat", "For children of 15 to 36 kg", 6.0, 3},
    {"ADD", "Additional driver", "Each further driver must show a licence at the desk", 10.0, 4},
};

// Suppliers that ask for a separate privacy consent.
const QStringList kOptInSuppliers{u"ELMS"_s, u"FJRD"_s, u"KSTR"_s};

// Scales to hundredths, rounds to the nearest whole and scales back: 12.346 becomes 1234.6, then
// 1235, then 12.35.
double rounded(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Converts a euro amount with the offer's own rate and rounds only after that, so the caller
// should pass the full sum and not a rounded daily price. With perEuro 4.3, 27 euros give 116.1.
QJsonObject cost(const Offer &offer, double eur)
{
    return QJsonObject{{u"amount"_s, rounded(eur * offer.perEuro)},
                       {u"currency"_s, offer.currency},
                       {u"symbol"_s, offer.symbol}};
}

// The cost passed in must already be in the offer's currency, as nothing is converted here.
QJsonObject basePrice(const QJsonObject &cost, bool creditCard)
{
    return QJsonObject{{u"cost"_s, cost}, {u"creditCardRequiredBook"_s, creditCard}};
}

QJsonObject bundleText(const QString &name, const QString &desc)
{
    return QJsonObject{{u"name"_s, name}, {u"desc"_s, desc}};
}

// Counts as one day when the vehicle has no whole-number duration, so that daily prices are still
// charged once instead of dropping to 0.
qint64 days(const Offer &offer)
{
    return offer.vehicle.value(u"duration"_s).toInteger(1);
}

// Reads the first price of the vehicle. Indexing a missing member or an empty list yields an
// undefined value, which toBool() turns into false, so no check is needed before it.
bool creditCard(const Offer &offer)
{
    return offer.vehicle.value(u"prices"_s)[0][u"creditCardRequiredBook"_s].toBool();
}

// The price of the whole rental, already in the offer's currency and without a bundle or extras.
// It is 0 when the vehicle has no price.
double offerAmount(const Offer &offer)
{
    return offer.vehicle.value(u"prices"_s)[0][u"cost"_s][u"amount"_s].toDouble();
}

// Kilometres per day of a limited offer, 0 when unlimited.
int kmPerDay(const Offer &offer)
{
    if (!offer.vehicle.value(u"limitedMileage"_s).toBool())
        return 0;
    // The number is whatever stands before the first space: a text that starts with "200 " gives
    // 200. If that part is not a number the result is 0, which callers then read as unlimited.
    return offer.vehicle.value(u"mileage"_s).toString().section(u' ', 0, 0).toInt();
}

// Compares codes exactly, case included. The pointer leads into the constant table, so it stays
// valid and must not be freed; nullptr means the code is unknown.
const BundleKind *bundleKind(const QString &code)
{
    for (const BundleKind &spec : kBundles) {
        if (code == QLatin1StringView(spec.code))
            return &spec;
    }
    return nullptr;
}

// Offers a choice only for limited rates: an unlimited one gives an empty list, otherwise the
// standard plan comes first and the unlimited one second. For 200 km a day over 3 days the first
// includes 600 km at no cost, and the second costs 21 euros, converted to the offer's currency.
QJsonArray mileagePlans(const Offer &offer)
{
    const int km = kmPerDay(offer);
    if (km == 0)
        return {};
    const qint64 d = days(offer);
    return QJsonArray{
        QJsonObject{
            {u"text"_s, QJsonObject{{u"name"_s, u"%1 km per day"_s.arg(km)},
                                    {u"desc"_s, u"Further kilometres are charged at the desk"_s}}},
            {u"cost"_s, cost(offer, 0)},
            {u"additionalCost"_s, cost(offer, 0.25)},
            {u"reference"_s, u"MP.STD"_s},
            {u"unlimited"_s, false},
            {u"selected"_s, true},
            {u"includedMileage"_s, km * d},
            {u"unit"_s, u"km"_s},
            {u"code"_s, u"STD"_s}},
        QJsonObject{{u"text"_s, QJsonObject{{u"name"_s, u"Unlimited mileage"_s}}},
                    {u"cost"_s, cost(offer, 7.0 * double(d))},
                    {u"reference"_s, u"MP.UNL"_s},
                    {u"unlimited"_s, true},
                    {u"selected"_s, false},
                    {u"unit"_s, u"km"_s},
                    {u"code"_s, u"UNL"_s}},
    };
}

// The price is for one piece over the whole rental: the GPS at 8 euros a day makes 24 euros for 3
// days. Quantity 0 means not chosen yet; checkExtraReferences() puts the chosen number into its
// own copy.
QJsonArray extras(const Offer &offer)
{
    QJsonArray list;
    int ix = 0;
    for (const ExtraKind &spec : kExtras) {
        list.append(QJsonObject{
            {u"code"_s, QLatin1StringView(spec.code)},
            {u"feeType"_s, u"PER_RENTAL"_s},
            {u"ix"_s, ix++},
            {u"reference"_s, u"XR."_s + QLatin1StringView(spec.code)},
            {u"text"_s, bundleText(QString::fromUtf8(spec.name), QString::fromUtf8(spec.desc))},
            {u"maxQuantity"_s, spec.maxQuantity},
            {u"quantity"_s, 0},
            {u"extraPrice"_s, basePrice(cost(offer, spec.dailyEur * double(days(offer))), false)},
            {u"reportingOnly"_s, false},
        });
    }
    return list;
}

// One flag drives both "selected" and "includedInRate", so a cover in the rate shows as chosen.
// The name also serves as the description. The price is for the whole rental, which leaves the
// multiplication by days to the caller.
QJsonObject insurance(const Offer &offer, const char *code, const QString &name, double eur,
                      bool included)
{
    return QJsonObject{{u"code"_s, QLatin1StringView(code)},
                       {u"reference"_s, u"IN."_s + QLatin1StringView(code)},
                       {u"taxIncluded"_s, true},
                       {u"selected"_s, included},
                       {u"text"_s, bundleText(name, name)},
                       {u"priceInsurance"_s, basePrice(cost(offer, eur), false)},
                       {u"includedInRate"_s, included}};
}

// The amount must already be converted. The type code is the first three letters of the type, so
// "LOCATION" gives "LOC" and "VAT" stays as it is. Fees are marked as included in the rate, so
// they explain the price and do not add to it.
QJsonObject fee(const char *type, const QString &name, const QJsonObject &amount)
{
    return QJsonObject{{u"feeType"_s, QLatin1StringView(type)},
                       {u"name"_s, name},
                       {u"amount"_s, amount},
                       {u"typeCode"_s, QLatin1StringView(type).left(3)},
                       {u"includedInRate"_s, true}};
}

// A one-page PDF of plain text lines: the smallest document the PDF viewers can open.
QByteArray textPdf(const QStringList &lines)
{
    QByteArray content = "BT /F1 18 Tf 56 780 Td 22 TL\n";
    for (const QString &line : lines) {
        QByteArray text = line.toLatin1();
        // The backslash has to be escaped first: done last, it would double the backslashes just
        // put before the parentheses. Unescaped parentheses could end the PDF string too early.
        text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += '(' + text + ") Tj T*\n";
        // Switching font and line spacing after the first line makes that line the heading, at 18
        // points. Repeating the switch for later lines changes nothing.
        content += "/F1 11 Tf 15 TL\n";
    }
    content += "ET\n";

    // The position in this list fixes the object number, starting at 1, and the entries refer to
    // one another by it, as in "4 0 R" for the content. Inserting or moving an entry means
    // changing those references too.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
            + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the cross-reference table has
        // to point at the first byte of "1 0 obj" and its successors.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, since number 0 is the reserved free
    // entry: five objects give "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // The format requires entries of exactly 20 bytes: ten digits padded with zeros, then ten more
    // characters, including the space before the line break. Dropping that space would shift the
    // entries that follow.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Title and paragraphs are escaped, so they have to be passed as plain text: markup in them would
// show up literally on the page.
QByteArray htmlPage(const QString &title, const QStringList &paragraphs)
{
    QString html = u"<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                   "<meta name=\"viewport\" content=\"width=device-width\"><title>"_s
                   + title.toHtmlEscaped() + u"</title></head><body><h1>"_s + title.toHtmlEscaped()
                   + u"</h1>"_s;
    for (const QString &paragraph : paragraphs)
        html += u"<p>"_s + paragraph.toHtmlEscaped() + u"</p>"_s;
    return (html + u"</body></html>"_s).toUtf8();
}

// Keeps the booking state as a child object of the server, so it is separate for each server and
// is deleted along with it.
class LedgerHolder : public QObject
{
public:
    using QObject::QObject;
    QHash<QString, PreReservation> entries;
    // Offers that heldOffer() can return to when a request names none, found by ledgerKey().
    QHash<QString, Offer> quotes;
};

// Creates the holder on first use and finds it by object name afterwards. The cast relies on that
// name alone, so no other direct child of the server may carry it.
LedgerHolder &ledgerHolder(StandinServer &server)
{
    static const QString name = u"tarvoBookingLedger"_s;
    auto *holder =
        static_cast<LedgerHolder *>(server.findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
    if (!holder) {
        holder = new LedgerHolder(&server);
        holder->setObjectName(name);
    }
    return *holder;
}

// The JSON object a reference holds in strict base64; none when it holds something else.
std::optional<QJsonObject> referenceObject(const QString &reference)
{
    const auto decoded = QByteArray::fromBase64Encoding(reference.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// Both references have to decode and describe the same search, otherwise the result holds a 400
// reply instead of an offer. The vehicle is obtained again from the rate reference, and the bundle
// is read from the reference's extra members.
std::variant<Reply, Offer> resolveOffer(const QString &referenceAvail, const QString &reference,
                                        const QString &imageBase)
{
    const auto search = catalogue::decodeReferenceAvail(referenceAvail);
    if (!search)
        return errorReply(400, u"Unknown referenceAvail"_s);
    const auto rate = catalogue::decodeRateReference(reference);
    const auto vehicle = catalogue::offerForReference(reference, imageBase);
    if (!rate || !vehicle)
        return errorReply(400, u"Unknown or malformed rate reference"_s);
    // The rate reference carries its own copy of the search. Comparing the seven members keeps a
    // rate for one set of dates, places or currency from being booked under another search.
    const catalogue::AvailSearch &s = rate->search;
    if (s.pickUp != search->pickUp || s.dropOff != search->dropOff || s.from != search->from
        || s.to != search->to || s.driverAge != search->driverAge || s.currency != search->currency
        || s.residency != search->residency)
        return errorReply(400, u"The rate reference belongs to another search"_s);

    Offer offer;
    offer.reference = *rate;
    offer.vehicle = *vehicle;
    offer.imageBase = imageBase;
    const QJsonValue bundle = rate->extra.value(u"bundle"_s);
    // Without a bundle member the offer simply has no bundle chosen. A member that is present must
    // name an entry of kBundles, so later code can rely on a non-empty code being known.
    if (!bundle.isUndefined()) {
        if (!bundle.isString() || !bundleKind(bundle.toString()))
            return errorReply(400, u"Unknown protection bundle in the rate reference"_s);
        offer.bundleCode = bundle.toString();
    }
    const QJsonObject offerCost = vehicle->value(u"prices"_s)[0][u"cost"_s].toObject();
    offer.currency = offerCost.value(u"currency"_s).toString();
    offer.symbol = offerCost.value(u"symbol"_s).toString();
    // The exchange rate is derived from the price itself: an amount of 430 from an original 100
    // gives 4.3 per euro. Without a positive original amount there is nothing to divide by, and
    // perEuro keeps its initial value.
    const double fromAmount = offerCost.value(u"fromAmount"_s).toDouble();
    if (fromAmount > 0)
        offer.perEuro = offerCost.value(u"amount"_s).toDouble() / fromAmount;
    return offer;
}

// Maps the references a client may choose to the JSON, the highest quantity and the price of one
// piece. Extras and mileage plans share the map, so checkExtraReferences() needs no special case
// for plans.
QHash<QString, Bookable> bookables(const Offer &offer)
{
    QHash<QString, Bookable> found;
    for (const QJsonValue &value : extras(offer)) {
        const QJsonObject extra = value.toObject();
        found.insert(extra.value(u"reference"_s).toString(),
                     {extra, extra.value(u"maxQuantity"_s).toInteger(),
                      extra[u"extraPrice"_s][u"cost"_s][u"amount"_s].toDouble()});
    }
    // A chosen mileage plan travels as an extra of quantity 1; the service lists it back as
    // an extra of its own.
    int ix = 100;
    // For an unlimited offer the list is empty, so mileage references such as "MP.UNL" are unknown
    // for it and get refused.
    for (const QJsonValue &value : mileagePlans(offer)) {
        const QJsonObject plan = value.toObject();
        // Reshapes the plan into the form of an extra. The unlimited plan has no description, so
        // its "desc" comes out as an empty string.
        const QJsonObject extra{
            {u"code"_s, plan.value(u"code"_s)},
            {u"feeType"_s, u"MILEAGE"_s},
            {u"ix"_s, ix++},
            {u"reference"_s, plan.value(u"reference"_s)},
            {u"text"_s, bundleText(plan[u"text"_s][u"name"_s].toString(),
                                   plan[u"text"_s][u"desc"_s].toString())},
            {u"maxQuantity"_s, 1},
            {u"quantity"_s, 1},
            {u"extraPrice"_s, basePrice(plan.value(u"cost"_s).toObject(), false)},
            {u"reportingOnly"_s, false},
            {u"isMileagePlan"_s, true}};
        found.insert(plan.value(u"reference"_s).toString(),
                     {extra, 1, plan[u"cost"_s][u"amount"_s].toDouble()});
    }
    return found;
}

// Checks the extras named in the rate reference and appends the accepted ones to `chosen`; an
// empty result means that they passed or that none were named. On an error `chosen` may already
// hold the entries before the bad one, so the caller must not use it then.
std::optional<Reply> checkExtraReferences(const Offer &offer, QJsonArray &chosen)
{
    const QJsonValue value = offer.reference.extra.value(u"extraReferences"_s);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        return errorReply(400, u"extraReferences in the rate reference must be a list"_s);
    const QHash<QString, Bookable> known = bookables(offer);
    QStringList seen;
    for (const QJsonValue &entry : value.toArray()) {
        // Reading members of an entry that is not an object gives undefined values, so both can be
        // fetched before the shape is checked.
        const QJsonValue reference = entry[u"reference"_s];
        const QJsonValue quantity = entry[u"quantity"_s];
        if (!entry.isObject() || !reference.isString() || !quantity.isDouble()
            || quantity.toDouble() != double(quantity.toInteger()))
            return errorReply(
                400, u"Each extra reference needs a text reference and a whole quantity"_s);
        const auto it = known.constFind(reference.toString());
        if (it == known.cend())
            return errorReply(400, u"Unknown extra %1"_s.arg(reference.toString()));
        // A repeated reference would get round the quantity limit: two entries of 2 infant seats
        // would make 4, although 2 is the most.
        if (seen.contains(reference.toString()))
            return errorReply(400, u"Extra %1 is listed twice"_s.arg(reference.toString()));
        seen.append(reference.toString());
        const qint64 count = quantity.toInteger();
        if (count < 1 || count > it->maxQuantity)
            return errorReply(
                400, u"Extra %1: quantity %2 is outside 1 to %3"_s.arg(reference.toString())
                         .arg(count)
                         .arg(it->maxQuantity));
        // Works on a copy with the chosen quantity. "extraPrice" stays the price of one piece, so
        // a total has to multiply it by the quantity.
        QJsonObject extra = it->extra;
        extra.insert(u"quantity"_s, count);
        chosen.append(extra);
    }
    return std::nullopt;
}

// A rate without protection sells even the basic cover on top of it, at this price a day.
constexpr double kBasicOnTopEur = 7.0;

// Prices the offer once per bundle, each with a reference of its own. For 3 days at a base of 100
// and perEuro 1, the totals are 100, 127 and 157 when the rate includes protection, and 121, 127
// and 157 when it does not.
QJsonArray bundles(const Offer &offer)
{
    const double base = offerAmount(offer);
    const QJsonObject price = offer.vehicle.value(u"prices"_s)[0].toObject();
    const bool inRate = catalogue::rateIncludesProtection(offer.reference.supplier);
    QJsonArray list;
    int ix = 0;
    for (const BundleKind &spec : kBundles) {
        const double dailyEur = spec.dailyEur == 0 && !inRate ? kBasicOnTopEur : spec.dailyEur;
        const QJsonObject bundleCost = cost(offer, dailyEur * double(days(offer)));
        const double total = rounded(base + bundleCost.value(u"amount"_s).toDouble());
        catalogue::RateReference reference = offer.reference;
        // The new reference carries only the bundle code in its extra members, replacing what the
        // offer's reference had there. When the client sends it back, resolveOffer() reads the
        // chosen bundle from it.
        reference.extra = QJsonObject{{u"bundle"_s, QLatin1StringView(spec.code)}};
        reference.amount = total;
        QJsonObject bundlePrice = price;
        bundlePrice.insert(u"reference"_s, catalogue::encodeRateReference(reference));
        QJsonObject totalCost = price.value(u"cost"_s).toObject();
        totalCost.insert(u"amount"_s, total);
        // The original-currency members and the discount describe the price before the bundle was
        // added, so they would contradict the new total.
        totalCost.remove(u"fromAmount"_s);
        totalCost.remove(u"fromCurrency"_s);
        totalCost.remove(u"fromSymbol"_s);
        bundlePrice.insert(u"cost"_s, totalCost);
        bundlePrice.remove(u"discount"_s);

        QJsonObject bundle{
            {u"code"_s, QLatin1StringView(spec.code)},
            {u"prices"_s, QJsonArray{bundlePrice}},
            {u"text"_s, bundleText(QString::fromUtf8(spec.name), QString::fromUtf8(spec.desc))},
            {u"bundlePrice"_s, basePrice(bundleCost, creditCard(offer))},
            {u"excessAmount"_s, cost(offer, spec.excessEur)},
            {u"excessPayable"_s, spec.excessEur > 0},
            {u"includedInRate"_s, dailyEur == 0},
            {u"ranking"_s, ix + 1},
            {u"ix"_s, ix},
        };
        // Only the full bundle lists exclusives; for the others the member is absent rather than
        // an empty list.
        if (QLatin1StringView(spec.code) == "FULL"_L1)
            bundle.insert(
                u"bundleExclusives"_s,
                QJsonArray{
                    QJsonObject{{u"text"_s, QJsonObject{{u"name"_s, u"Roadside assistance"_s}}}},
                    QJsonObject{{u"text"_s, QJsonObject{{u"name"_s, u"Tyres and glass"_s}}}},
                    QJsonObject{{u"text"_s, QJsonObject{{u"name"_s, u"Lost keys"_s}}}}});
        list.append(bundle);
        ++ix;
    }
    return list;
}

// Breaks down a price that is already final: fees and tax are shares of the amount, not additions.
// The tax is 23/123 of it, so an amount of 123 splits into 23 VAT and a base rate of 100. The
// total is due later and nothing is due now.
QJsonObject rentalSummary(const Offer &offer)
{
    const QJsonObject price = offer.vehicle.value(u"prices"_s)[0].toObject();
    const QJsonObject total = price.value(u"cost"_s).toObject();
    const double amount = total.value(u"amount"_s).toDouble();
    const bool airport = offer.vehicle[u"pickupLocation"_s][u"type"_s].toString() == u"airport"_s;
    const int km = kmPerDay(offer);
    QJsonObject summary{
        {u"totalPrice"_s, price},
        {u"basePrice"_s, basePrice(total, creditCard(offer))},
        {u"fees"_s,
         QJsonArray{fee("LOCATION", airport ? u"Airport surcharge"_s : u"Location service charge"_s,
                        QJsonObject{{u"amount"_s, rounded(amount * 0.12)},
                                    {u"currency"_s, offer.currency},
                                    {u"symbol"_s, offer.symbol}}),
                    fee("REGISTRATION", u"Vehicle registration fee"_s, cost(offer, 1.5))}},
        {u"taxes"_s, QJsonArray{fee("VAT", u"VAT"_s,
                                    QJsonObject{{u"amount"_s, rounded(amount * 0.23 / 1.23)},
                                                {u"currency"_s, offer.currency},
                                                {u"symbol"_s, offer.symbol}})}},
        {u"payLaterPrice"_s, total},
        {u"payLaterAmount"_s, total},
        {u"payNowAmount"_s, cost(offer, 0)},
        {u"excessAmount"_s, cost(offer, 900)},
        {u"invoiceAmounts"_s, QJsonObject{{u"postpayTotalChargeCurrency"_s, amount},
                                          {u"chargeCurrency"_s, offer.currency},
                                          {u"baseRate"_s, rounded(amount / 1.23)},
                                          {u"sellingCurrency"_s, offer.currency},
                                          {u"totalInChargeCurrency"_s, amount}}},
        {u"units"_s, u"km"_s},
        {u"unlimited"_s, km == 0},
        {u"mileage"_s, offer.vehicle.value(u"mileage"_s)},
        {u"mileagePlan"_s, mileagePlans(offer)},
        {u"rateQualifier"_s, u"BEST"_s},
    };
    // The text would make no sense for an unlimited offer, where km is 0, so the member is left
    // out there.
    if (km > 0)
        summary.insert(
            u"limitedText"_s,
            u"%1 km per day included; further kilometres are charged at the desk"_s.arg(km));
    return summary;
}

// The fuel notice is taken from the vehicle, so it matches the offer. The deposit is 300 euros
// converted at the offer's rate: with perEuro 4.3 the text says 1290.
QJsonArray importantInfo(const Offer &offer)
{
    const QJsonObject fuel = offer.vehicle[u"fuelPolicy"_s][u"text"_s].toObject();
    return QJsonArray{
        QJsonObject{{u"title"_s, u"Fuel policy: "_s + fuel.value(u"name"_s).toString()},
                    {u"text"_s, fuel.value(u"desc"_s).toString()},
                    {u"category"_s, u"FUEL"_s}},
        QJsonObject{
            {u"title"_s, u"Deposit"_s},
            {u"text"_s, u"A deposit of %1%2 is held on the main driver's credit card at pick-up."_s
                            .arg(offer.symbol)
                            .arg(rounded(300 * offer.perEuro))},
            {u"category"_s, u"PAYMENT"_s}},
        QJsonObject{
            {u"title"_s, u"Driver requirements"_s},
            {u"text"_s,
             u"Bring a full driving licence held for at least one year, a passport and a credit card in the main driver's name."_s},
            {u"category"_s, u"DOCUMENTS"_s}},
    };
}

// The file names must fit the pattern in document(), which accepts "terms" only as PDF and
// "rental-conditions" only as HTML, both with a supplier code of four capital letters. A change to
// the names here needs the same change there.
QJsonArray referredTerms(const Offer &offer)
{
    const QString supplier = offer.reference.supplier;
    return QJsonArray{
        QJsonObject{{u"content"_s, u"PDF"_s},
                    {u"url"_s, offer.imageBase + u"/documents/terms-"_s + supplier + u".pdf"_s},
                    {u"informationType"_s, u"GENERAL"_s}},
        QJsonObject{{u"content"_s, u"HTML"_s},
                    {u"url"_s,
                     offer.imageBase + u"/documents/rental-conditions-"_s + supplier + u".html"_s},
                    {u"informationType"_s, u"SPECIFIC"_s}},
    };
}

// Takes the first ten characters as the date, skips the separator at index 10 and takes five more
// as the time: "YYYY-MM-DDTHH:MM:SS" becomes "YYYY-MM-DD HH:MM". The time is copied as text, with
// no time zone conversion.
QString wallClock(const QString &searched)
{
    return searched.left(10) + u' ' + searched.mid(11, 5);
}

QJsonObject costsAnswer(const Offer &offer)
{
    const QJsonObject &v = offer.vehicle;
    const QJsonArray plans = mileagePlans(offer);
    // A rate without protection includes no cover: it is sold with the bundles.
    QJsonArray included;
    QJsonArray excluded;
    const bool inRate = catalogue::rateIncludesProtection(offer.reference.supplier);
    // The two covers split the daily price of basic protection between them: for 3 days each costs
    // 10.5 euros, together the 21 that the basic bundle costs on such a rate.
    const double coverEur = inRate ? 0 : kBasicOnTopEur / 2 * double(days(offer));
    // A reference to one of the two lists, so the appends below fill the list that is sent. A copy
    // would leave both without these covers.
    QJsonArray &cover = inRate ? included : excluded;
    cover.append(insurance(offer, "CDW", u"Collision damage waiver"_s, coverEur, inRate));
    cover.append(insurance(offer, "TP", u"Theft protection"_s, coverEur, inRate));
    excluded.append(insurance(offer, "PAI", u"Personal accident insurance"_s,
                              4.0 * double(days(offer)), false));
    // "referenceCosts" and "traceId" are new on each call, so two answers for the same offer
    // differ in these members even when the prices are equal.
    QJsonObject answer{
        {u"referenceCosts"_s, u"CO1."_s + QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {u"pickupLocation"_s, v.value(u"pickupLocation"_s)},
        {u"dropoffLocation"_s, v.value(u"dropoffLocation"_s)},
        {u"pickupDateTime"_s, wallClock(offer.reference.search.from)},
        {u"dropoffDateTime"_s, wallClock(offer.reference.search.to)},
        {u"includedInsurances"_s, included},
        {u"excludedInsurances"_s, excluded},
        {u"bundles"_s, bundles(offer)},
        {u"freeInclusions"_s, v.value(u"freeInclusions"_s)},
        {u"extras"_s, extras(offer)},
        {u"referredTerms"_s, referredTerms(offer)},
        {u"rentalSummary"_s, rentalSummary(offer)},
        {u"merchandisingFeatures"_s, v.value(u"merchandisingFeatures"_s)},
        {u"importantInfo"_s, importantInfo(offer)},
        {u"brand"_s, v.value(u"vendorName"_s)},
        {u"execTime"_s, 95},
        {u"traceId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {u"multipleMileageOptions"_s, plans.size() > 1},
    };
    // Not every price needs to have this member; it is passed on only when it is an object,
    // instead of being sent as null.
    const QJsonValue earn = v.value(u"prices"_s)[0][u"earn"_s];
    if (earn.isObject())
        answer.insert(u"earn"_s, earn);
    return answer;
}

// An empty body fails to parse and a JSON array is not an object, so both end in the 400 reply.
// The caller has to check which alternative it holds.
std::variant<Reply, QJsonObject> objectBody(const QHttpServerRequest &request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return errorReply(400, u"The body is not a JSON object"_s);
    return document.object();
}

// Returns the stored map itself, so changes made through it persist for the server's lifetime.
// Clearing it, as forgetPreReservations() does, leaves the quotes in place.
QHash<QString, PreReservation> &ledger(StandinServer &server)
{
    return ledgerHolder(server).entries;
}

// Also the live map. An offer put here must use ledgerKey() as its key, or heldOffer() will not
// find it.
QHash<QString, Offer> &quotes(StandinServer &server)
{
    return ledgerHolder(server).quotes;
}

// Joins the client's "ptid" header and the search, so two clients with the same search have
// separate entries. A request with a different "ptid" does not reach what was stored under the
// first.
QString ledgerKey(const QHttpServerRequest &request, const QString &referenceAvail)
{
    return QString::fromUtf8(headerValue(request, "ptid")) + u'|' + referenceAvail;
}

// Finds the offer in one of two ways. A full rate reference is resolved directly; an absent or
// empty one, or one that lists only extras, means the offer quoted earlier for this client and
// search. Anything else gets a 400 reply.
std::variant<Reply, Offer> heldOffer(const QHttpServerRequest &request, StandinServer &server,
                                     const QString &referenceAvail, const QJsonValue &reference)
{
    const QString imageBase = catalogue::imageBase(request, server);
    QJsonObject extrasOnly;
    // Empty, it names no offer, as when it is absent: a protection's price may carry an empty
    // reference, which comes back as it went out.
    if (reference.isString() && !reference.toString().isEmpty()) {
        if (catalogue::decodeRateReference(reference.toString()))
            return resolveOffer(referenceAvail, reference.toString(), imageBase);
        // The object must have "extraReferences" as its single member. With others beside it, it
        // would be a damaged rate reference, and falling back on the quote could then book
        // something the client did not ask for.
        const auto object = referenceObject(reference.toString());
        if (!object || object->keys() != QStringList{u"extraReferences"_s})
            return errorReply(400, u"Unknown or malformed rate reference"_s);
        extrasOnly = *object;
    } else if (!reference.isUndefined() && !reference.isString()) {
        // A JSON null ends up here as well, since it is neither undefined nor a string.
        return errorReply(400, u"reference must be a string naming the offer"_s);
    }
    // Checked before the quotes, so that a broken search reference gets its own message instead of
    // the one about a missing quote.
    if (!catalogue::decodeReferenceAvail(referenceAvail))
        return errorReply(400, u"Unknown referenceAvail"_s);
    const auto quoted = quotes(server).constFind(ledgerKey(request, referenceAvail));
    if (quoted == quotes(server).cend())
        return errorReply(400, u"No offer of this search was priced, and no reference names one"_s);
    // A copy, so the stored quote stays unchanged. The bundle and extra members of the quote are
    // dropped because only what this request names counts, and the image address follows the
    // current request.
    Offer offer = *quoted;
    offer.bundleCode.clear();
    offer.imageBase = imageBase;
    offer.reference.extra = extrasOnly;
    return offer;
}

// Brings equivalent references to one form: an absent one, an unreadable one and one whose
// "extraReferences" list is empty all give an empty object. Errors are not reported here, so
// heldOffer() has to have checked the reference where that matters.
QJsonObject heldReference(const QJsonValue &reference)
{
    QJsonObject object = referenceObject(reference.toString()).value_or(QJsonObject());
    if (object.value(u"extraReferences"_s) == QJsonValue(QJsonArray()))
        object.remove(u"extraReferences"_s);
    return object;
}

bool optsIn(const QString &supplier)
{
    return kOptInSuppliers.contains(supplier);
}

// Returns the content and its content type, or nothing when the name does not fit. The supplier
// code is checked only for its form, so four capital letters are enough to get a page.
std::optional<std::pair<QByteArray, QByteArray>> document(const QString &name)
{
    static const QRegularExpression pattern(
        u"^(terms|rental-conditions|privacy)-([A-Z]{4})\\.(pdf|html)$"_s);
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    const QString supplier = match.captured(2);
    const bool pdf = match.captured(3) == u"pdf"_s;
    // Kind and extension must agree: "terms" exists only as PDF, the other two only as HTML. A
    // name such as "privacy-ABCD.pdf" passes the pattern but is refused here.
    if (pdf != (kind == u"terms"_s))
        return std::nullopt;
    if (pdf) {
        return std::pair{
            textPdf({u"Rental terms of "_s + supplier,
                     u"1. The main driver must be at least 21 years old."_s,
                     u"2. The car is returned at the agreed place and time."_s,
                     u"3. Fuel is charged according to the fuel policy."_s,
                     u"4. Damage beyond the excess is covered by the protection chosen."_s}),
            QByteArrayLiteral("application/pdf")};
    }
    const QString title = kind == u"privacy"_s ? u"Privacy notice of "_s + supplier
                                               : u"Rental conditions of "_s + supplier;
    return std::pair{
        htmlPage(title, {u"This page stands in for the supplier's own document."_s,
                         u"Your details are used only to make and manage the booking."_s}),
        QByteArrayLiteral("text/html; charset=utf-8")};
}

// The language code must be two or three lower-case letters, but it does not affect the text. A
// name with a longer or upper-case code gives no document.
std::optional<std::pair<QByteArray, QByteArray>> platformDocument(const QString &name)
{
    static const QRegularExpression pattern(
        u"^(TermsAndConditionsPlatform|PrivacyPolicy)-([a-z]{2,3})\\.html$"_s);
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // Every language gets the English page, so no code leads to a missing document.
    const bool terms = match.captured(1) == u"TermsAndConditionsPlatform"_s;
    const QString title = terms ? u"Tarvo Platform terms of use"_s : u"Tarvo Privacy Policy"_s;
    const QStringList paragraphs =
        terms ? QStringList{u"This page stands in for the platform's terms of use."_s,
                            u"The rental itself is governed by the supplier's terms."_s}
              : QStringList{u"This page stands in for the platform's privacy policy."_s,
                            u"Your details are shared with the supplier only to make and "
                            "manage the booking."_s};
    return std::pair{htmlPage(title, paragraphs), QByteArrayLiteral("text/html; charset=utf-8")};
}

} // namespace tarvo::standin::booking
