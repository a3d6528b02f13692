/*
 * Makes up car rental offers from fixed tables of models, suppliers and currencies, with the
 * places taken from locations.json. No offer is stored: its index picks the supplier, the model
 * and a price step, and the search adds the dates, the driver's age and the currency, so the same
 * index and search lead to the same price and id again. availAnswer prices, ranks and lists a run
 * of such indexes, and each price carries a base64 reference holding the search and the offer id.
 * offerForReference decodes that reference, checks its search with validate and rebuilds the offer
 * from it. A search has to pass validate before it reaches availAnswer, since the currency lookup
 * there is dereferenced without a test. The picture addresses put into the offers name SVG
 * drawings that image makes on request.
 */
#include "Catalogue.h"

#include "EndpointSupport.h"
#include "StandinServer.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace tarvo::standin::catalogue {

namespace {

// One car as the offers describe it. The text is plain char data, so the table can be constexpr
// and is turned into QString only when an offer is built.
struct Model
{
    const char *name;
    // Becomes the middle part of the offer id, so changing it for a model makes references already
    // handed out for that model fail the id comparison in offerForReference.
    const char *acriss;
    const char *group;
    const char *size;
    int seats;
    int doors;
    int bags;
    // With 0 the offer leaves out baggageSmallQuantity altogether instead of sending "0", as for
    // the Mazda MX-5.
    int smallBags;
    bool manual;
    const char *fuel;
    // Base rate for one day in euros, before the supplier's factor, the price step, the age
    // surcharge and the long-rental reduction of priceOf.
    double dailyEur;
    // Has to equal one of the kinds in vehicleSvg, because it becomes the file name in pictureURL;
    // a kind without a shape there yields no picture.
    const char *picture;
};

// Real models, made-up rates.
constexpr Model kModels[] = {
    {"Fiat 500", "MCMR", "Mini", "mini car", 4, 3, 1, 1, true, "Petrol", 29.0, "mini"},
    {"Toyota Aygo X", "MCMR", "Mini", "mini car", 4, 5, 1, 1, true, "Petrol", 31.0, "mini"},
    {"Volkswagen Polo", "EDMR", "Economy", "small car", 5, 5, 1, 2, true, "Petrol", 35.0,
     "economy"},
    {"Renault Clio", "EDMD", "Economy", "small car", 5, 5, 1, 1, true, "Diesel", 34.0, "economy"},
    {"Peugeot 208", "EDAR", "Economy", "small car", 5, 5, 1, 2, false, "Petrol", 41.0, "economy"},
    {"Ford Focus", "CDMR", "Compact", "medium car", 5, 5, 2, 1, true, "Petrol", 44.0, "compact"},
    {"Volkswagen Golf", "CDAD", "Compact", "medium car", 5, 5, 2, 2, false, "Diesel", 49.0,
     "compact"},
    {"Toyota Corolla Hybrid", "CDAH", "Compact", "medium car", 5, 5, 2, 1, false, "Hybrid", 52.0,
     "compact"},
    {"Skoda Octavia Estate", "IWMD", "Estate", "large car", 5, 5, 3, 2, true, "Diesel", 55.0,
     "estate"},
    {"Nissan Qashqai", "IFMR", "SUV", "medium car", 5, 5, 2, 2, true, "Petrol", 58.0, "suv"},
    {"Kia Sportage", "IFAH", "SUV", "medium car", 5, 5, 2, 2, false, "Hybrid", 66.0, "suv"},
    {"Tesla Model 3", "FDAE", "Premium", "large car", 5, 4, 2, 1, false, "Electric", 89.0,
     "premium"},
    {"Volkswagen ID.4", "IFAE", "SUV", "medium car", 5, 5, 2, 1, false, "Electric", 74.0, "suv"},
    {"BMW 3 Series", "PDAD", "Premium", "large car", 5, 4, 2, 1, false, "Diesel", 95.0, "premium"},
    {"Mercedes-Benz E-Class", "LDAD", "Luxury", "large car", 5, 4, 3, 1, false, "Diesel", 129.0,
     "premium"},
    {"Ford Transit Custom", "LVMD", "Van", "people carrier", 9, 4, 4, 2, true, "Diesel", 110.0,
     "van"},
    {"Volkswagen Touran", "CVMD", "Van", "people carrier", 7, 5, 3, 1, true, "Diesel", 78.0, "van"},
    {"Mazda MX-5", "STMR", "Convertible", "sports car", 2, 2, 1, 0, true, "Petrol", 84.0,
     "convertible"},
    {"Renault Zoe", "ECAE", "Economy", "small car", 5, 5, 1, 1, false, "Electric", 38.0, "economy"},
    {"Opel Corsa", "EDMR", "Economy", "small car", 5, 5, 1, 1, true, "Petrol", 33.0, "economy"},
};
// The modulus that turns an offer index into a model. Adding or removing a model shifts which car
// many indexes give, so ids issued before the change may no longer match what offerId makes.
constexpr int kModelCount = int(std::size(kModels));

// One rental company and the terms that all its offers share: price level, fuel policy, mileage,
// discount and protection.
struct Supplier
{
    // Starts the offer id and the desk id and names the logo file. It must stay plain ASCII
    // letters: it is read as Latin-1, and the pattern in image accepts nothing but letters in a
    // name.
    const char *code;
    const char *name;
    const char *colour;
    // Multiplies the model's daily rate: 0.85 makes a 100 euro car cost 85 euros a day, 1.20 makes
    // it 120.
    double factor;
    const char *fuelCode;
    const char *fuelName;
    const char *fuelDesc;
    int kmPerDay; // 0: unlimited
    // Already contained in the price. The offer works out a higher original price from it and does
    // not lower the amount, so the value must stay below 100 or the division there has no usable
    // divisor.
    int discountPercent;
    bool earnsPoints;
    bool onRequest;
    bool creditCard;
    const char *feature1;
    // May be null for a supplier with one feature; the loop in offer skips null entries.
    const char *feature2;
    // false: the rate covers no damage or theft; every protection is sold on top of it.
    bool protectionInRate = true;
};

// Made-up suppliers; no resemblance to any rental brand intended.
constexpr Supplier kSuppliers[] = {
    {"ALDR", "Alder Car Hire", "#2E7D32", 1.00, "FF", "Full to full",
     "Pick up with a full tank and return it full.", 0, 0, false, false, true, "Free cancellation",
     "In terminal"},
    {"BRKW", "Brookway Rentals", "#1565C0", 1.08, "FF", "Full to full",
     "Pick up with a full tank and return it full.", 0, 0, false, false, true,
     "Instant confirmation", "Free additional driver"},
    {"CRST", "Coast & Crest Cars", "#EF6C00", 0.92, "FE", "Full to empty",
     "Pay for a full tank at the desk and return the car as empty as you like; unused fuel is "
     "not refunded.",
     250, 0, false, false, true, "Shuttle to the desk", nullptr},
    {"DRFT", "Driftwood Drive", "#6A1B9A", 0.85, "SS", "Same to same",
     "Return the car with as much fuel as it had at pick-up.", 200, 0, false, false, false,
     "Low deposit", nullptr},
    {"ELMS", "Elmstone Motors", "#00838F", 1.15, "FF", "Full to full",
     "Pick up with a full tank and return it full.", 0, 10, false, false, true, "Free cancellation",
     "Low excess"},
    {"FJRD", "Fjordline Auto", "#283593", 1.05, "FF", "Full to full",
     "Pick up with a full tank and return it full.", 0, 0, true, false, true, "Earn loyalty points",
     "Instant confirmation", false},
    {"GRNT", "Granite Road Rentals", "#5D4037", 0.97, "FT", "Free tank",
     "The first tank is included; return the car at any fuel level.", 300, 0, false, false, false,
     "Free tank of fuel", nullptr},
    {"KSTR", "Kestrel Drive", "#C62828", 1.20, "FF", "Full to full",
     "Pick up with a full tank and return it full.", 0, 0, false, true, true, "Premium fleet",
     "Meet and greet"},
};
// Also the length of one round of offers: the index modulo this count is the supplier, and the
// index divided by it is the round, which moves the model and the price step.
constexpr int kSupplierCount = int(std::size(kSuppliers));

// A currency a search may ask for. validate refuses a code that is not in the table, which lets
// the pricing code use the looked-up pointer directly.
struct CurrencyRate
{
    const char *code;
    // Holds characters outside ASCII, such as the euro sign, so it has to be read with
    // QString::fromUtf8, unlike the code, which is read as Latin-1.
    const char *symbol;
    double perEuro;
    // How many decimals an amount is rounded to: 2 gives cents, 0 gives whole units as for JPY.
    int decimals;
};

constexpr CurrencyRate kCurrencies[] = {
    {"EUR", "€", 1.0, 2},    {"USD", "$", 1.08, 2},   {"GBP", "£", 0.85, 2},
    {"CHF", "CHF", 0.95, 2}, {"CAD", "CA$", 1.47, 2}, {"AUD", "A$", 1.64, 2},
    {"NZD", "NZ$", 1.78, 2}, {"SEK", "kr", 11.4, 2},  {"NOK", "kr", 11.6, 2},
    {"DKK", "kr.", 7.46, 2}, {"PLN", "zł", 4.3, 2},   {"JPY", "¥", 162.0, 0},
};

// The comparison is exact, so "eur" finds nothing. Returns null for an unknown code, otherwise a
// pointer into the constant table that stays valid for the whole run and is not to be freed.
const CurrencyRate *currencyRate(const QString &code)
{
    for (const CurrencyRate &rate : kCurrencies) {
        if (code == QLatin1StringView(rate.code))
            return &rate;
    }
    return nullptr;
}

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

const QJsonArray &allLocations()
{
    // Filled on the first call and kept until the program ends, so a later change to the data is
    // not picked up. Should the document hold no array, the list is empty and every location
    // lookup fails.
    static const QJsonArray locations = standinData(u"locations.json"_s).array();
    return locations;
}

// Lower case without accents, so that "zurich" finds "Zürich".
QString folded(const QString &text)
{
    QString out;
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // then drops the mark. Letters that have no such decomposition, like the Danish ø, stay as
    // they are, so "kobenhavn" does not match "København".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toCaseFolded());
    }
    return out;
}

const QRegularExpression &dateTimePattern()
{
    static const QRegularExpression pattern(uR"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$)"_s);
    return pattern;
}

// Two steps are needed: the pattern demands the exact shape, with three millisecond digits and a
// final Z, while fromString refuses impossible values such as month 13. An invalid QDateTime
// stands for failure, and the Z makes a valid one UTC.
QDateTime readDateTime(const QString &text)
{
    if (!dateTimePattern().match(text).hasMatch())
        return {};
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// The last four digits come from supplier and place: supplier 2 and place 45 give 1000 + 200 + 45
// = 1245, so a German desk reads "+49 30 5550 1245". A country without an entry gets the Irish
// prefix.
QString phoneFor(const QString &countryCode, int supplier, int location)
{
    static const QHash<QString, QString> prefixes{
        {u"IE"_s, u"+353 1 555 "_s},  {u"GB"_s, u"+44 20 7946 "_s}, {u"FR"_s, u"+33 1 99 00 "_s},
        {u"DE"_s, u"+49 30 5550 "_s}, {u"ES"_s, u"+34 91 555 "_s},  {u"IT"_s, u"+39 06 5550 "_s},
        {u"NL"_s, u"+31 20 555 "_s},  {u"PT"_s, u"+351 21 555 "_s}, {u"CH"_s, u"+41 44 555 "_s},
        {u"US"_s, u"+1 212 555 "_s},
    };
    return prefixes.value(countryCode, u"+353 1 555 "_s)
           + QString::number(1000 + supplier * 100 + location % 100).right(4);
}

// Turns a place into one supplier's desk there. It works on a copy of the place, so fields that
// are not overwritten, such as the address details, pass through unchanged.
QJsonObject desk(const QJsonObject &place, const Supplier &supplier, int supplierIndex)
{
    // The remainder is taken on the unsigned hash before the cast, which keeps the index within 0
    // to 96. It only varies the phone number, so two places that share an index do no harm to the
    // lookup of places.
    const int placeIndex = int(qHash(place.value(u"id"_s).toString()) % 97);
    QJsonObject summary = place;
    summary.insert(u"id"_s,
                   QLatin1StringView(supplier.code) + u'-' + place.value(u"id"_s).toString());
    summary.insert(u"name"_s,
                   QLatin1StringView(supplier.name) + u", "_s + place.value(u"name"_s).toString());
    // Desks sit a few hundred metres apart around the place.
    const double offset = 0.0015 * (supplierIndex + 1);
    // Supplier 2 has an offset of 0.0045, so its desk lies 0.0045 degrees north and 0.00225
    // degrees west of the place. The offset grows with the supplier index, and the distance order
    // in availAnswer relies on that.
    summary.insert(u"latitude"_s, roundTo(place.value(u"latitude"_s).toDouble() + offset, 6));
    summary.insert(u"longitude"_s, roundTo(place.value(u"longitude"_s).toDouble() - offset / 2, 6));
    const QString country =
        place.value(u"addressDetails"_s).toObject().value(u"countryCode"_s).toString();
    summary.insert(u"phone"_s, phoneFor(country, supplierIndex, placeIndex));
    return summary;
}

// One total for the whole rental, in the currency of the search and in euros. Both are kept
// because the offer shows the euro amount beside a foreign one and counts points from it.
struct OfferPrice
{
    double amount = 0.0;
    double amountEur = 0.0;
};

// Gives the total for `days` days. The currency must be known, as the rate is used without a null
// check. Index 10 for 3 days at age 30 in USD: 89.0 * 0.92 * 1.04 is 85.1552 a day, 255.47 euros
// in all, and 275.91 dollars.
OfferPrice priceOf(int index, const AvailSearch &search, qint64 days)
{
    const Supplier &supplier = kSuppliers[index % kSupplierCount];
    // The same expression stands in offerId, offer and availAnswer, and all four must agree, or an
    // offer's id, price and car would belong to different models. Index 10 gives (30 + 1) % 20 =
    // 11, the Tesla Model 3.
    const Model &model = kModels[(index * 3 + index / kSupplierCount) % kModelCount];
    // The step rises by 4% with each round of suppliers and starts again after five: indexes 0 to
    // 7 have factor 1.00, 8 to 15 have 1.04, 32 to 39 have 1.16, and 40 is back at 1.00.
    double daily = model.dailyEur * supplier.factor * (1.0 + 0.04 * ((index / kSupplierCount) % 5));
    // Ages 25 to 74 pay the plain rate. The surcharge and the reduction from seven days on
    // multiply, so a driver of 22 who rents for a week pays 1.25 * 0.9 = 1.125 times the rate.
    if (search.driverAge < 25)
        daily *= 1.25;
    else if (search.driverAge >= 75)
        daily *= 1.10;
    // Longer rentals get a better daily rate.
    if (days >= 7)
        daily *= 0.9;
    const double eur = roundTo(daily * double(days), 2);
    const CurrencyRate *rate = currencyRate(search.currency);
    // Converts the euro total after its rounding, so the amount shown is the shown euro amount
    // times the rate, rounded once more.
    return {roundTo(eur * rate->perEuro, rate->decimals), eur};
}

// Index 10 gives "CRST-FDAE-0010". The number at the end is what makes the id unique: indexes 0
// and 32 both fall on supplier ALDR and the Fiat 500. offerForReference reads the index back from
// it.
QString offerId(int index)
{
    const Supplier &supplier = kSuppliers[index % kSupplierCount];
    const Model &model = kModels[(index * 3 + index / kSupplierCount) % kModelCount];
    return u"%1-%2-%3"_s.arg(QLatin1StringView(supplier.code), QLatin1StringView(model.acriss))
        .arg(index, 4, 10, QLatin1Char('0'));
}

QString mileageText(const Supplier &supplier)
{
    return supplier.kmPerDay == 0 ? u"Unlimited"_s : u"%1 km/day"_s.arg(supplier.kmPerDay);
}

QString carCategory(const Model &model)
{
    // As the results screen groups them: size, then group when it differs.
    return QLatin1StringView(model.size) + u", "_s + QLatin1StringView(model.group);
}

// The desc key is left out when there is no description, so a reader finds either a filled text or
// no key.
QJsonObject textInfo(const QString &name, const QString &desc = {})
{
    QJsonObject text{{u"name"_s, name}};
    if (!desc.isEmpty())
        text.insert(u"desc"_s, desc);
    return text;
}

// Builds the complete JSON of one offer. The price is passed in rather than computed here, because
// availAnswer needs all prices beforehand to rank them. The search's currency must be in
// kCurrencies.
QJsonObject offer(int index, const AvailSearch &search, qint64 days, const QJsonObject &pickUp,
                  const QJsonObject &dropOff, const QString &imageBase, OfferPrice price)
{
    const int supplierIndex = index % kSupplierCount;
    const Supplier &supplier = kSuppliers[supplierIndex];
    const Model &model = kModels[(index * 3 + index / kSupplierCount) % kModelCount];
    const CurrencyRate &rate = *currencyRate(search.currency);
    const QString id = offerId(index);
    const bool electric = QLatin1StringView(model.fuel) == "Electric"_L1;

    QJsonArray inclusions{QJsonObject{
        {u"code"_s, u"TF"_s},
        {u"text"_s, textInfo(u"Taxes and Fees"_s, u"No hidden charges at the desk"_s)}}};
    // Suppliers whose rate covers no damage or theft get neither entry, in agreement with
    // rateIncludesProtection. The excess is 900 euros converted and rounded to whole units: £765
    // or ¥145800.
    if (supplier.protectionInRate) {
        inclusions.append(
            QJsonObject{{u"code"_s, u"7"_s},
                        {u"text"_s, textInfo(u"Collision Damage Protection"_s,
                                             u"Excess of %1%2"_s.arg(QString::fromUtf8(rate.symbol))
                                                 .arg(roundTo(900 * rate.perEuro, 0)))}});
        inclusions.append(
            QJsonObject{{u"code"_s, u"200"_s}, {u"text"_s, textInfo(u"Theft Protection"_s)}});
    }
    inclusions.append(
        QJsonObject{{u"code"_s, u"TPL"_s}, {u"text"_s, textInfo(u"Third Party Liability"_s)}});
    if (supplier.kmPerDay == 0)
        inclusions.append(
            QJsonObject{{u"code"_s, u"UNL"_s}, {u"text"_s, textInfo(u"Unlimited mileage"_s)}});
    // Offers 0, 3, 6 and so on have this one, whatever their supplier, so offers of the same
    // supplier can differ in their inclusions.
    if (index % 3 == 0)
        inclusions.append(QJsonObject{
            {u"code"_s, u"RSA"_s},
            {u"text"_s, textInfo(u"Roadside Assistance"_s, u"24/7 breakdown cover"_s)}});

    QJsonArray features;
    for (const char *feature : {supplier.feature1, supplier.feature2}) {
        if (feature)
            features.append(QJsonObject{{u"text"_s, textInfo(QString::fromUtf8(feature))}});
    }

    // Holds everything needed to rebuild the offer later without a stored search. The keys must
    // stay the same as those of encodeRateReference and decodeRateReference; the decoder refuses a
    // reference without a text "offer" and a numeric "amount".
    QJsonObject reference{
        {u"offer"_s, id},
        {u"supplier"_s, QLatin1StringView(supplier.code)},
        {u"pickUp"_s, search.pickUp},
        {u"dropOff"_s, search.dropOff},
        {u"from"_s, search.from},
        {u"to"_s, search.to},
        {u"driverAge"_s, search.driverAge},
        {u"residency"_s, search.residency},
        {u"currency"_s, search.currency},
        {u"amount"_s, price.amount},
    };
    QJsonObject cost{{u"amount"_s, price.amount},
                     {u"currency"_s, search.currency},
                     {u"symbol"_s, QString::fromUtf8(rate.symbol)},
                     {u"zero"_s, false}};
    // The from fields tell which euro amount was converted. A search in euros has no conversion,
    // so they are absent there.
    if (search.currency != u"EUR"_s) {
        cost.insert(u"fromAmount"_s, price.amountEur);
        cost.insert(u"fromCurrency"_s, u"EUR"_s);
        cost.insert(u"fromSymbol"_s, u"€"_s);
    }
    QJsonObject priceObject{
        {u"reference"_s,
         QString::fromLatin1(QJsonDocument(reference).toJson(QJsonDocument::Compact).toBase64())},
        {u"cost"_s, cost},
        {u"paymentModel"_s, u"postPy"_s},
        {u"creditCardRequiredBook"_s, supplier.creditCard},
    };
    // Works backwards from the price to be paid: with 10%, an amount of 90.00 gives an original
    // price of 90 * 100 / 90 = 100.00. Rounding uses the currency's own decimals, so a yen price
    // stays whole.
    if (supplier.discountPercent > 0) {
        const double original =
            roundTo(price.amount * 100.0 / (100 - supplier.discountPercent), rate.decimals);
        priceObject.insert(u"discount"_s,
                           QJsonObject{{u"originalPrice"_s,
                                        QJsonObject{{u"amount"_s, original},
                                                    {u"currency"_s, search.currency},
                                                    {u"symbol"_s, QString::fromUtf8(rate.symbol)}}},
                                       {u"percentageDiscount"_s, supplier.discountPercent}});
    }
    // Ten points per euro, rounded down: 255.47 euros earn 2554 points. Counting from the euro
    // amount makes the points independent of the currency searched in.
    if (supplier.earnsPoints)
        priceObject.insert(u"earn"_s, QJsonObject{{u"amount"_s, std::floor(price.amountEur * 10)},
                                                  {u"currency"_s, u"points"_s}});

    // Bag, door and seat counts are sent as text while the duration is a number. The id is the
    // same text as "offer" in the reference and as the entries of the sorting lists, which is how
    // the three are matched.
    QJsonObject vehicle{
        {u"id"_s, id},
        {u"airConditionInd"_s, true},
        {u"baggageQuantity"_s, QString::number(model.bags)},
        {u"doorCount"_s, QString::number(model.doors)},
        {u"duration"_s, days},
        {u"freeInclusions"_s, inclusions},
        {u"fuelPolicy"_s, QJsonObject{{u"code"_s, QLatin1StringView(supplier.fuelCode)},
                                      {u"text"_s, textInfo(QString::fromUtf8(supplier.fuelName),
                                                           QString::fromUtf8(supplier.fuelDesc))}}},
        {u"fuelType"_s, QLatin1StringView(model.fuel)},
        {u"isElectric"_s, electric},
        {u"isManual"_s, model.manual},
        {u"limitedMileage"_s, supplier.kmPerDay != 0},
        {u"merchandisingFeatures"_s, features},
        {u"mileage"_s, mileageText(supplier)},
        {u"name"_s, QString::fromUtf8(model.name)},
        {u"orSimilar"_s, true},
        {u"passengerQuantity"_s, QString::number(model.seats)},
        {u"pickupLocation"_s, desk(pickUp, supplier, supplierIndex)},
        {u"dropoffLocation"_s, desk(dropOff, supplier, supplierIndex)},
        {u"pictureURL"_s,
         imageBase + u"/images/vehicles/"_s + QLatin1StringView(model.picture) + u".svg"_s},
        {u"prices"_s, QJsonArray{priceObject}},
        {u"transmissionType"_s, model.manual ? u"Manual"_s : u"Automatic"_s},
        {u"vehCode"_s, QLatin1StringView(model.acriss)},
        {u"vehicleGroup"_s, QLatin1StringView(model.group)},
        {u"vehicleSize"_s, QLatin1StringView(model.size)},
        {u"vendorImage"_s,
         imageBase + u"/images/suppliers/"_s + QLatin1StringView(supplier.code) + u".svg"_s},
        {u"vendorName"_s, QString::fromUtf8(supplier.name)},
    };
    // Not every supplier states the small luggage or on-request flag.
    if (model.smallBags > 0)
        vehicle.insert(u"baggageSmallQuantity"_s, QString::number(model.smallBags));
    if (supplier.onRequest)
        vehicle.insert(u"onRequest"_s, index % 2 == 0);
    return vehicle;
}

// Uses the alphabet with - and _ and drops the padding, so the result contains no +, / or =, which
// have a meaning of their own in a URL.
QByteArray toBase64Url(const QJsonObject &object)
{
    return QJsonDocument(object)
        .toJson(QJsonDocument::Compact)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Undoes either base64 variant; `options` must name the alphabet the text was written in. Bad
// base64, bad JSON, an empty text and JSON that is not an object all end in nullopt.
std::optional<QJsonObject> objectFromBase64(const QByteArray &bytes,
                                            QByteArray::Base64Options options)
{
    // Without the abort option Qt skips characters outside the alphabet, and a damaged text could
    // still decode to something.
    const auto decoded =
        QByteArray::fromBase64Encoding(bytes, options | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Reads the search fields shared by both kinds of reference and checks nothing: a missing text
// becomes empty, and an age that is missing or not a whole number becomes 30. The result still has
// to go through validate before it is used for pricing.
AvailSearch searchFrom(const QJsonObject &o)
{
    AvailSearch search;
    search.pickUp = o.value(u"pickUp"_s).toString();
    search.dropOff = o.value(u"dropOff"_s).toString();
    search.from = o.value(u"from"_s).toString();
    search.to = o.value(u"to"_s).toString();
    search.driverAge = o.value(u"driverAge"_s).toInteger(30);
    search.residency = o.value(u"residency"_s).toString();
    search.currency = o.value(u"currency"_s).toString();
    return search;
}

// Draws a side view for one kind of car on a 320 by 180 canvas, or returns empty bytes for an
// unknown kind, which image reports as not found. Later SVG elements cover earlier ones, so the
// order is shadow, cabin, windows, body, wheels.
QByteArray vehicleSvg(const QString &kind)
{
    struct Shape
    {
        const char *kind;
        const char *colour;
        int length;   // body length
        int bodyTop;  // y of the body's top edge
        int roofTop;  // y of the roof; 0 for an open top
        int roofFrom; // x where the cabin starts
        int roofTo;   // x where it ends
    };
    static constexpr Shape shapes[] = {
        {"mini", "#E53935", 200, 92, 52, 95, 215},
        {"economy", "#1E88E5", 230, 92, 50, 100, 235},
        {"compact", "#43A047", 250, 94, 50, 105, 250},
        {"estate", "#6D4C41", 270, 92, 48, 100, 300},
        {"suv", "#546E7A", 260, 84, 36, 95, 275},
        {"premium", "#212121", 280, 96, 56, 120, 275},
        {"van", "#FFFFFF", 270, 70, 28, 40, 300},
        {"convertible", "#FDD835", 250, 100, 0, 0, 0},
    };
    for (const Shape &s : shapes) {
        if (kind != QLatin1StringView(s.kind))
            continue;
        // Centres the body and moves it 10 to the right: the mini, 200 long, runs from 60 + 10 =
        // 70 to 270.
        const int left = (320 - s.length) / 2 + 10;
        const int right = left + s.length;
        QString svg = u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 320 180\" "
                      "width=\"320\" height=\"180\">"_s;
        svg += u"<ellipse cx=\"160\" cy=\"150\" rx=\"140\" ry=\"8\" fill=\"#00000022\"/>"_s;
        if (s.roofTop > 0) {
            // The cabin is kept at least 10 inside both ends of the body. For the van, whose body
            // runs from 35 to 305, the wanted 40 to 300 becomes 45 to 295; the mini's 95 to 215
            // fits and stays.
            const int from = std::max(left + 10, s.roofFrom);
            const int to = std::min(right - 10, s.roofTo);
            // Each arg call fills the lowest number still open, at every place it occurs, so the
            // calls must keep the order of the numbers; %2 and %4 each serve two corners.
            svg += u"<path d=\"M%1 %2 L%3 %4 L%5 %4 L%6 %2 Z\" fill=\"%7\" stroke=\"#333\" "
                   "stroke-width=\"2\"/>"_s.arg(from)
                       .arg(s.bodyTop)
                       .arg(from + 25)
                       .arg(s.roofTop)
                       .arg(to - 20)
                       .arg(to)
                       .arg(QLatin1StringView(s.colour));
            // The glass is the same outline drawn smaller, and it has to come after the cabin to
            // be visible on it.
            svg += u"<path d=\"M%1 %2 L%3 %4 L%5 %4 L%6 %2 Z\" fill=\"#BBDEFB\"/>"_s.arg(from + 12)
                       .arg(s.bodyTop - 2)
                       .arg(from + 30)
                       .arg(s.roofTop + 8)
                       .arg(to - 26)
                       .arg(to - 10);
        } else {
            // A car with an open top has no cabin, only a slanted line for the windscreen. The
            // convertible's body starts at 45, so the line goes from (135, 100) to (155, 72).
            svg +=
                u"<path d=\"M%1 %2 L%3 %4\" stroke=\"#333\" stroke-width=\"4\"/>"_s.arg(left + 90)
                    .arg(s.bodyTop)
                    .arg(left + 110)
                    .arg(s.bodyTop - 28);
        }
        // The height is chosen so that each body ends at y 138, the height of the wheel centres: a
        // top edge of 92 gives a height of 46.
        svg += u"<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"16\" fill=\"%5\" "
               "stroke=\"#333\" stroke-width=\"2\"/>"_s.arg(left)
                   .arg(s.bodyTop)
                   .arg(s.length)
                   .arg(138 - s.bodyTop)
                   .arg(QLatin1StringView(s.colour));
        for (const int x : {left + 48, right - 48}) {
            svg += u"<circle cx=\"%1\" cy=\"138\" r=\"20\" fill=\"#263238\"/>"
                   "<circle cx=\"%1\" cy=\"138\" r=\"9\" fill=\"#B0BEC5\"/>"_s.arg(x);
        }
        svg += u"</svg>"_s;
        return svg.toUtf8();
    }
    return {};
}

// Draws a supplier's logo: its initial in a circle and its name beside it. An unknown code gives
// empty bytes.
QByteArray supplierSvg(const QString &code)
{
    for (const Supplier &s : kSuppliers) {
        if (code != QLatin1StringView(s.code))
            continue;
        // Escaping is needed because the name goes into XML: the & of "Coast & Crest Cars" would
        // otherwise make the picture malformed.
        QString name = QString::fromUtf8(s.name).toHtmlEscaped();
        return (u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 64\" "
                "width=\"200\" height=\"64\"><rect width=\"200\" height=\"64\" rx=\"12\" "
                "fill=\"%1\"/><circle cx=\"32\" cy=\"32\" r=\"18\" fill=\"#FFFFFF\"/>"
                "<text x=\"32\" y=\"38\" font-family=\"sans-serif\" font-size=\"16\" "
                "font-weight=\"bold\" text-anchor=\"middle\" fill=\"%1\">%2</text>"
                "<text x=\"60\" y=\"38\" font-family=\"sans-serif\" font-size=\"14\" "
                "fill=\"#FFFFFF\">%3</text></svg>"_s)
            .arg(QLatin1StringView(s.colour), QString(QLatin1Char(s.name[0])), name)
            .toUtf8();
    }
    return {};
}

// Shows the currency's symbol, not its code, and gives empty bytes when currencyRate does not know
// the code.
QByteArray currencySvg(const QString &code)
{
    const CurrencyRate *rate = currencyRate(code);
    if (!rate)
        return {};
    return (u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\" width=\"48\" "
            "height=\"48\"><circle cx=\"24\" cy=\"24\" r=\"22\" fill=\"#ECEFF1\" "
            "stroke=\"#90A4AE\" stroke-width=\"2\"/><text x=\"24\" y=\"30\" "
            "font-family=\"sans-serif\" font-size=\"14\" text-anchor=\"middle\" "
            "fill=\"#37474F\">%1</text></svg>"_s)
        .arg(QString::fromUtf8(rate->symbol).toHtmlEscaped())
        .toUtf8();
}

} // namespace

// Tells from the supplier's code whether damage and theft protection come with the rate. A code
// that is not in the table counts as included.
bool rateIncludesProtection(const QString &supplier)
{
    for (const Supplier &s : kSuppliers) {
        if (supplier == QLatin1StringView(s.code))
            return s.protectionInRate;
    }
    return true;
}

QString encodeRateReference(const RateReference &reference)
{
    // The extra fields go in first, so that the reference's own fields overwrite any extra one
    // with the same name.
    QJsonObject object = reference.extra;
    object.insert(u"offer"_s, reference.offer);
    object.insert(u"supplier"_s, reference.supplier);
    object.insert(u"pickUp"_s, reference.search.pickUp);
    object.insert(u"dropOff"_s, reference.search.dropOff);
    object.insert(u"from"_s, reference.search.from);
    object.insert(u"to"_s, reference.search.to);
    object.insert(u"driverAge"_s, reference.search.driverAge);
    object.insert(u"residency"_s, reference.search.residency);
    object.insert(u"currency"_s, reference.search.currency);
    object.insert(u"amount"_s, reference.amount);
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

// Reverses encodeRateReference. Only the offer and the amount are required here; the other fields
// may come out empty, and offerForReference therefore validates the search afterwards.
std::optional<RateReference> decodeRateReference(const QString &text)
{
    const auto object = objectFromBase64(text.toLatin1(), QByteArray::Base64Encoding);
    if (!object || !object->value(u"offer"_s).isString() || !object->value(u"amount"_s).isDouble())
        return std::nullopt;
    RateReference reference;
    reference.offer = object->value(u"offer"_s).toString();
    reference.supplier = object->value(u"supplier"_s).toString();
    reference.search = searchFrom(*object);
    reference.amount = object->value(u"amount"_s).toDouble();
    // The keys that have members of their own. All others are carried in `extra`, so decoding and
    // encoding again loses nothing; a new member's key must be added here, or it would turn up in
    // both.
    static const QStringList ours{u"offer"_s,    u"supplier"_s, u"pickUp"_s,    u"dropOff"_s,
                                  u"from"_s,     u"to"_s,       u"driverAge"_s, u"residency"_s,
                                  u"currency"_s, u"amount"_s};
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (!ours.contains(it.key()))
            reference.extra.insert(it.key(), it.value());
    }
    return reference;
}

QString encodeReferenceAvail(const AvailSearch &search)
{
    // The fresh identifier makes the references of two equal searches differ. decodeReferenceAvail
    // insists on its presence but does not hand it back.
    const QJsonObject object{
        {u"search"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {u"pickUp"_s, search.pickUp},
        {u"dropOff"_s, search.dropOff},
        {u"from"_s, search.from},
        {u"to"_s, search.to},
        {u"driverAge"_s, search.driverAge},
        {u"residency"_s, search.residency},
        {u"currency"_s, search.currency},
    };
    return u"AV1."_s + QString::fromLatin1(toBase64Url(object));
}

std::optional<AvailSearch> decodeReferenceAvail(const QString &text)
{
    // The prefix tells this reference from a rate reference, which has none; its four characters
    // are what mid(4) cuts off below.
    if (!text.startsWith(u"AV1."_s))
        return std::nullopt;
    const auto object = objectFromBase64(
        text.mid(4).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (!object || !object->value(u"search"_s).isString())
        return std::nullopt;
    return searchFrom(*object);
}

// Returns the first problem as a message, or an empty string for a usable search. A search that
// passes has two known places, readable dates in the right order and a currency in the table,
// which priceOf, offer and offerForReference depend on.
QString validate(const AvailSearch &search)
{
    if (!locationByCode(search.pickUp))
        return u"Unknown pick-up location %1"_s.arg(search.pickUp);
    if (!locationByCode(search.dropOff))
        return u"Unknown drop-off location %1"_s.arg(search.dropOff);
    const QDateTime from = readDateTime(search.from);
    const QDateTime to = readDateTime(search.to);
    if (!from.isValid())
        return u"pickupDateTime must look like 2024-06-01T10:00:00.001Z"_s;
    if (!to.isValid())
        return u"dropoffDateTime must look like 2024-06-01T10:00:00.001Z"_s;
    // Comes after both validity checks, since the order of two dates has a meaning only when each
    // could be read. Equal times are refused as well.
    if (to <= from)
        return u"The drop-off must come after the pick-up"_s;
    if (from.daysTo(to) > 90)
        return u"Rentals last at most 90 days"_s;
    // Both ends are allowed: 18 and 99 pass, 17 and 100 do not.
    if (search.driverAge < 18 || search.driverAge > 99)
        return u"Driver age must be between 18 and 99"_s;
    if (!currencyRate(search.currency))
        return u"Unsupported currency %1"_s.arg(search.currency);
    if (search.residency.size() != 2)
        return u"residency must be a two-letter country code"_s;
    return {};
}

// Counts started periods of 24 hours, and gives 0 for dates that cannot be read or are in the
// wrong order.
qint64 rentalDays(const AvailSearch &search)
{
    const QDateTime from = readDateTime(search.from);
    const QDateTime to = readDateTime(search.to);
    if (!from.isValid() || !to.isValid() || to <= from)
        return 0;
    const qint64 seconds = from.secsTo(to);
    // Adding 86399 rounds up: exactly 24 hours is (86400 + 86399) / 86400 = 1 day, one second more
    // makes 2. The lower limit matters for a rental shorter than a second, where the whole seconds
    // are 0.
    return std::max<qint64>(1, (seconds + 86399) / 86400);
}

// Finds places whose name, airport code, address, city or region contains the text, ignoring case
// and accents. An empty searchCode or typeFilter does not filter; otherwise it must match exactly.
// Results keep the order of the data.
QJsonArray findLocations(const QString &text, const QString &searchCode, const QString &typeFilter)
{
    const QString needle = folded(text.trimmed());
    QJsonArray found;
    // Every string contains the empty one, so without this return a blank text would list all
    // places.
    if (needle.isEmpty())
        return found;
    for (const QJsonValue &value : allLocations()) {
        const QJsonObject place = value.toObject();
        if (!searchCode.isEmpty() && place.value(u"searchCode"_s).toString() != searchCode)
            continue;
        if (!typeFilter.isEmpty() && place.value(u"type"_s).toString() != typeFilter)
            continue;
        const QJsonObject details = place.value(u"addressDetails"_s).toObject();
        // The line break between the fields keeps a text typed on one line from matching across
        // the end of one field and the start of the next.
        const QString haystack = folded(
            QStringList{place.value(u"name"_s).toString(), place.value(u"iataCode"_s).toString(),
                        place.value(u"address"_s).toString(), details.value(u"city"_s).toString(),
                        details.value(u"region"_s).toString()}
                .join(u'\n'));
        if (haystack.contains(needle))
            found.append(place);
    }
    return found;
}

std::optional<QJsonObject> locationByCode(const QString &code)
{
    // A place without an iataCode reads as an empty string here, so an empty code would match the
    // first such place.
    if (code.isEmpty())
        return std::nullopt;
    for (const QJsonValue &value : allLocations()) {
        const QJsonObject place = value.toObject();
        // Either the airport code or the place's own id will do; the first place that fits wins.
        if (place.value(u"iataCode"_s).toString() == code
            || place.value(u"id"_s).toString() == code)
            return place;
    }
    return std::nullopt;
}

// Answers a search with offers 0 to offerCount - 1, three sort orders and the filter values that
// occur among them. The search must have passed validate; a negative count is treated as 0 and
// gives empty lists.
QJsonObject availAnswer(const AvailSearch &search, int offerCount, const QString &imageBase)
{
    const qint64 days = rentalDays(search);
    const QJsonObject pickUp = locationByCode(search.pickUp).value_or(QJsonObject());
    const QJsonObject dropOff = locationByCode(search.dropOff).value_or(QJsonObject());
    const CurrencyRate &rate = *currencyRate(search.currency);
    offerCount = std::max(0, offerCount);

    QList<OfferPrice> prices(offerCount);
    for (int i = 0; i < offerCount; ++i)
        prices[i] = priceOf(i, search, days);
    QList<int> byPrice(offerCount);
    std::iota(byPrice.begin(), byPrice.end(), 0);
    // A stable sort leaves equal prices in index order, so the same search is ranked the same way
    // each time.
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [&prices](int a, int b) { return prices[a].amount < prices[b].amount; });
    // Desks of lower-numbered suppliers sit closer to the place.
    QList<int> byDistance(offerCount);
    std::iota(byDistance.begin(), byDistance.end(), 0);
    // Orders by supplier index alone, without measuring. With ten offers the order is 0, 8, 1, 9,
    // 2, 3 and so on, as offers 8 and 9 belong to suppliers 0 and 1 again.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](int a, int b) { return a % kSupplierCount < b % kSupplierCount; });
    // These turn the orders around: byPrice gives the offer at a rank, priceRank the rank of an
    // offer. Prices 50, 30, 40 give byPrice 1, 2, 0 and priceRank 2, 0, 1.
    QList<qint64> priceRank(offerCount), distanceRank(offerCount);
    for (int rank = 0; rank < offerCount; ++rank) {
        priceRank[byPrice[rank]] = rank;
        distanceRank[byDistance[rank]] = rank;
    }

    QJsonArray vehicles;
    QStringList transmissions, fuels, categories, mileages, features;
    // Keeps each value once, in the order in which it first occurs, so the filters list only what
    // the offers really contain.
    const auto note = [](QStringList &list, const QString &value) {
        if (!list.contains(value))
            list.append(value);
    };
    QStringList recommended, cheapest, closest;
    for (int i = 0; i < offerCount; ++i) {
        QJsonObject vehicle = offer(i, search, days, pickUp, dropOff, imageBase, prices[i]);
        vehicle.insert(
            u"sortBy"_s,
            QJsonArray{QJsonObject{{u"name"_s, u"recommended"_s}, {u"sortIndex"_s, i}},
                       QJsonObject{{u"name"_s, u"price"_s}, {u"sortIndex"_s, priceRank[i]}},
                       QJsonObject{{u"name"_s, u"distance to location"_s},
                                   {u"sortIndex"_s, distanceRank[i]}}});
        const Model &model = kModels[(i * 3 + i / kSupplierCount) % kModelCount];
        note(transmissions, vehicle.value(u"transmissionType"_s).toString());
        note(fuels, vehicle.value(u"fuelType"_s).toString());
        note(categories, carCategory(model));
        note(mileages, vehicle.value(u"mileage"_s).toString());
        for (const QJsonValue &feature : vehicle.value(u"merchandisingFeatures"_s).toArray())
            note(features, feature[u"text"_s][u"name"_s].toString());
        recommended.append(vehicle.value(u"id"_s).toString());
        vehicles.append(vehicle);
    }
    // Needs a loop of its own: the id at a given rank may belong to any offer, so `recommended`
    // must be complete before it can be looked up by offer index.
    for (int i = 0; i < offerCount; ++i) {
        cheapest.append(recommended[byPrice[i]]);
        closest.append(recommended[byDistance[i]]);
    }

    // Repeats the search as understood, with the reference from which decodeReferenceAvail can
    // restore it. The execTime is computed from the number of offers and not measured: 800 offers
    // give 280.
    const QJsonObject selection{
        {u"pickupLocation"_s, search.pickUp},
        {u"dropoffLocation"_s, search.dropOff},
        {u"pickupDateTime"_s, search.from},
        {u"dropoffDateTime"_s, search.to},
        {u"driverAge"_s, search.driverAge},
        {u"days"_s, days},
        {u"currencyCode"_s, search.currency},
        {u"currencyImage"_s, imageBase + u"/images/currencies/"_s + search.currency + u".svg"_s},
        {u"currencySymbol"_s, QString::fromUtf8(rate.symbol)},
        {u"execTime"_s, qint64(180 + offerCount / 8)},
        {u"referenceAvail"_s, encodeReferenceAvail(search)},
        {u"totalVehicles"_s, offerCount},
    };
    const QJsonObject filters{
        {u"transmissionType"_s, QJsonArray::fromStringList(transmissions)},
        {u"fuelType"_s, QJsonArray::fromStringList(fuels)},
        {u"carCategory"_s, QJsonArray::fromStringList(categories)},
        {u"mileage"_s, QJsonArray::fromStringList(mileages)},
        {u"merchandisingFeatures"_s, QJsonArray::fromStringList(features)},
    };
    // The sorting lists and the sortBy entries of the vehicles say the same thing in two forms and
    // come from the same two orders, so a change to one has to reach the other.
    return QJsonObject{
        {u"selection"_s, selection},
        {u"vehicles"_s, vehicles},
        {u"sorting"_s,
         QJsonArray{
             QJsonObject{{u"indexes"_s, QJsonArray::fromStringList(recommended)},
                         {u"name"_s, u"recommended"_s}},
             QJsonObject{{u"indexes"_s, QJsonArray::fromStringList(cheapest)},
                         {u"name"_s, u"price"_s}},
             QJsonObject{{u"indexes"_s, QJsonArray::fromStringList(closest)},
                         {u"name"_s, u"distance to location"_s}},
         }},
        {u"availFilterOptions"_s, filters},
        {u"traceId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
}

// Rebuilds the offer a rate reference stands for, or gives nullopt if the reference cannot be
// decoded, its search is not valid or its id is not one that offerId makes. The result has no
// sortBy, which only availAnswer adds.
std::optional<QJsonObject> offerForReference(const QString &text, const QString &imageBase)
{
    const auto reference = decodeRateReference(text);
    // Has to come before the offer is built: the location lookups and the currency rate are
    // dereferenced below without further tests.
    if (!reference || !validate(reference->search).isEmpty())
        return std::nullopt;
    bool ok = false;
    // Takes the part after the last hyphen: "CRST-FDAE-0010" gives "0010", which reads as 10. The
    // id is then made again from that index and compared whole, so a supplier or model part that
    // does not belong to the index is refused.
    const int index = reference->offer.section(u'-', -1).toInt(&ok);
    if (!ok || index < 0 || offerId(index) != reference->offer)
        return std::nullopt;
    const qint64 days = rentalDays(reference->search);
    // The price is worked out again from the index and the search; the amount inside the reference
    // is not used here.
    QJsonObject vehicle =
        offer(index, reference->search, days, *locationByCode(reference->search.pickUp),
              *locationByCode(reference->search.dropOff), imageBase,
              priceOf(index, reference->search, days));
    return vehicle;
}

// Takes a path such as "vehicles/suv.svg" and returns the drawing with its content type. The
// pattern allows three folders and a name of letters only; a name that no table knows yields empty
// bytes and so nullopt.
std::optional<std::pair<QByteArray, QByteArray>> image(const QString &path)
{
    static const QRegularExpression pattern(
        u"^(vehicles|suppliers|currencies)/([A-Za-z]+)\\.svg$"_s);
    const auto match = pattern.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    const QString folder = match.captured(1);
    const QString name = match.captured(2);
    // The last branch needs no test of its own, as the pattern leaves "currencies" as the only
    // folder remaining.
    QByteArray svg = folder == u"vehicles"_s    ? vehicleSvg(name)
                     : folder == u"suppliers"_s ? supplierSvg(name)
                                                : currencySvg(name);
    if (svg.isEmpty())
        return std::nullopt;
    return std::pair{svg, QByteArrayLiteral("image/svg+xml")};
}

// Gives the start of the picture addresses, without a slash added at the end, since the offers
// append "/images/...". The scheme is https whatever the request used.
QString imageBase(const QHttpServerRequest &request, const StandinServer &server)
{
    // Only a plain host name is echoed into the addresses; anything else gets the public host.
    static const QRegularExpression plainHost(u"^[A-Za-z0-9.-]+(:[0-9]{1,5})?$"_s);
    QString host = QString::fromLatin1(headerValue(request, "Host")).trimmed();
    // The port is cut off for the checks only, because setAddress would not recognise an IP
    // address with a port behind it; a host name that is accepted keeps its port in the result.
    const QString name = host.section(u':', 0, 0);
    QHostAddress address;
    // A missing header fails the pattern too, as does a bracketed IPv6 address, so both lead to
    // the public host, like a plain IPv4 address and localhost.
    if (!plainHost.match(host).hasMatch() || address.setAddress(name) || name == u"localhost"_s)
        host = server.publicHost();
    return u"https://"_s + host + QLatin1StringView(kPathPrefix);
}

} // namespace tarvo::standin::catalogue
