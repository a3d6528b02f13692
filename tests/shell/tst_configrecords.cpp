/*
 * Checks which configuration answers decode into ConfigResponse, and which path the error names
 * when one does not. The tests start from one valid JSON fixture, change it in a small way and
 * decode the result. A field's rule therefore shows in the difference from the fixture: required
 * or optional, its type, or its allowed characters. The last test goes the other way and encodes
 * the records back to JSON.
 */
#include "shell/ConfigRecords.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace tarvo;

using Mutation = std::function<void(QJsonObject &)>;
// Lets QTest keep a Mutation in a data table and fetch it again; it has to stand at global scope,
// outside any namespace.
Q_DECLARE_METATYPE(Mutation)

namespace {

// Reads the file afresh on each call, so a test may alter its copy freely. A missing file ends the
// whole run, since no test here could say anything without it.
QJsonObject fixture()
{
    QFile file(QStringLiteral(TARVO_TEST_DATA "/config/config.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Applies `change` to element `index` of the list under `key`.
void editElement(QJsonObject &root, const QString &key, int index,
                 const std::function<void(QJsonObject &)> &change)
{
    // toArray() and toObject() return copies, so the changed element must go back into the list
    // and the list back into the root; without both steps the edit would be lost. The index must
    // exist in the list.
    QJsonArray list = root[key].toArray();
    QJsonObject element = list[index].toObject();
    change(element);
    list[index] = element;
    root[key] = list;
}

// The first fault in `root`, or none when it decodes.
std::optional<json::DecodeError> decodeFault(const QJsonObject &root)
{
    // Only decoding errors are caught; any other exception escapes and fails the test that called
    // this.
    try {
        json::decode<ConfigResponse>(QJsonDocument(root).toJson());
        return std::nullopt;
    } catch (const json::DecodeError &e) {
        return e;
    }
}

} // namespace

class TestConfigRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesTheFixture()
    {
        const auto config = json::decode<ConfigResponse>(QJsonDocument(fixture()).toJson());
        QCOMPARE(config.countryCode, u"IE"_s);
        QCOMPARE(config.duration, 42);
        QCOMPARE(config.countries.size(), 3);
        QCOMPARE(config.countries[1].dialingCode, u"+353"_s);
        // The fixture leaves this key out for the third country, and an absent optional decodes to
        // no value rather than to an empty text.
        QCOMPARE(config.countries[2].currencyCode, std::nullopt);
        QCOMPARE(config.partnerLoyaltyPrograms[0].loyaltyTiers->at(0).regex, u"^[0-9]{9}$"_s);
        // This program carries nothing but its id, which shows that the id alone is enough for a
        // valid program.
        const LoyaltyProgram &bare = config.supplierLoyaltyPrograms[0];
        QCOMPARE(bare.id, 21);
        QVERIFY(!bare.name && !bare.keyProgrameName && !bare.loyaltyTiers);
    }

    void answers_data()
    {
        // Each row makes one change to the fixture, so an error can only come from that change.
        // `failingPath` counts only where `decodes` is false; it joins keys with dots and gives
        // list positions in brackets, counted from 0.
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("failingPath");

        // The list must be present and must not be null, but it may be empty, as the next two rows
        // show.
        QTest::newRow("supplier programs absent")
            << Mutation([](QJsonObject &o) { o.remove(u"supplierLoyaltyPrograms"_s); }) << false
            << u"supplierLoyaltyPrograms"_s;
        QTest::newRow("supplier programs null")
            << Mutation([](QJsonObject &o) { o[u"supplierLoyaltyPrograms"_s] = QJsonValue::Null; })
            << false << u"supplierLoyaltyPrograms"_s;
        QTest::newRow("supplier programs empty")
            << Mutation([](QJsonObject &o) { o[u"supplierLoyaltyPrograms"_s] = QJsonArray(); })
            << true << QString();
        QTest::newRow("country without dialling code") << Mutation([](QJsonObject &o) {
            editElement(o, u"countries"_s, 2, [](QJsonObject &c) { c.remove(u"dialingCode"_s); });
        }) << false << u"countries[2].dialingCode"_s;
        // For an optional field, null is accepted just like a missing key.
        QTest::newRow("currency code null") << Mutation([](QJsonObject &o) {
            editElement(o, u"countries"_s, 0,
                        [](QJsonObject &c) { c[u"currencyCode"_s] = QJsonValue::Null; });
        }) << true << QString();
        // The tier lies two lists deep, so it is copied out and written back at each level, and
        // the expected path names both positions.
        QTest::newRow("tier without regex") << Mutation([](QJsonObject &o) {
            editElement(o, u"partnerLoyaltyPrograms"_s, 0, [](QJsonObject &p) {
                QJsonArray tiers = p[u"loyaltyTiers"_s].toArray();
                QJsonObject tier = tiers[0].toObject();
                tier.remove(u"regex"_s);
                tiers[0] = tier;
                p[u"loyaltyTiers"_s] = tiers;
            });
        }) << false << u"partnerLoyaltyPrograms[0].loyaltyTiers[0].regex"_s;
        // Whole numbers are not rounded from fractions, nor read from strings as in the next row.
        QTest::newRow("duration one and a half")
            << Mutation([](QJsonObject &o) { o[u"duration"_s] = 1.5; }) << false << u"duration"_s;
        QTest::newRow("duration as string")
            << Mutation([](QJsonObject &o) { o[u"duration"_s] = u"42"_s; }) << false
            << u"duration"_s;
        QTest::newRow("program id as string") << Mutation([](QJsonObject &o) {
            editElement(o, u"supplierLoyaltyPrograms"_s, 0,
                        [](QJsonObject &p) { p[u"id"_s] = u"21"_s; });
        }) << false << u"supplierLoyaltyPrograms[0].id"_s;
        QTest::newRow("currency name missing") << Mutation([](QJsonObject &o) {
            editElement(o, u"currencies"_s, 1, [](QJsonObject &c) { c.remove(u"name"_s); });
        }) << false << u"currencies[1].name"_s;
        QTest::newRow("session identifier null")
            << Mutation([](QJsonObject &o) { o[u"tarvoSessionId"_s] = QJsonValue::Null; }) << false
            << u"tarvoSessionId"_s;
        // A new key in the answer must not break decoding.
        QTest::newRow("unknown keys ignored") << Mutation([](QJsonObject &o) {
            o[u"somethingNew"_s] = QJsonArray{1, 2};
        }) << true << QString();
    }

    void answers()
    {
        QFETCH(Mutation, mutation);
        QFETCH(bool, decodes);
        QFETCH(QString, failingPath);
        QJsonObject root = fixture();
        mutation(root);
        const QByteArray bytes = QJsonDocument(root).toJson();
        // Both outcomes are checked: a decode that succeeds must have been expected to, and one
        // that throws must name the right path. In the second case the decoder's own message
        // explains an unexpected failure.
        try {
            json::decode<ConfigResponse>(bytes);
            QVERIFY2(decodes, "the answer should have failed");
        } catch (const json::DecodeError &e) {
            QVERIFY2(!decodes, qPrintable(e.message()));
            QCOMPARE(e.path(), failingPath);
        }
    }

    // Every later request sends the session identifier back as a header value.
    void sessionIdentifierMustSuitAHeader_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("decodes");
        // Control characters are refused, among them line breaks, tab and delete, while letters
        // outside ASCII pass. A line break matters most, because it would end the header and start
        // another.
        QTest::newRow("plain") << u"3f2a-19c0"_s << true;
        QTest::newRow("non-ASCII") << u"sesión"_s << true;
        QTest::newRow("line break") << u"abc\r\nX-Other: 1"_s << false;
        QTest::newRow("tab") << u"abc\tdef"_s << false;
        QTest::newRow("delete") << u"abc\x7f"_s << false;
    }

    void sessionIdentifierMustSuitAHeader()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, decodes);
        QJsonObject root = fixture();
        root[u"tarvoSessionId"_s] = identifier;
        const auto fault = decodeFault(root);
        QCOMPARE(fault.has_value(), !decodes);
        if (fault) {
            // The key is present and holds a string, so the fault is an invalid value at this
            // path.
            QCOMPARE(fault->kind(), json::DecodeError::Kind::Invalid);
            QCOMPARE(fault->path(), u"tarvoSessionId"_s);
        } else {
            // An accepted identifier must come through unchanged, with nothing stripped or
            // escaped.
            QCOMPARE(json::decode<ConfigResponse>(QJsonDocument(root).toJson()).tarvoSessionId,
                     identifier);
        }
    }

    // The identifier is checked where it is read: after "ipAddress", before "ptid".
    void sessionIdentifierIsCheckedInReadingOrder()
    {
        // Two faults are present at once, and the decoder reports the one it meets first. Removing
        // "ipAddress" as well adds a fault that is read still earlier, so the reported path moves
        // there.
        QJsonObject root = fixture();
        root[u"tarvoSessionId"_s] = u"a\nb"_s;
        root.remove(u"ptid"_s);
        QCOMPARE(decodeFault(root).value().path(), u"tarvoSessionId"_s);
        root.remove(u"ipAddress"_s);
        QCOMPARE(decodeFault(root).value().path(), u"ipAddress"_s);
    }

    void keyNameIsReadOnlyUnderItsOwnKey()
    {
        QJsonObject root = fixture();
        // Moves the value to a differently spelled key. The right side of the assignment is
        // evaluated first, so the old key is gone before the new one is created. The new spelling
        // is then an unknown key, which is ignored, and the field stays empty.
        editElement(root, u"partnerLoyaltyPrograms"_s, 0,
                    [](QJsonObject &p) { p[u"keyProgramName"_s] = p.take(u"keyProgrameName"_s); });
        const auto config = json::decode<ConfigResponse>(QJsonDocument(root).toJson());
        QCOMPARE(config.partnerLoyaltyPrograms[0].keyProgrameName, std::nullopt);
    }

    void encodingRoundTripsAndLeavesAbsentOptionalsOut()
    {
        const QByteArray original = QJsonDocument(fixture()).toJson();
        const auto config = json::decode<ConfigResponse>(original);
        const QJsonObject encoded = config.toJson();
        // Compares whole objects, so a lost key, an added key or a null written for an absent
        // optional would each show up.
        QCOMPARE(encoded, fixture());
        QVERIFY(!encoded[u"countries"_s].toArray()[2].toObject().contains(u"currencyCode"_s));
        QCOMPARE(encoded[u"supplierLoyaltyPrograms"_s].toArray()[0].toObject().keys(),
                 QStringList{u"id"_s});
    }
};

// Decoding needs no window system, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestConfigRecords)
#include "tst_configrecords.moc"
