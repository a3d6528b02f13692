/*
 * Checks how the chosen extras get into a rate reference, a base64 text holding a JSON object.
 * makeExtraReferencesPayload turns extras into a JSON array, and injectExtraReferences puts that
 * array under extraReferences. What comes back depends on the input: with no extras the reference
 * is unchanged, an absent or empty one yields the extras alone, an offer keeps its other members,
 * and one that cannot be read as an object throws RateReferenceError. Results are decoded and
 * compared as JSON, so key order plays no part in those checks.
 */
#include "models/booking/RateReference.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

QString encoded(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Yields an empty object when the reference is absent, is not base64 or holds no JSON object, so a
// bad result fails the caller's comparison instead of dereferencing nothing.
QJsonObject decodedObject(const std::optional<QString> &reference)
{
    if (!reference)
        return {};
    // Without the abort option Qt skips characters outside the alphabet, and a malformed reference
    // could still decode.
    const auto bytes = QByteArray::fromBase64Encoding(reference->toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    return QJsonDocument::fromJson(*bytes).object();
}

Extra extra(std::optional<qint64> quantity, std::optional<QString> reference)
{
    Extra e;
    // With no reference the code is "X", so the null that payload() expects shows the code is not
    // written in its place.
    e.code = reference.value_or(u"X"_s);
    e.quantity = quantity;
    e.reference = reference;
    return e;
}

} // namespace

class TestRateReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payload()
    {
        QCOMPARE(makeExtraReferencesPayload({}), QJsonArray());
        const QJsonArray payload = makeExtraReferencesPayload(
            {extra(2, u"B"_s), extra(std::nullopt, std::nullopt), extra(1, u"A"_s)});
        // The order given is kept (B before A), and an extra without a quantity counts as 0.
        const QJsonArray expected{
            QJsonObject{{u"quantity"_s, 2}, {u"reference"_s, u"B"_s}},
            QJsonObject{{u"quantity"_s, 0}, {u"reference"_s, QJsonValue::Null}},
            QJsonObject{{u"quantity"_s, 1}, {u"reference"_s, u"A"_s}},
        };
        QCOMPARE(payload, expected);
        QCOMPARE(payload[1].toObject().keys().size(), 2); // a null reference is written, as null
    }

    void withoutExtrasTheReferenceIsUntouched_data()
    {
        QTest::addColumn<std::optional<QString>>("reference");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(u""_s);
        QTest::newRow("not base64") << std::optional<QString>(u"abc"_s);
        QTest::newRow("an offer") << std::optional<QString>(encoded("{\"offer\":\"O-1\"}"));
        QTest::newRow("base64 of a list") << std::optional<QString>(encoded("[1,2]"));
    }

    void withoutExtrasTheReferenceIsUntouched()
    {
        QFETCH(std::optional<QString>, reference);
        // An empty payload skips the checks on the reference: a base64 list passes here, but with
        // extras it is refused as NotAnObject.
        QCOMPARE(injectExtraReferences(reference, {}), reference);
    }

    void extrasAreAddedAndTheOfferKept()
    {
        const QByteArray offer =
            "{\"offer\":\"ALDR-CDMR-0007\",\"amount\":123.45,\"n\":{\"deep\":[true,null,\"x\",-2]},"
            "\"flag\":false,\"extraReferences\":[\"old\"]}";
        const QJsonObject received = QJsonDocument::fromJson(offer).object();
        const QJsonArray payload = makeExtraReferencesPayload({extra(2, u"X1"_s)});

        const std::optional<QString> patched = injectExtraReferences(encoded(offer), payload);
        QVERIFY(patched);
        // A line break would make the result itself unreadable, as extrasWithoutAnOfferFail shows.
        QVERIFY(!patched->contains(u'\n'));
        const QJsonObject object = decodedObject(patched);
        QCOMPARE(object.value(u"extraReferences"_s), QJsonValue(payload)); // replaced, not added
        QJsonObject rest = object;
        rest.remove(u"extraReferences"_s);
        QJsonObject receivedRest = received;
        receivedRest.remove(u"extraReferences"_s);
        QCOMPARE(rest, receivedRest);

        // The same inputs give the same reference, so the reservation sends what the
        // pre-reservation sent.
        QCOMPARE(injectExtraReferences(encoded(offer), payload), patched);
    }

    // No protection chosen, so no rate reference, or a protection whose price gave an empty
    // one: no offer to keep, and the extras still go, on their own.
    void extrasWithoutProtectionNameOnlyTheExtras_data()
    {
        QTest::addColumn<std::optional<QString>>("reference");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(u""_s);
    }

    void extrasWithoutProtectionNameOnlyTheExtras()
    {
        QFETCH(std::optional<QString>, reference);
        const QJsonArray payload =
            makeExtraReferencesPayload({extra(1, u"X1"_s), extra(2, std::nullopt)});
        const std::optional<QString> patched = injectExtraReferences(reference, payload);
        QVERIFY(patched);
        QCOMPARE(decodedObject(patched), (QJsonObject{{u"extraReferences"_s, payload}}));
        // Compared as text, not JSON: both ways of building an extras-only reference must agree to
        // the character.
        QCOMPARE(referenceOfExtrasOnly(payload), *patched);
        QCOMPARE(decodedObject(referenceOfExtrasOnly({})),
                 (QJsonObject{{u"extraReferences"_s, QJsonArray()}}));
    }

    void extrasWithoutAnOfferFail_data()
    {
        QTest::addColumn<std::optional<QString>>("reference");
        QTest::addColumn<int>("reason");
        using R = RateReferenceError::Reason;
        QTest::newRow("not base64") << std::optional<QString>(u"abc!"_s) << int(R::NotBase64);
        // The 15 bytes of JSON encode to 20 characters; the break goes in after two whole groups
        // of four, so it alone makes the text invalid.
        QTest::newRow("line break")
            << std::optional<QString>(encoded("{\"offer\":\"O-1\"}").insert(8, u'\n'))
            << int(R::NotBase64);
        // These letters exist in Latin-1, so converting to it keeps them, as bytes outside the
        // base64 alphabet.
        QTest::newRow("non-Latin text") << std::optional<QString>(u"ÄÖÜ="_s) << int(R::NotBase64);
        QTest::newRow("not JSON") << std::optional<QString>(encoded("offer=O-1"))
                                  << int(R::NotJson);
        QTest::newRow("a list") << std::optional<QString>(encoded("[1]")) << int(R::NotAnObject);
        // A single space does not count as empty: "" yields a reference of extras only, " " is an
        // error.
        QTest::newRow("blank") << std::optional<QString>(u" "_s) << int(R::NotBase64);
    }

    void extrasWithoutAnOfferFail()
    {
        QFETCH(std::optional<QString>, reference);
        QFETCH(int, reason);
        const QJsonArray payload = makeExtraReferencesPayload({extra(1, u"X1"_s)});
        try {
            // Returning normally leads to QFAIL; an exception of another type is not caught here
            // and fails the test too.
            injectExtraReferences(reference, payload);
            QFAIL("the reference was rewritten without its offer");
        } catch (const RateReferenceError &error) {
            QCOMPARE(int(error.reason()), reason);
            // Whatever the reason, the message has to mention the extras.
            QVERIFY(error.message().contains(u"extras"_s));
        }
    }
};

QTEST_GUILESS_MAIN(TestRateReference)
#include "tst_ratereference.moc"
