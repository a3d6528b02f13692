/*
 * Decodes literal JSON texts into small records and compares the fields, the kind of each failure
 * and the path it names, then writes records out and reads them back. Leg and Trip ask for their
 * keys one by one and write them with an ObjectWriter, while Stop and Gate hand a table of fields
 * to the library. Either way json::decode ends in the record's fromJson, and a failure leaves it
 * as a DecodeError. The tests share no state, so they can run in any order or alone.
 */
#include "network/Json.h"

#include <QJsonDocument>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Stands inside Trip's list, so that a failure here has a path with an index, such as
// legs[2].code.
struct Leg
{
    QString code;
    std::optional<int> stops;

    static Leg fromJson(const json::Object &o)
    {
        // Fills the aggregate by position: the order here must follow the order of the members.
        // Braces evaluate from left to right, so a bad code is reported before bad stops.
        return {o.required<QString>("code"), o.optional<int>("stops")};
    }
    QJsonObject toJson() const
    {
        // Stops without a value write no key at all, while 0 is a value and is written:
        // {"code":"A"} against {"code":"B","stops":0}.
        return json::ObjectWriter().put("code"_L1, code).put("stops"_L1, stops).object();
    }
};

// Tests build this aggregate by position too, as in {5, 9.25, false, std::nullopt, ...}, so moving
// a member means changing them and fromJson together.
struct Trip
{
    qint64 id = 0;
    double price = 0;
    bool direct = false;
    std::optional<QString> note;
    QList<Leg> legs;

    static Trip fromJson(const json::Object &o)
    {
        return {o.required<qint64>("id"), o.required<double>("price"), o.required<bool>("direct"),
                o.optional<QString>("note"), o.required<QList<Leg>>("legs")};
    }
    QJsonObject toJson() const
    {
        // The order of the calls does not show in the bytes: QJsonObject keeps its keys sorted, so
        // direct comes out first and price last.
        return json::ObjectWriter()
            .put("id"_L1, id)
            .put("price"_L1, price)
            .put("direct"_L1, direct)
            .put("note"_L1, note)
            .put("legs"_L1, legs)
            .object();
    }
};

// A record described by a table: one of each rule.
struct Stop
{
    QString code;
    std::optional<int> minutes;
    // A null fee leaves this default in place, where an optional member would end without a value.
    double fee = 0.0;
    std::optional<bool> staffed;
    QStringList tags;

    // Only declared here, because the table needs pointers to members of the complete type and the
    // definition needs the table.
    static Stop fromJson(const json::Object &o);
    QJsonObject toJson() const;
};

// The four rules differ in what they forgive. A required key must be there and not be null; an
// optional one may be absent or null but not of the wrong type; a tolerant one keeps the member's
// default for null and still fails on the wrong type; a lenient one turns even an unreadable value
// into no value. The order of the entries is the order in which failures are reported.
constexpr auto kStopFields =
    json::fields(json::required("code", &Stop::code), json::optional("minutes", &Stop::minutes),
                 json::tolerant("fee", &Stop::fee), json::lenient("staffed", &Stop::staffed),
                 json::required("tags", &Stop::tags));

Stop Stop::fromJson(const json::Object &o)
{
    return json::readFields<Stop>(o, kStopFields);
}

QJsonObject Stop::toJson() const
{
    // Uses the same table as reading, so a key added there is both read and written.
    return json::writeFields(*this, kStopFields);
}

// A record whose one key is long enough to be compared a word at a time and by its tail.
struct Gate
{
    // The key has 20 characters: with words of 8 bytes that makes two whole words and a tail of 4.
    QString pickupTerminalNumber;

    static Gate fromJson(const json::Object &o);
};

constexpr auto kGateFields =
    json::fields(json::required("pickupTerminalNumber", &Gate::pickupTerminalNumber));

Gate Gate::fromJson(const json::Object &o)
{
    return json::readFields<Gate>(o, kGateFields);
}

} // namespace

// Qt Test runs each private slot by its name. A slot ending in _data is not a test itself: it
// fills the rows for the slot of the same name without the ending, which then runs once per row.
class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesAValidRecord()
    {
        // The key "extra" belongs to no member and holds nested values, so decoding has to step
        // over it whole to reach the legs.
        const auto trip = json::decode<Trip>(
            R"({"id":7,"price":12.5,"direct":true,"note":"ok","extra":{"x":[1]},
                "legs":[{"code":"DUB"},{"code":"LHR","stops":2}]})");
        QCOMPARE(trip.id, 7);
        QCOMPARE(trip.price, 12.5);
        QVERIFY(trip.direct);
        QCOMPARE(trip.note, u"ok"_s);
        QCOMPARE(trip.legs.size(), 2);
        QCOMPARE(trip.legs[0].stops, std::nullopt);
        QCOMPARE(trip.legs[1].stops, 2);
    }

    void absentAndNullOptionalsAreNoValue_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("absent") << R"({"id":1,"price":1,"direct":false,"legs":[]})"_ba;
        QTest::newRow("null") << R"({"id":1,"price":1,"direct":false,"note":null,"legs":[]})"_ba;
    }

    void absentAndNullOptionalsAreNoValue()
    {
        QFETCH(QByteArray, input);
        QCOMPARE(json::decode<Trip>(input).note, std::nullopt);
    }

    void whole_numbers_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << "42"_ba << true << qint64(42);
        QTest::newRow("negative") << "-3"_ba << true << qint64(-3);
        // What counts is the value and not the spelling: 3.0 and 1e3 have no fraction and read as
        // 3 and 1000.
        QTest::newRow("integral float") << "3.0"_ba << true << qint64(3);
        QTest::newRow("exponent") << "1e3"_ba << true << qint64(1000);
        // In the refused rows the expected number is a filler; decoding throws before it could be
        // compared.
        QTest::newRow("fraction") << "1.5"_ba << false << qint64(0);
        QTest::newRow("string") << R"("3")"_ba << false << qint64(0);
        QTest::newRow("bool") << "true"_ba << false << qint64(0);
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not qint64; the next row is
        // one more and fits neither.
        QTest::newRow("beyond 63 bits") << "18446744073709551615"_ba << false << qint64(0);
        QTest::newRow("beyond 64 bits") << "18446744073709551616"_ba << false << qint64(0);
        QTest::newRow("far below -2^63") << "-99999999999999999999"_ba << false << qint64(0);
        // The lowest qint64 is still accepted. It comes from numeric_limits because C++ reads a
        // minus and a literal apart, and 9223372036854775808 alone is too big for qint64.
        QTest::newRow("-2^63") << "-9223372036854775808"_ba << true
                               << std::numeric_limits<qint64>::min();
        // A whole number, yet far out of range. It has to be refused before any conversion, as
        // turning such a double into an integer is undefined in C++.
        QTest::newRow("huge float") << "1e300"_ba << false << qint64(0);
    }

    void whole_numbers()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, accepted);
        QFETCH(qint64, expected);
        // The id goes in as raw JSON, so the row "string" keeps its quotes and the row "bool"
        // stays a bare true.
        const QByteArray input = R"({"price":1,"direct":true,"legs":[],"id":)" + id + "}";
        try {
            const Trip trip = json::decode<Trip>(input);
            // Both ways out need a check: a refused row that decodes fails here, and an accepted
            // row that throws fails in the handler.
            QVERIFY2(accepted, "decoding should have failed");
            QCOMPARE(trip.id, expected);
        } catch (const json::DecodeError &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            QCOMPARE(e.path(), u"id"_s);
        }
    }

    void failuresNameTheirPath_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<json::DecodeError::Kind>("kind");
        QTest::addColumn<QString>("path");
        using K = json::DecodeError::Kind;
        // Has neither braces nor legs, so each row adds its own ending and the legs are the only
        // thing that can be wrong with the record.
        const QByteArray head = R"("id":1,"price":1,"direct":true)";
        QTest::newRow("missing required") << "{" + head + "}" << K::MissingKey << u"legs"_s;
        QTest::newRow("null required") << "{" + head + R"(,"legs":null})" << K::Null << u"legs"_s;
        // Indices count from zero: two good legs come first, so the number 5 in the third is at
        // legs[2].code.
        QTest::newRow("wrong type in list")
            << "{" + head + R"(,"legs":[{"code":"A"},{"code":"B"},{"code":5}]})" << K::WrongType
            << u"legs[2].code"_s;
        QTest::newRow("optional of wrong type fails")
            << "{" + head + R"(,"legs":[{"code":"A","stops":"2"}]})" << K::WrongType
            << u"legs[0].stops"_s;
        // 0.5 is a number, only not a whole one, hence a kind of its own and not WrongType.
        QTest::newRow("optional fraction") << "{" + head + R"(,"legs":[{"code":"A","stops":0.5}]})"
                                           << K::NotWhole << u"legs[0].stops"_s;
        QTest::newRow("keys are case-sensitive")
            << "{" + head + R"(,"Legs":[]})" << K::MissingKey << u"legs"_s;
        QTest::newRow("list that is an object")
            << "{" + head + R"(,"legs":{}})" << K::WrongType << u"legs"_s;
        QTest::newRow("root that is an array") << "[]"_ba << K::WrongType << QString();
        // The closing brace and the legs are both missing; the broken syntax is what gets
        // reported, with an empty path because no key is to blame.
        QTest::newRow("truncated") << "{" + head << K::Syntax << QString();
        // The byte 0xFF occurs nowhere in valid UTF-8, so the text is refused although its JSON
        // structure is complete.
        QTest::newRow("invalid UTF-8")
            << "{" + head + ",\"note\":\"\xff\",\"legs\":[]}" << K::Syntax << QString();
    }

    void failuresNameTheirPath()
    {
        QFETCH(QByteArray, input);
        QFETCH(json::DecodeError::Kind, kind);
        QFETCH(QString, path);
        try {
            json::decode<Trip>(input);
            QFAIL("decoding should have failed");
        } catch (const json::DecodeError &e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.path(), path);
            // An empty path would leave the message without a place, so it must speak of the root
            // instead.
            QVERIFY(e.message().contains(path.isEmpty() ? u"the root"_s : path));
        }
    }

    void encodingLeavesAbsentOptionalsOut()
    {
        // One leg without stops and one with 0 stops: the two must not be confused in either
        // direction.
        const Trip trip{5, 9.25, false, std::nullopt, {{u"A"_s, std::nullopt}, {u"B"_s, 0}}};
        const QByteArray bytes = json::toBytes(trip.toJson());
        QCOMPARE(
            bytes,
            R"({"direct":false,"id":5,"legs":[{"code":"A"},{"code":"B","stops":0}],"price":9.25})"_ba);
        // And what is written reads back the same.
        const Trip back = json::decode<Trip>(bytes);
        QCOMPARE(back.legs[1].stops, 0);
        QCOMPARE(back.price, 9.25);
    }

    // simdjson alone refuses any integer beyond 64 bits, wherever it stands.
    void bigIntegers_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<double>("price");
        QTest::newRow("under a key nobody reads")
            << R"({"id":1,"price":1.5,"direct":true,"legs":[],"unread":18446744073709551616})"_ba
            << 1.5;
        QTest::newRow("nested and negative, unread")
            << R"({"id":1,"price":1.5,"direct":true,"legs":[],"x":[{"y":-99999999999999999999}]})"_ba
            << 1.5;
        // 18446744073709551616 is 2^64, a power of two, so a double holds it exactly.
        QTest::newRow("where a double is read")
            << R"({"id":1,"price":18446744073709551616,"direct":true,"legs":[]})"_ba
            << 18446744073709551616.0;
        QTest::newRow("in a string it stays text")
            << R"({"id":1,"price":2,"direct":true,"note":"18446744073709551616","legs":[]})"_ba
            << 2.0;
        // The note is a\"1 in JSON. Were the escaped quote taken for the end of the string, inside
        // and outside would swap from there on, and the long integer at the end would be taken for
        // text.
        QTest::newRow("escaped quote before it")
            << QByteArray("{\"id\":1,\"price\":2,\"direct\":true,\"note\":\"a\\\"1\",\"legs\":[],"
                          "\"n\":123456789012345678901234}")
            << 2.0;
        QTest::newRow("after a byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"id\":1,\"price\":3,\"direct\":true,\"legs\":[]}") << 3.0;
    }

    void bigIntegers()
    {
        QFETCH(QByteArray, input);
        QFETCH(double, price);
        QCOMPARE(json::decode<Trip>(input).price, price);
    }

    // What the kit writes, it reads back: also doubles that the writer prints as long integers.
    void writtenNumbersReadBack_data()
    {
        QTest::addColumn<double>("value");
        // In plain digits this is an integer of 21 digits, beyond 64 bits, so the kit's own output
        // needs the handling of big integers tested above.
        QTest::newRow("longitude -6.5e20") << -6.5e20;
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("2^64") << 18446744073709551616.0;
    }

    void writtenNumbersReadBack()
    {
        QFETCH(double, value);
        // The value travels as the price; the other members are merely valid.
        const Trip trip{1, value, true, std::nullopt, {}};
        const QByteArray bytes = json::toBytes(trip.toJson());
        QCOMPARE(json::decode<Trip>(bytes).price, value);
    }

    void tableRules()
    {
        // The keys stand in exactly the reverse of the table's order, so a reader that relied on
        // their order would fail.
        const auto full = json::decode<Stop>(
            R"({"tags":["a","b"],"staffed":"yes","fee":2.5,"minutes":4,"code":"DUB"})");
        QCOMPARE(full.code, u"DUB"_s);
        QCOMPARE(full.minutes, 4);
        QCOMPARE(full.fee, 2.5);
        // Unreadable is no value for a lenient key.
        QCOMPARE(full.staffed, std::nullopt);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(full.tags, (QStringList{u"a"_s, u"b"_s}));

        const auto bare = json::decode<Stop>(R"({"code":"DUB","fee":null,"tags":[]})");
        QCOMPARE(bare.minutes, std::nullopt);
        QCOMPARE(bare.fee, 0.0);
        QCOMPARE(bare.staffed, std::nullopt);

        // Written back, the unread lenient key is left out.
        QCOMPARE(json::toBytes(full.toJson()),
                 R"({"code":"DUB","fee":2.5,"minutes":4,"tags":["a","b"]})"_ba);
    }

    // The table's order decides which failure is reported, whatever the order of the keys.
    void tableReportsTheFirstFailureInItsOrder_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<json::DecodeError::Kind>("kind");
        QTest::addColumn<QString>("path");
        using K = json::DecodeError::Kind;
        // Tags and minutes are both of the wrong type, but code heads the table, so its absence is
        // reported.
        QTest::newRow("missing before wrong type")
            << R"({"tags":5,"minutes":"x"})"_ba << K::MissingKey << u"code"_s;
        // Three values are wrong and tags comes first in the text; minutes comes first in the
        // table and wins.
        QTest::newRow("wrong types, table order")
            << R"({"tags":5,"fee":"x","minutes":"x","code":"A"})"_ba << K::WrongType
            << u"minutes"_s;
        QTest::newRow("tolerant of the wrong type fails")
            << R"({"tags":[],"fee":"x","code":"A"})"_ba << K::WrongType << u"fee"_s;
        QTest::newRow("null required") << R"({"code":null,"tags":[]})"_ba << K::Null << u"code"_s;
        QTest::newRow("element of a list")
            << R"({"code":"A","tags":["a",3]})"_ba << K::WrongType << u"tags[1]"_s;
        // The comma after the closing brace is a fault of the whole text. It must be found before
        // the keys are judged, or the missing code would be reported instead.
        QTest::newRow("syntax before any key")
            << R"({"tags":[],"fee":"x"},)"_ba << K::Syntax << QString();
    }

    void tableReportsTheFirstFailureInItsOrder()
    {
        QFETCH(QByteArray, input);
        QFETCH(json::DecodeError::Kind, kind);
        QFETCH(QString, path);
        try {
            json::decode<Stop>(input);
            QFAIL("decoding should have failed");
        } catch (const json::DecodeError &e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.path(), path);
        }
    }

    // As with a look-up per key, the first of a key given twice is the one read.
    void firstOfARepeatedKeyCounts()
    {
        // Both repeats have the wrong type, so reading either of them would throw instead of
        // returning a record.
        const auto stop =
            json::decode<Stop>(R"({"code":"A","tags":[],"code":5,"minutes":1,"minutes":"x"})");
        QCOMPARE(stop.code, u"A"_s);
        QCOMPARE(stop.minutes, 1);
        // The other way round: a good value later in the text does not make up for a bad first
        // one.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 json::decode<Stop>(R"({"code":5,"tags":[],"code":"A"})"));
    }

    // Equal texts of one answer share one buffer; the texts read the same as before.
    void equalTextsShareOneBuffer()
    {
        const auto trip = json::decode<Trip>(
            R"({"id":1,"price":1,"direct":true,"note":"DUB","legs":[{"code":"DUB"},{"code":"DUB"},
                {"code":"LHR"},{"code":""}]})");
        QCOMPARE(trip.legs[0].code, u"DUB"_s);
        QCOMPARE(trip.legs[2].code, u"LHR"_s);
        QCOMPARE(trip.legs[3].code, QString());
        // Equal text would not prove sharing, so the addresses are compared. constData() never
        // detaches, so asking for the address does not itself make a copy.
        QCOMPARE(trip.legs[0].code.constData(), trip.legs[1].code.constData());
        // Sharing reaches across keys and levels: the trip's note and a leg's code use the same
        // buffer.
        QCOMPARE(trip.note->constData(), trip.legs[0].code.constData());
        // Another answer starts afresh.
        const auto again =
            json::decode<Trip>(R"({"id":1,"price":1,"direct":true,"legs":[{"code":"DUB"}]})");
        QCOMPARE(again.legs[0].code, u"DUB"_s);
    }

    // Texts and keys are compared a word at a time: ones that differ in a single byte, wherever
    // it stands and whatever their length, stay apart.
    void textsDifferingInOneByteStayApart_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("at");
        // The lengths lie on both sides of multiples of 8, such as 7, 8, 9 and 15, 16, 17. For 9
        // the changed byte is at 0, 4 or 8, the last of which is beyond the first 8 bytes.
        for (const int length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 33}) {
            for (const int at : {0, length / 2, length - 1})
                QTest::addRow("%d bytes, byte %d", length, at) << length << at;
        }
    }

    void textsDifferingInOneByteStayApart()
    {
        QFETCH(int, length);
        QFETCH(int, at);
        // The source has 36 characters, enough for the longest length of 33, and no '#', so the
        // replaced byte always makes a difference.
        const QByteArray text = QByteArray("abcdefghijklmnopqrstuvwxyz0123456789").left(length);
        QByteArray other = text;
        other[at] = '#';
        const auto trip =
            json::decode<Trip>(R"({"id":1,"price":1,"direct":true,"legs":[{"code":")" + text
                               + R"("},{"code":")" + other + R"("},{"code":")" + text + R"("}]})");
        QCOMPARE(trip.legs[0].code, QString::fromLatin1(text));
        QCOMPARE(trip.legs[1].code, QString::fromLatin1(other));
        // The first text must still be found after a near twin was read between the two.
        QCOMPARE(trip.legs[2].code.constData(), trip.legs[0].code.constData());
    }

    // A key one byte off a record's key is not that key, wherever the byte stands: were it taken
    // for the key, its value would count, being the first given.
    void keysOneByteOffAreNotTheKey()
    {
        const QByteArray key = "pickupTerminalNumber";
        for (int at = 0; at < key.size(); ++at) {
            QByteArray near = key;
            near[at] = '#';
            // The altered key comes first on purpose: taken for the real one it would yield "x",
            // and the later "A" would be ignored as a repeat.
            const auto gate =
                json::decode<Gate>(R"({")" + near + R"(":"x","pickupTerminalNumber":"A"})");
            QVERIFY2(gate.pickupTerminalNumber == u"A"_s, near.constData());
        }
        // The same for a key of 7 bytes, shorter than a word of 8. Here a false match would make
        // decoding throw, as "x" is no whole number.
        for (int at = 0; at < 7; ++at) {
            QByteArray near = "minutes";
            near[at] = '#';
            const auto stop = json::decode<Stop>(R"({")" + near + R"(":"x","code":"A","tags":[]})");
            QVERIFY2(stop.minutes == std::nullopt, near.constData());
        }
    }

    void encodingRefusesNonFiniteNumbers_data()
    {
        QTest::addColumn<double>("value");
        // JSON has no way to write NaN or an infinity, so there is no text that could be read back
        // as the same number.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }

    void encodingRefusesNonFiniteNumbers()
    {
        QFETCH(double, value);
        const Trip trip{1, value, true, std::nullopt, {}};
        // The refusal comes from toJson itself, while the object is being built, and not only once
        // it is turned into bytes.
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, trip.toJson());
    }
};

// Provides a main with a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
