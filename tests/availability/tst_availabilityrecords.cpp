/*
 * Checks how availability answers, location lists, vehicles and costs are decoded from JSON and
 * written back. Most cases load a JSON fixture, change one value with edited(), turn the result
 * into bytes with bytesOf() and hand them to json::decode, which returns a record or throws
 * json::DecodeError. Slots ending in _data fill a table, and Qt Test runs the slot of the same
 * name once per row. The test object has no fields, so each slot builds its own input and the
 * slots do not depend on their order.
 */
#include "models/availability/AvailResponse.h"
#include "models/availability/Location.h"
#include "models/availability/Vehicle.h"
#include "models/booking/Cost.h"
#include "network/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// A file that cannot be opened ends the whole run through qFatal, because the cases built on it
// could say nothing useful.
QJsonObject fixture(const QString &name)
{
    // The path is joined by the compiler from adjacent string literals, so TARVO_TEST_DATA must be
    // defined as a quoted string, not as a bare path.
    QFile file(QStringLiteral(TARVO_TEST_DATA "/availability/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    // Text that does not parse gives a null document and so an empty object. A malformed fixture
    // therefore shows up as failing cases later, not as an abort here.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Sets (or, for an undefined value, removes) the value at a "/"-separated path of keys and
// array indexes.
QJsonValue edited(const QJsonValue &node, QStringView path, const QJsonValue &value)
{
    // Splits off the first segment: "vehicles/0/name" gives head "vehicles" and rest "0/name". The
    // last segment has no slash, so rest is empty, which marks the place where the value is set.
    const qsizetype slash = path.indexOf(u'/');
    const QString head = path.left(slash < 0 ? path.size() : slash).toString();
    const QStringView rest = slash < 0 ? QStringView() : path.mid(slash + 1);
    // The node, not the path, decides how head is read: as an index in an array, as a key in an
    // object.
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        // The index must already exist in the array, since elements are replaced here and not
        // appended. Paths such as "vehicles/0/name" thus rely on the fixture having at least one
        // vehicle.
        const int index = head.toInt();
        // Recursion rebuilds each container on the way back up. The arrays and objects are value
        // copies, so the caller's node keeps its old content and can serve as the base of further
        // edits.
        array[index] = rest.isEmpty() ? value : edited(array[index], rest, value);
        return array;
    }
    // A missing or non-object node becomes an empty object here, so absent parents on the path are
    // created as objects. A numeric segment below an absent key would then become the key "0", not
    // an array element.
    QJsonObject object = node.toObject();
    if (rest.isEmpty()) {
        // Undefined drops the key, while a null value is inserted like any other. The tables
        // depend on this difference between an absent key and a key holding null.
        if (value.isUndefined())
            object.remove(head);
        else
            object.insert(head, value);
    } else {
        object.insert(head, edited(object.value(head), rest, value));
    }
    return object;
}

// A JSON document holds an array or an object at its root, so those are the two cases. A value
// that is neither comes out as an empty object.
QByteArray bytesOf(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Undefined has no spelling in JSON, so it can serve as the marker by which edited() knows to take
// the key out.
const QJsonValue removed(QJsonValue::Undefined);
// Leaves the key in place with an explicit null, which the decoder may treat differently from a
// missing key.
const QJsonValue null(QJsonValue::Null);

} // namespace

// Qt Test finds the private slots through the meta-object, so a new case must be declared here to
// run. A table slot must be named exactly like its test plus _data.
class TestAvailabilityRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoding_data();
    void decoding();
    void answerKeepsAbsentAndEmptyApart();
    void filterOptionsKeepNullElements();
    void offerValues();
    void locationValues();
    void locationKinds();
    void sortOptionEquality();
    void vehicleFromOfferFillsGaps();
    void vehicleFromJsonKeepsGaps();
    void vehicleFaultsInReadingOrder_data();
    void vehicleFaultsInReadingOrder();
    void vehicleWithoutPricesHasNoFirstPrice();
    void sampleVehicle();
    void imageAddresses_data();
    void imageAddresses();
    void encoding();
};

// Each row names a record, one path to change, the new value and whether decoding should still
// succeed. The rest of the record stays valid, so a failure can be put down to that one change.
void TestAvailabilityRecords::decoding_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("decodes");

    // The parameter type turns texts, numbers, arrays and objects into QJsonValue, which has to
    // match the column's declared type. A record name other than "answer", "locations" or
    // "vehicle" is decoded as a Cost.
    const auto row = [](const char *name, const char *record, const char *path,
                        const QJsonValue &value, bool decodes) {
        QTest::newRow(name) << QString::fromLatin1(record) << QString::fromLatin1(path) << value
                            << decodes;
    };
    // The answer of "/avail" and its selection.
    row("answer as fixture", "answer", "traceId", u"t"_s, true);
    // The selection is required: an absent key and a null both fail, unlike the optional
    // totalVehicles further down, which accepts both.
    row("selection missing", "answer", "selection", removed, false);
    row("selection null", "answer", "selection", null, false);
    row("referenceAvail missing", "answer", "selection/referenceAvail", removed, false);
    row("days missing", "answer", "selection/days", removed, false);
    row("execTime missing", "answer", "selection/execTime", removed, false);
    row("days as text", "answer", "selection/days", u"3"_s, false);
    row("days a fraction", "answer", "selection/days", 3.5, false);
    row("driverAge a fraction", "answer", "selection/driverAge", 30.5, false);
    // Whole-number fields are judged by value, not by spelling: 3.0 counts as 3 and passes, while
    // 3.5 is refused and not rounded.
    row("days written 3.0", "answer", "selection/days", 3.0, true);
    row("currencyImage null", "answer", "selection/currencyImage", null, false);
    row("totalVehicles missing", "answer", "selection/totalVehicles", removed, true);
    row("totalVehicles null", "answer", "selection/totalVehicles", null, true);
    row("vehicles null", "answer", "vehicles", null, true);
    // Being optional covers absence and null only. A value of the wrong kind, here an object in
    // place of a list, still fails.
    row("vehicles not a list", "answer", "vehicles", QJsonObject(), false);
    row("sorting empty", "answer", "sorting", QJsonArray(), true);
    row("sorting without indexes", "answer", "sorting/0/indexes", removed, false);
    // A null inside a sort option's indexes is an error, whereas the lists of filter options keep
    // null elements, as filterOptionsKeepNullElements() shows.
    row("sorting index null", "answer", "sorting/0/indexes", QJsonArray{u"a"_s, null}, false);
    row("sorting name number", "answer", "sorting/0/name", 1, false);
    row("filter option number", "answer", "availFilterOptions/fuelType", QJsonArray{1}, false);
    row("filter options null", "answer", "availFilterOptions", null, true);
    row("traceId number", "answer", "traceId", 7, false);
    // Unknown keys are skipped, so additions to the service's answer do not break decoding.
    row("unknown key at root", "answer", "surprise", QJsonArray{1, 2}, true);
    // One offer: a failure anywhere fails the whole answer.
    row("offer name missing", "answer", "vehicles/0/name", removed, false);
    row("offer name null", "answer", "vehicles/0/name", null, false);
    row("offer name number", "answer", "vehicles/0/name", 5, false);
    row("offer orSimilar missing", "answer", "vehicles/0/orSimilar", removed, false);
    row("offer duration a fraction", "answer", "vehicles/0/duration", 3.5, false);
    row("offer duration text", "answer", "vehicles/0/duration", u"3"_s, false);
    // 1e19 is a whole number, so the fraction check does not catch it. It lies above the largest
    // signed 64-bit value, about 9.22e18, and must be refused for its range.
    row("offer duration too big", "answer", "vehicles/0/duration", 1e19, false);
    row("offer prices missing", "answer", "vehicles/0/prices", removed, false);
    row("offer prices null", "answer", "vehicles/0/prices", null, false);
    // A required list may be empty. What fails in the two rows before is the lack of a list, not
    // the lack of elements.
    row("offer prices empty", "answer", "vehicles/0/prices", QJsonArray(), true);
    row("offer freeInclusions missing", "answer", "vehicles/0/freeInclusions", removed, false);
    row("offer freeInclusions empty", "answer", "vehicles/0/freeInclusions", QJsonArray(), true);
    // Door, baggage and passenger counts are text in this record, and a number is refused rather
    // than converted.
    row("offer doorCount number", "answer", "vehicles/0/doorCount", 4, false);
    row("offer baggageQuantity number", "answer", "vehicles/0/baggageQuantity", 2, false);
    row("offer baggageSmallQuantity number", "answer", "vehicles/0/baggageSmallQuantity", 1, false);
    row("offer passengerQuantity number", "answer", "vehicles/0/passengerQuantity", 5, false);
    // Booleans are strict too: 1 does not stand for true.
    row("offer airConditionInd 1", "answer", "vehicles/0/airConditionInd", 1, false);
    row("offer airConditionInd null", "answer", "vehicles/0/airConditionInd", null, true);
    row("offer id number", "answer", "vehicles/0/id", 12, false);
    row("offer unknown key", "answer", "vehicles/0/colour", u"red"_s, true);
    row("offer pickup null", "answer", "vehicles/0/pickupLocation", null, true);
    // An optional object may be null as a whole, but once present it must be complete. The pickup
    // location passes as null and fails without its phone.
    row("offer pickup without phone", "answer", "vehicles/0/pickupLocation/phone", removed, false);
    row("offer pickup name null", "answer", "vehicles/0/pickupLocation/name", null, false);
    // Coordinates accept an integer such as 52, since widening to a floating-point value loses
    // nothing. The reverse, a fraction in a whole-number field, is refused.
    row("offer pickup latitude integer", "answer", "vehicles/0/pickupLocation/latitude", 52, true);
    row("offer pickup country missing", "answer",
        "vehicles/0/pickupLocation/addressDetails/country", removed, false);
    row("offer sortBy index fraction", "answer", "vehicles/0/sortBy/0/sortIndex", 1.5, false);
    row("offer sortBy name missing", "answer", "vehicles/0/sortBy/0/name", removed, false);
    // The cost key is required in a price, yet its object may be empty, because the keys within it
    // are optional.
    row("price cost empty", "answer", "vehicles/0/prices/0/cost", QJsonObject(), true);
    row("price cost missing", "answer", "vehicles/0/prices/0/cost", removed, false);
    row("price reference number", "answer", "vehicles/0/prices/0/reference", 1, false);
    row("cost amount text", "answer", "vehicles/0/prices/0/cost/amount", u"9"_s, false);
    row("cost rate a fraction", "answer", "vehicles/0/prices/0/cost/rate", 1.5, false);
    row("cost zero null", "answer", "vehicles/0/prices/0/cost/zero", null, true);
    row("discount null", "answer", "vehicles/0/prices/0/discount", null, true);
    row("discount percentage missing", "answer", "vehicles/0/prices/0/discount/percentageDiscount",
        removed, false);
    row("discount percentage a fraction", "answer",
        "vehicles/0/prices/0/discount/percentageDiscount", 12.5, false);
    row("original price symbol missing", "answer",
        "vehicles/0/prices/0/discount/originalPrice/symbol", removed, false);
    row("earn currency missing", "answer", "vehicles/0/prices/0/earn/currency", removed, false);
    // Replaces the whole inclusion: text alone is enough, while code alone fails in the next row,
    // so text is the required part.
    row("inclusion only text", "answer", "vehicles/0/freeInclusions/0",
        QJsonObject{{u"text"_s, QJsonObject{{u"name"_s, u"Tax"_s}}}}, true);
    row("inclusion only code", "answer", "vehicles/0/freeInclusions/0",
        QJsonObject{{u"code"_s, u"TF"_s}}, false);
    row("inclusion name null", "answer", "vehicles/0/freeInclusions/0/text/name", null, false);
    row("fuel policy empty", "answer", "vehicles/0/fuelPolicy", QJsonObject(), true);
    row("fuel policy text name number", "answer", "vehicles/0/fuelPolicy/text/name", 3, false);
    row("feature empty", "answer", "vehicles/0/merchandisingFeatures/0", QJsonObject(), true);
    // "/locations".
    row("locations as fixture", "locations", "extra", true, true);
    row("locations missing", "locations", "locations", removed, false);
    row("locations empty", "locations", "locations", QJsonArray(), true);
    row("location empty object", "locations", "locations/0", QJsonObject(), true);
    row("location id number", "locations", "locations/0/id", 3, false);
    row("location latitude integer", "locations", "locations/0/latitude", 52, true);
    row("location latitude text", "locations", "locations/0/latitude", u"52"_s, false);
    // An unknown kind does not fail the location. Decoding a list of LocationTypes directly is
    // stricter and throws on unknown text, as locationKinds() checks.
    row("location unknown kind", "locations", "locations/0/type", u"harbour"_s, true);
    row("location address null", "locations", "locations/0/addressDetails", null, true);
    row("location country code missing", "locations", "locations/0/addressDetails/countryCode",
        removed, false);
    row("location city number", "locations", "locations/0/addressDetails/city", 1, false);
    // A vehicle as the reservation answer carries it.
    row("vehicle as fixture", "vehicle", "extra", 1, true);
    // This row removes more than its path says: decoding() also takes out id and vehicleGroup for
    // it.
    row("vehicle desc id group missing", "vehicle", "desc", removed, true);
    row("vehicle name missing", "vehicle", "name", removed, false);
    row("vehicle doorCount missing", "vehicle", "doorCount", removed, false);
    row("vehicle duration missing", "vehicle", "duration", removed, false);
    row("vehicle duration a fraction", "vehicle", "duration", 10.5, false);
    // Required here, although an offer accepts null for the same key. The vehicle and the offer
    // have separate rules despite their shared key names.
    row("vehicle airConditionInd missing", "vehicle", "airConditionInd", removed, false);
    row("vehicle vendorImage null", "vehicle", "vendorImage", null, false);
    row("vehicle isManual missing", "vehicle", "isManual", removed, true);
    row("vehicle isManual text", "vehicle", "isManual", u"yes"_s, false);
    // A vehicle may lack prices altogether, whereas an offer without that key fails.
    row("vehicle prices missing", "vehicle", "prices", removed, true);
    row("vehicle prices empty", "vehicle", "prices", QJsonArray(), true);
    row("vehicle price without cost", "vehicle", "prices/0/cost", removed, false);
    // Cost reads every key as optional.
    row("cost fixture", "cost", "amount", 12.5, true);
    row("cost amount missing", "cost", "amount", removed, true);
    row("cost amount null", "cost", "amount", null, true);
    row("cost amount text", "cost", "amount", u"12"_s, false);
    row("cost currency number", "cost", "currency", 978, false);
    row("cost rate a fraction", "cost", "rate", 0.5, false);
    row("cost rate whole", "cost", "rate", 2, true);
}

// Runs one table row: picks the base record, applies the edit and compares the outcome, a normal
// return or a DecodeError, with the expected one.
void TestAvailabilityRecords::decoding()
{
    QFETCH(QString, record);
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(bool, decodes);

    QJsonObject base;
    // The names must match those in the table. Costs have no fixture file, so their base is
    // written out in the last branch.
    if (record == u"answer"_s)
        base = fixture(u"avail_answer.json"_s);
    else if (record == u"locations"_s)
        base = fixture(u"locations.json"_s);
    else if (record == u"vehicle"_s)
        base = fixture(u"vehicle.json"_s);
    else
        base = QJsonObject{{u"amount"_s, 1.0}, {u"currency"_s, u"EUR"_s}, {u"symbol"_s, u"€"_s}};
    // A path can remove one key only, so the other two keys of the group are taken out of the base
    // first. edited() then removes desc itself.
    if (record == u"vehicle"_s && path == u"desc"_s) {
        base.remove(u"id"_s);
        base.remove(u"vehicleGroup"_s);
    }
    const QByteArray bytes = bytesOf(edited(base, path, value));

    try {
        if (record == u"answer"_s)
            json::decode<AvailResponse>(bytes);
        else if (record == u"locations"_s)
            json::decode<LocationResponse>(bytes);
        else if (record == u"vehicle"_s)
            json::decode<Vehicle>(bytes);
        else
            json::decode<Cost>(bytes);
        // Reached only when decode returned without throwing, so a row that expects failure is
        // reported here.
        QVERIFY2(decodes, "decoded although it should fail");
    } catch (const json::DecodeError &error) {
        // A row that should decode fails with the decoder's own message, which helps to find the
        // offending value. Exceptions of other types are not caught here.
        QVERIFY2(!decodes, qPrintable(error.message()));
    }
}

// An absent or null list decodes to an empty optional, while an empty list gives an optional that
// holds a list of size zero. Callers can thus tell "not sent" from "nothing found".
void TestAvailabilityRecords::answerKeepsAbsentAndEmptyApart()
{
    const QJsonObject base = fixture(u"avail_answer.json"_s);
    // The base is captured by reference and edited() works on copies, so each call starts from the
    // untouched fixture and the edits do not add up.
    const auto decode = [&base](const char *path, const QJsonValue &value) {
        return json::decode<AvailResponse>(bytesOf(edited(base, QString::fromLatin1(path), value)));
    };
    QVERIFY(!decode("vehicles", removed).vehicles.has_value());
    QVERIFY(!decode("vehicles", null).vehicles.has_value());
    const auto empty = decode("vehicles", QJsonArray());
    QVERIFY(empty.vehicles.has_value());
    QVERIFY(empty.vehicles->isEmpty());
    QVERIFY(!decode("selection/totalVehicles", null).selection.totalVehicles.has_value());
    QVERIFY(decode("sorting", QJsonArray()).sorting->isEmpty());

    // The values below are tied to the fixture's content: a change to avail_answer.json must be
    // matched here.
    const AvailResponse full = json::decode<AvailResponse>(bytesOf(base));
    QCOMPARE(full.selection.totalVehicles, 1);
    QCOMPARE(full.selection.days, 3);
    QCOMPARE(full.selection.referenceAvail, u"AV1.eyJzZWFyY2giOiJmaXh0dXJlIn0"_s);
    QCOMPARE(full.vehicles->size(), 1);
    QCOMPARE(full.sorting->size(), 3);
    QCOMPARE(full.sorting->first().indexes, QStringList{u"ELMS-IFAE-0004"_s});
    QCOMPARE(full.traceId, u"3f0c9a52-5d1e-4c1e-9a57-0c7b6a2f1d10"_s);
}

void TestAvailabilityRecords::filterOptionsKeepNullElements()
{
    // edited() returns a QJsonValue, so the result is turned back into an object before it is
    // serialised.
    const QJsonObject answer =
        edited(fixture(u"avail_answer.json"_s), u"availFilterOptions/mileage",
               QJsonArray{u"Unlimited"_s, null})
            .toObject();
    const AvailResponse decoded = json::decode<AvailResponse>(bytesOf(answer));
    const AvailFilterOptions options = *decoded.availFilterOptions;
    QCOMPARE(options.mileage->size(), 2);
    QCOMPARE(options.mileage->at(0), u"Unlimited"_s);
    // The null stays as an element without a value instead of being dropped, so the list keeps its
    // size of 2 and its positions.
    QVERIFY(!options.mileage->at(1).has_value());
    // Written back, the absent element is a null again and absent lists stay out.
    AvailFilterOptions partial;
    // Only one list is set. Comparing with the full object then proves that no key is written for
    // the lists left unset.
    partial.mileage = options.mileage;
    QCOMPARE(partial.toJson(), (QJsonObject{{u"mileage"_s, QJsonArray{u"Unlimited"_s, null}}}));
}

void TestAvailabilityRecords::offerValues()
{
    const AvailResponse answer =
        json::decode<AvailResponse>(bytesOf(fixture(u"avail_answer.json"_s)));
    // This reference points into answer, which has to stay alive and unchanged while offer is
    // used.
    const VehicleResponse &offer = answer.vehicles->first();
    QCOMPARE(offer.name, u"Volkswagen ID.4"_s);
    QCOMPARE(offer.duration, 3);
    QCOMPARE(offer.isElectric, true);
    QCOMPARE(offer.onRequest, false);
    QVERIFY(offer.pickupLocation.has_value());
    QVERIFY(!offer.pickupLocation->phone.isEmpty());
    const Price price = *offer.firstPrice();
    QCOMPARE(price.cost.currency, u"GBP"_s);
    QCOMPARE(price.cost.fromCurrency, u"EUR"_s);
    QCOMPARE(price.discount->percentageDiscount, 10);
    QCOMPARE(price.earn->amount, 1500.0);
    QCOMPARE(price.earn->currency, u"points"_s);
    // Checks just that the reference decodes from Base64 to some bytes; their content is not
    // examined here.
    QVERIFY(!QByteArray::fromBase64(price.reference->toLatin1()).isEmpty());

    // The smallest offer the service may send.
    const QJsonObject minimal{{u"duration"_s, 2},
                              {u"freeInclusions"_s, QJsonArray()},
                              {u"name"_s, u"Fiat 500"_s},
                              {u"orSimilar"_s, false},
                              {u"prices"_s, QJsonArray{QJsonObject{{u"cost"_s, QJsonObject()}}}}};
    // With five keys and an empty cost, every optional field checked below must come out unset,
    // and the cost must fall back to amount 0.0 and an empty currency.
    const VehicleResponse small = json::decode<VehicleResponse>(bytesOf(minimal));
    QVERIFY(!small.id && !small.airConditionInd && !small.fuelPolicy && !small.sortBy
            && !small.pickupLocation && !small.vendorImage && !small.merchandisingFeatures);
    QCOMPARE(small.prices.first().cost.amount, 0.0);
    QVERIFY(small.prices.first().cost.currency.isEmpty());
}

// Covers the values read from the list and the choice made by code(): the airport answers "DUB",
// while the station, which has no IATA code, answers with its id.
void TestAvailabilityRecords::locationValues()
{
    const LocationResponse answer =
        json::decode<LocationResponse>(bytesOf(fixture(u"locations.json"_s)));
    QCOMPARE(answer.locations.size(), 2);
    const Location &airport = answer.locations.first();
    QCOMPARE(airport.kind(), LocationTypes::airport);
    QCOMPARE(airport.code(), u"DUB"_s);
    QCOMPARE(airport.addressDetails->countryCode, u"IE"_s);
    const Location &station = answer.locations.at(1);
    QVERIFY(!station.iataCode.has_value());
    QCOMPARE(station.code(), station.id.value());

    const Location whole = json::decode<Location>(R"({"latitude":52,"longitude":-6})");
    QCOMPARE(whole.latitude, 52.0);
    const Location nothing = json::decode<Location>("{}");
    QVERIFY(!nothing.id && !nothing.type && !nothing.name && !nothing.addressDetails
            && !nothing.latitude && !nothing.iataCode && !nothing.searchCode);
    // With neither an IATA code nor an id, code() returns an empty text rather than failing.
    QVERIFY(nothing.code().isEmpty());
    // An empty IATA code is still the code.
    QCOMPARE(json::decode<Location>(R"({"id":"X-1","iataCode":""})").code(), QString(""));
}

void TestAvailabilityRecords::locationKinds()
{
    const QList<LocationTypes> all = locationTypes::allCases();
    // Count, first and last element pin the list of kinds, so adding or reordering a kind means
    // changing these lines as well.
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.first(), LocationTypes::airport);
    QCOMPARE(all.last(), LocationTypes::country);
    // Turning each kind into its raw text and back must return the same kind, which also rules out
    // two kinds sharing one raw text.
    for (LocationTypes type : all)
        QCOMPARE(locationTypes::fromRawValue(locationTypes::rawValue(type)), type);
    QVERIFY(!locationTypes::fromRawValue(u"Airport").has_value());
    QVERIFY(!locationTypes::fromRawValue(u"").has_value());
    // Headings are not simply built from the kind's name: terminal gives "Railway Stations" and
    // country gives "City Stations".
    QCOMPARE(locationTypes::subheadingTitle(LocationTypes::terminal), u"Railway Stations"_s);
    QCOMPARE(locationTypes::subheadingTitle(LocationTypes::country), u"City Stations"_s);
    QCOMPARE(locationTypes::subheadingTitle(LocationTypes::district), u"Districts"_s);
    QCOMPARE(locationTypes::subheadingTitle(LocationTypes::airport), u"Airports"_s);
    QCOMPARE(json::decode<QList<LocationTypes>>(R"(["region","terminal"])"),
             (QList<LocationTypes>{LocationTypes::region, LocationTypes::terminal}));
    // Raw texts are case-sensitive: "region" decodes in the list above, while "Region" throws.
    QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                             json::decode<QList<LocationTypes>>(R"(["Region"])"));
}

// Name and index both count for equality, and the name is compared case-sensitively. Equal options
// must also have equal hashes, or lookups in QHash and QSet would miss them.
void TestAvailabilityRecords::sortOptionEquality()
{
    const SortOption price{u"price"_s, 2};
    QCOMPARE(price, (SortOption{u"price"_s, 2}));
    QCOMPARE(qHash(price), qHash(SortOption{u"price"_s, 2}));
    QVERIFY(price != (SortOption{u"Price"_s, 2}));
    QVERIFY(price != (SortOption{u"price"_s, 3}));
}

// Building a Vehicle from an offer replaces several missing values by an empty text or false,
// while mileage, the picture address and the optional objects stay unset.
void TestAvailabilityRecords::vehicleFromOfferFillsGaps()
{
    const QJsonObject minimal{{u"duration"_s, 4},
                              {u"freeInclusions"_s, QJsonArray()},
                              {u"name"_s, u"Renault Clio"_s},
                              {u"orSimilar"_s, true},
                              {u"prices"_s, QJsonArray()}};
    const Vehicle vehicle(json::decode<VehicleResponse>(bytesOf(minimal)));
    QCOMPARE(vehicle.id, QString(""));
    QCOMPARE(vehicle.desc, QString(""));
    QCOMPARE(vehicle.isElectric, false);
    QCOMPARE(vehicle.onRequest, false);
    QCOMPARE(vehicle.fuelType, QString(""));
    QCOMPARE(vehicle.baggageSmallQuantity, QString(""));
    QVERIFY(!vehicle.mileage.has_value());
    QVERIFY(!vehicle.pictureURL && !vehicle.merchandisingFeatures && !vehicle.sortBy
            && !vehicle.fuelPolicy && !vehicle.pickupLocation && !vehicle.dropoffLocation);
    // The offer's lists are required there, so the vehicle holds them even when empty. That
    // differs from a vehicle decoded from JSON without prices.
    QVERIFY(vehicle.prices.has_value() && vehicle.prices->isEmpty());
    QVERIFY(vehicle.freeInclusions.has_value() && vehicle.freeInclusions->isEmpty());
    QCOMPARE(vehicle.duration, 4);

    // Everything the offer has is carried over as it is; the description never is.
    const AvailResponse answer =
        json::decode<AvailResponse>(bytesOf(fixture(u"avail_answer.json"_s)));
    const VehicleResponse &offer = answer.vehicles->first();
    const Vehicle full(offer);
    // value() throws if the optional is empty, so the offer in the fixture must carry an id, and
    // further down a vendor image.
    QCOMPARE(full.id, offer.id.value());
    QCOMPARE(full.desc, QString(""));
    QCOMPARE(*full.prices, offer.prices);
    QCOMPARE(*full.freeInclusions, offer.freeInclusions);
    QCOMPARE(full.mileage, offer.mileage);
    QCOMPARE(full.pictureURL, offer.pictureURL);
    QCOMPARE(full.vendorImage, offer.vendorImage.value());
}

void TestAvailabilityRecords::vehicleFromJsonKeepsGaps()
{
    QJsonObject object = fixture(u"vehicle.json"_s);
    // All of these keys are removed together, so one decode shows which ones get a default and
    // which ones stay unset.
    for (const char *key : {"desc", "id", "vehicleGroup", "isManual", "limitedMileage",
                            "isElectric", "fuelType", "onRequest", "baggageSmallQuantity"})
        object.remove(QLatin1StringView(key));
    const Vehicle vehicle = json::decode<Vehicle>(bytesOf(object));
    QCOMPARE(vehicle.desc, QString(""));
    QCOMPARE(vehicle.id, QString(""));
    QCOMPARE(vehicle.vehicleGroup, QString(""));
    QCOMPARE(vehicle.baggageSmallQuantity, QString(""));
    QCOMPARE(vehicle.isManual, false);
    QCOMPARE(vehicle.limitedMileage, false);
    // Unlike a car built from an offer, these stay missing.
    QVERIFY(!vehicle.isElectric.has_value());
    QVERIFY(!vehicle.fuelType.has_value());
    QVERIFY(!vehicle.onRequest.has_value());

    // The JSON form round-trips.
    const Vehicle full = json::decode<Vehicle>(bytesOf(fixture(u"vehicle.json"_s)));
    const Vehicle again = json::decode<Vehicle>(json::toBytes(full.toJson()));
    // Compares the JSON forms of both vehicles, not the fixture text, so unknown keys or a
    // different number spelling in the file would not matter.
    QCOMPARE(again.toJson(), full.toJson());
    QCOMPARE(full.desc, u"Compact hatchback with air conditioning"_s);
}

// Each row plants two faults in one vehicle. The path in the error tells which was met first, and
// so fixes the order in which fields are read.
void TestAvailabilityRecords::vehicleFaultsInReadingOrder_data()
{
    QTest::addColumn<QString>("firstPath");
    QTest::addColumn<QJsonValue>("firstValue");
    QTest::addColumn<QString>("laterPath");
    QTest::addColumn<QJsonValue>("laterValue");
    QTest::addColumn<QString>("faultAt");
    // The fixture's keys stand in alphabetical order; the vehicle reads them in its own.
    QTest::newRow("id before name") << u"id"_s << QJsonValue(5) << u"name"_s << removed << u"id"_s;
    // By alphabet isElectric would come first, so this row passes only if the vehicle follows its
    // own order and not that of the keys in the bytes.
    QTest::newRow("vendorImage before isElectric")
        << u"vendorImage"_s << null << u"isElectric"_s << QJsonValue(u"yes"_s) << u"vendorImage"_s;
    QTest::newRow("isManual before fuelType")
        << u"isManual"_s << QJsonValue(u"yes"_s) << u"fuelType"_s << QJsonValue(3) << u"isManual"_s;
    // Edit paths and error paths are written differently: "prices/0/cost" in edited() is reported
    // as "prices[0].cost" by the decoder.
    QTest::newRow("prices before duration")
        << u"prices/0/cost"_s << removed << u"duration"_s << QJsonValue(1.5) << u"prices[0].cost"_s;
    QTest::newRow("sortBy before duration")
        << u"sortBy/0/name"_s << removed << u"duration"_s << removed << u"sortBy[0].name"_s;
    QTest::newRow("duration before fuelPolicy")
        << u"duration"_s << removed << u"fuelPolicy"_s << QJsonValue(3) << u"duration"_s;
}

void TestAvailabilityRecords::vehicleFaultsInReadingOrder()
{
    QFETCH(QString, firstPath);
    QFETCH(QJsonValue, firstValue);
    QFETCH(QString, laterPath);
    QFETCH(QJsonValue, laterValue);
    QFETCH(QString, faultAt);
    // The two paths of a row do not overlap, so the second edit leaves the first fault in place.
    const QJsonValue object =
        edited(edited(fixture(u"vehicle.json"_s), firstPath, firstValue), laterPath, laterValue);
    try {
        json::decode<Vehicle>(bytesOf(object));
        // Reached only if neither fault was noticed. Otherwise control goes to the handler, which
        // compares the path alone and not the message.
        QFAIL("decoded although it should fail");
    } catch (const json::DecodeError &error) {
        QCOMPARE(error.path(), faultAt);
    }
}

// An empty list, a missing list and a default-constructed offer must all lead to the same answer:
// no first price.
void TestAvailabilityRecords::vehicleWithoutPricesHasNoFirstPrice()
{
    QJsonObject object = fixture(u"vehicle.json"_s);
    object.insert(u"prices"_s, QJsonArray());
    const Vehicle emptyPrices = json::decode<Vehicle>(bytesOf(object));
    QVERIFY(!emptyPrices.firstPrice().has_value());
    QVERIFY(!emptyPrices.hasPrice());
    // firstPriceValue() returns a price even when there is none, with amount 0.0. The amount alone
    // therefore cannot show that a price is missing; hasPrice() can.
    QCOMPARE(emptyPrices.firstPriceValue().cost.amount, 0.0);
    object.remove(u"prices"_s);
    QVERIFY(!json::decode<Vehicle>(bytesOf(object)).firstPrice().has_value());

    VehicleResponse offer;
    QVERIFY(!offer.firstPrice().has_value());
    QVERIFY(!Vehicle(offer).hasPrice());
}

// Pins the content of the built-in sample vehicle, in part by text length only, so editing the
// sample means updating these numbers.
void TestAvailabilityRecords::sampleVehicle()
{
    const Vehicle &sample = Vehicle::sample();
    // Comparing addresses proves that both calls return the same object and not equal copies.
    QCOMPARE(&sample, &Vehicle::sample());
    QCOMPARE(sample.id, u"1234"_s);
    QCOMPARE(sample.name.size(), 16);
    QCOMPARE(sample.vendorName.size(), 4);
    QCOMPARE(sample.desc, u"No hidden charges at the desk"_s);
    QCOMPARE(sample.vehCode, u"DDMR"_s);
    QCOMPARE(sample.mileage, u"2450"_s);
    QCOMPARE(sample.duration, 10);
    QVERIFY(!sample.onRequest.has_value());
    QCOMPARE(sample.freeInclusions->size(), 4);
    QCOMPARE(sample.freeInclusions->at(3).text.name.size(), 73);
    QVERIFY(!sample.freeInclusions->at(1).text.desc.has_value());
    QCOMPARE(sample.prices->size(), 1);
    const Price &price = sample.prices->first();
    QCOMPARE(price.cost.amount, 374.92);
    QCOMPARE(price.cost.symbol, u"€"_s);
    QCOMPARE(price.cost.zero, false);
    QCOMPARE(price.paymentModel, u"postPy"_s);
    QCOMPARE(price.earn->amount, 1500.0);
    // The sample's reference must be Base64 around a JSON object. This goes further than
    // offerValues(), which asks only for some decoded bytes.
    const QJsonDocument reference =
        QJsonDocument::fromJson(QByteArray::fromBase64(price.reference->toLatin1()));
    QVERIFY(reference.isObject());
    QCOMPARE(sample.fuelPolicy->text->desc, u"Desc full Policy"_s);
    // The sample's own image addresses have to meet the rule tested in imageAddresses().
    QVERIFY(sample.pictureUrl().isValid());
    QVERIFY(sample.vendorImageUrl().isValid());
}

// An address is accepted only as a full https address with a host; the other rows each break that
// in one way.
void TestAvailabilityRecords::imageAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << u"https://uat-booking.tarvo.test/x/car.png"_s << true;
    QTest::newRow("http") << u"http://cdn.example.test/car.png"_s << false;
    QTest::newRow("relative") << u"/images/car.png"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("qrc") << u"qrc:/Tarvo/shell/TarvoTheme.qml"_s << false;
    QTest::newRow("data") << u"data:image/png;base64,AAAA"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    // The scheme is right, but three slashes leave the host empty, so a check of the scheme alone
    // would let this one through.
    QTest::newRow("no host") << u"https:///car.png"_s << false;
    QTest::newRow("empty") << QString() << false;
}

// Both image fields get the same address, which proves that the picture and the vendor image
// follow one rule. A refused address comes back as an invalid QUrl.
void TestAvailabilityRecords::imageAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    Vehicle vehicle;
    vehicle.pictureURL = address;
    vehicle.vendorImage = address;
    QCOMPARE(vehicle.pictureUrl().isValid(), accepted);
    QCOMPARE(vehicle.vendorImageUrl().isValid(), accepted);
    // An accepted address must come back unchanged, with no rewriting on the way through QUrl.
    if (accepted)
        QCOMPARE(vehicle.pictureUrl().toString(), address);
}

// Unset optional values are left out when writing, but a cost writes amount, currency and symbol
// even when the texts are empty.
void TestAvailabilityRecords::encoding()
{
    Price onlyCost;
    onlyCost.cost.amount = 10;
    QCOMPARE(onlyCost.toJson().keys(), QStringList{u"cost"_s});
    QCOMPARE(onlyCost.toJson().value(u"cost"_s).toObject(),
             (QJsonObject{{u"amount"_s, 10.0}, {u"currency"_s, u""_s}, {u"symbol"_s, u""_s}}));
    // Neither the code nor the description is set, so just text.name is written. That is the shape
    // the row "inclusion only text" accepts when decoding.
    const FreeInclusion noCode{std::nullopt, {u"Tax"_s, std::nullopt}};
    QCOMPARE(noCode.toJson(), (QJsonObject{{u"text"_s, QJsonObject{{u"name"_s, u"Tax"_s}}}}));

    Cost cost;
    cost.amount = 3;
    cost.currency = u"USD"_s;
    cost.symbol = u"$"_s;
    cost.rate = 2;
    cost.zero = true;
    const QJsonObject written = cost.toJson();
    // The five keys are amount, currency, symbol, rate and zero. The origin currency was not set,
    // so it adds no key.
    QCOMPARE(written.size(), 5);
    // The whole-number rate must go out as a JSON number, not as text, or reading it back below
    // would fail.
    QVERIFY(written.value(u"rate"_s).isDouble());
    QCOMPARE(json::decode<Cost>(json::toBytes(written)), cost);
}

// Starts the tests with a core application and no GUI, so no display is needed. The .moc include
// after it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAvailabilityRecords)
#include "tst_availabilityrecords.moc"
