/*
 * Pins down the rules of the checkout records: which driver details are valid, which JSON decodes,
 * where a fault is reported and which keys are written back. Most tests are tables, in which a row
 * changes one value of an otherwise good record, so a failure points at a single rule. Decoding
 * rows run an altered answer through decodeFault() and compare the fault's path, with an empty
 * path standing for success. Encoding tests compare key sets or whole bodies, since leaving a key
 * out and writing it empty are different things here. No server is involved.
 */
#include "BookingTestData.h"
#include "models/booking/DriverDetails.h"
#include "models/booking/PreReservation.h"
#include "models/booking/Reservation.h"
#include "models/booking/StringRules.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::bookingFixture;
using test::mutated;

namespace {

// A complete answer with every optional part filled in, so that rows can reach nested paths such
// as "burn.options.0.cash.amount". It must decode without a fault as it stands, because the rows
// expect their one change to be the sole cause of a failure.
QJsonObject preResAnswer()
{
    // The cash amount is a whole number on purpose: a fraction such as 9.99 is refused at this
    // place, while the top-level amount may be 165.5.
    const QJsonObject cash{{u"amount"_s, 10}, {u"currency"_s, u"EUR"_s}, {u"symbol"_s, u"€"_s}};
    const QJsonObject value{{u"amount"_s, 1},
                            {u"currency"_s, u"EUR"_s},
                            {u"symbol"_s, u"€"_s},
                            {u"fromAmount"_s, 1},
                            {u"fromCurrency"_s, u"EUR"_s},
                            {u"fromSymbol"_s, u"€"_s},
                            {u"rate"_s, 100},
                            {u"zero"_s, false}};
    const QJsonObject burn{
        {u"minPoints"_s, 10},
        {u"maxPoints"_s, 1000},
        {u"pointsIncrement"_s, 10},
        {u"monetaryPointValue"_s, value},
        {u"options"_s, QJsonArray{QJsonObject{{u"points"_s, 100}, {u"cash"_s, cash}}}}};
    return QJsonObject{
        {u"currency"_s, u"EUR"_s},
        {u"amount"_s, 165.5},
        {u"paymentImpl"_s, u"PAY_AT_DESK"_s},
        {u"privacyPolicyOptIn"_s, true},
        {u"privacyTerms"_s,
         QJsonObject{{u"content"_s, u"HTML"_s},
                     {u"url"_s, u"https://uat-booking.tarvo.test/documents/privacy.html"_s},
                     {u"informationType"_s, u"SPECIFIC"_s}}},
        {u"token"_s, u"tok"_s},
        {u"burn"_s, burn},
    };
}

} // namespace

// Qt Test runs a slot once for each row that its "_data" partner adds, fetching the columns by
// name. Column names and types must therefore agree between the two functions.
class TestCheckoutRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rule is strict: a hyphen, an accent, a space or an apostrophe makes a name invalid, so
    // "Anne-Marie" and "O'Brien" are refused along with digits and non-Latin letters. Loosening it
    // means changing these rows too.
    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"Anne"_s << true;
        QTest::newRow("hyphen") << u"Anne-Marie"_s << false;
        QTest::newRow("accent") << u"José"_s << false;
        QTest::newRow("space") << u"Mary Ann"_s << false;
        QTest::newRow("apostrophe") << u"O'Brien"_s << false;
        QTest::newRow("digit") << u"Anne2"_s << false;
        QTest::newRow("greek") << u"Άννα"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // Starts from the valid sample for each of the two names, so the tested name is the one
        // thing that can make the driver invalid. Both names follow the same rule.
        DriverDetails driver = DriverDetails::sample();
        driver.firstName = name;
        QCOMPARE(driver.isValid(false), valid);
        driver = DriverDetails::sample();
        driver.lastName = name;
        QCOMPARE(driver.isValid(false), valid);
    }

    void emailRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"anne@example.ie"_s << true;
        QTest::newRow("plus and dots") << u"anne.b+car%1@mail.example.com"_s << true;
        // A last label of one letter is too short: "example.c" fails where "example.ie" passes.
        QTest::newRow("one-letter label") << u"anne@example.c"_s << false;
        QTest::newRow("no dot after at") << u"anne@example"_s << false;
        // Spaces around the address are not trimmed away before the check; they make it invalid.
        QTest::newRow("trailing space") << u"anne@example.ie "_s << false;
        QTest::newRow("leading space") << u" anne@example.ie"_s << false;
        QTest::newRow("two ats") << u"anne@b@example.ie"_s << false;
        QTest::newRow("non-ASCII local part") << u"anné@example.ie"_s << false;
        // The text after the line break is an address by itself. The row catches a check that is
        // content when one line of the text matches.
        QTest::newRow("line break") << u"anne@example.ie\nx@y.zz"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void emailRule()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        // The rule is tested by itself and again through the driver, so that isValid() is known to
        // apply it.
        QCOMPARE(StringRules::isValidEmail(email), valid);
        DriverDetails driver = DriverDetails::sample();
        driver.email = email;
        QCOMPARE(driver.isValid(false), valid);
    }

    void phoneRule_data()
    {
        // Two results are expected because they differ for the empty text: it holds no character
        // that is not a digit, so isDigitsOnly() says true, yet a driver without a phone number is
        // invalid.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << u"871234567"_s << true << true;
        // The international prefix is not part of this field; the dialling code has its own
        // member, so a leading plus is refused.
        QTest::newRow("plus") << u"+353871234567"_s << false << false;
        QTest::newRow("space") << u"87 123"_s << false << false;
        // Decimal digits of any script count, not just 0 to 9, so code that parses the number must
        // not assume ASCII.
        QTest::newRow("arabic-indic digits") << u"٠١٢٣"_s << true << true;
        // These digits take two UTF-16 units each. A check that looked at single QChar values
        // would see surrogates and refuse them, so the text has to be read by code point.
        QTest::newRow("digits beyond the first plane") << u"𝟘𝟙"_s << true << true;
        QTest::newRow("superscript two (not a decimal digit)") << u"²"_s << false << false;
        // Half of a surrogate pair is no character at all, so it is refused and not skipped.
        QTest::newRow("unpaired surrogate") << QString(QChar(0xD835)) << false << false;
        QTest::newRow("empty") << QString() << true << false;
    }

    void phoneRule()
    {
        QFETCH(QString, phone);
        QFETCH(bool, digitsOnly);
        QFETCH(bool, valid);
        QCOMPARE(StringRules::isDigitsOnly(phone), digitsOnly);
        DriverDetails driver = DriverDetails::sample();
        driver.phoneNo = phone;
        QCOMPARE(driver.isValid(false), valid);
    }

    // The argument of isValid() adds the address requirement. Since the sample passes both ways,
    // the changes below show what that requirement looks at.
    void prepaymentNeedsAddressPresence()
    {
        const DriverDetails &sample = DriverDetails::sample();
        QVERIFY(sample.isValid(false));
        QVERIFY(sample.isValid(true));
        DriverDetails driver = sample;
        // Presence is what counts, not content: an empty address line passes, while an unset one
        // fails, and fails only when the argument is true.
        driver.addressLine1 = QString(); // present, empty
        QVERIFY(driver.isValid(true));
        driver.addressLine1.reset();
        QVERIFY(!driver.isValid(true));
        QVERIFY(driver.isValid(false));
        driver.dialingCode = u"+ 3 5 3"_s; // no rule for the dialling code
        driver.flightDetail.reset();
        QVERIFY(driver.isValid(false));
    }

    // Just the two names are mandatory. A null email is taken as missing, but a value of the wrong
    // type is an error even for an optional member, and unknown keys are ignored.
    void driverDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("names only")
            << QByteArray("{\"firstName\":\"A\",\"lastName\":\"B\"}") << true;
        QTest::newRow("no lastName") << QByteArray("{\"firstName\":\"A\"}") << false;
        QTest::newRow("firstName null")
            << QByteArray("{\"firstName\":null,\"lastName\":\"B\"}") << false;
        QTest::newRow("email null")
            << QByteArray("{\"firstName\":\"A\",\"lastName\":\"B\",\"email\":null}") << true;
        QTest::newRow("email a number")
            << QByteArray("{\"firstName\":\"A\",\"lastName\":\"B\",\"email\":5}") << false;
        QTest::newRow("city a number")
            << QByteArray("{\"firstName\":\"A\",\"lastName\":\"B\",\"city\":5}") << false;
        QTest::newRow("unknown key")
            << QByteArray("{\"firstName\":\"A\",\"lastName\":\"B\",\"loyalty\":\"X\"}") << true;
    }

    void driverDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        try {
            // Reaching the line after this one means that decoding succeeded, and the catch block
            // means that it failed; either way the outcome is checked against the row.
            const DriverDetails d = json::decode<DriverDetails>(json);
            QVERIFY(decodes);
            // The two kinds of absence differ after decoding: email, dialling code and phone
            // number become empty texts, while the address parts and the flight detail stay unset.
            QCOMPARE(d.email, QString());
            QCOMPARE(d.dialingCode, QString());
            QCOMPARE(d.phoneNo, QString());
            // All accepted rows leave these members out, which is why one set of checks serves
            // every row.
            QVERIFY(!d.addressLine1 && !d.city && !d.state && !d.postCode && !d.flightDetail);
        } catch (const json::DecodeError &) {
            QVERIFY(!decodes);
        }
    }

    // The five required keys are written even when their texts are empty; the other five appear
    // only when set.
    void driverEncoding()
    {
        const QStringList required{u"firstName"_s, u"lastName"_s, u"email"_s, u"dialingCode"_s,
                                   u"phoneNo"_s};
        const QJsonObject sample = DriverDetails::sample().toJson();
        QCOMPARE(test::sortedKeys(sample),
                 test::sorted(required
                              + QStringList{u"addressLine1"_s, u"city"_s, u"state"_s, u"postCode"_s,
                                            u"flightDetail"_s}));
        // The sample's city is set but empty, and it is written as "" instead of being dropped.
        QCOMPARE(sample.value(u"city"_s), QJsonValue(u""_s));
        // The values are given by position: five texts, then five optionals, which the empty
        // braces leave unset. Reordering the members of DriverDetails would change what this line
        // builds.
        DriverDetails bare{u"A"_s, u"B"_s, {}, {}, {}, {}, {}, {}, {}, {}};
        QCOMPARE(test::sortedKeys(bare.toJson()), test::sorted(required));
    }

    // Nothing is optional here: both accounts must be there, and each needs its value as well as
    // its disabled flag. Each failing row leaves out exactly one of these.
    void loyaltyAccounts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        const QByteArray entry = "{\"value\":\"123\",\"disabled\":false}";
        QTest::newRow("both") << QByteArray("{\"partnerLoyalty\":" + entry
                                            + ",\"supplierLoyalty\":" + entry + "}")
                              << true;
        QTest::newRow("no supplier") << QByteArray("{\"partnerLoyalty\":" + entry + "}") << false;
        QTest::newRow("entry without disabled") << QByteArray(
            "{\"partnerLoyalty\":{\"value\":\"1\"},\"supplierLoyalty\":" + entry + "}")
                                                << false;
        QTest::newRow("entry without value") << QByteArray(
            "{\"partnerLoyalty\":{\"disabled\":true},\"supplierLoyalty\":" + entry + "}")
                                             << false;
    }

    void loyaltyAccounts()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        try {
            const LoyaltyAccounts accounts = json::decode<LoyaltyAccounts>(json);
            QVERIFY(decodes);
            // Encoding and decoding again must give an equal record, so a member lost or renamed
            // on one side shows up here.
            QCOMPARE(json::decode<LoyaltyAccounts>(test::bytesOf(accounts.toJson())), accounts);
        } catch (const json::DecodeError &) {
            QVERIFY(!decodes);
        }
    }

    void privacyTerms()
    {
        const auto terms = json::decode<PrivacyTerms>(
            QByteArrayView("{\"content\":\"PDF\",\"url\":\"https://x.test/"
                           "t.pdf\",\"informationType\":\"SPECIFIC\",\"extra\":1}"));
        QVERIFY(terms.isPdf());
        PrivacyTerms other = terms;
        // The URL takes part in the comparison and its case matters, so "t.pdf" and "T.pdf" are
        // different terms.
        other.url = u"https://x.test/T.pdf"_s;
        QVERIFY(!(terms == other));
        // A default record still writes its three keys: none of them is left out for being empty.
        QCOMPARE(test::sortedKeys(PrivacyTerms().toJson()),
                 test::sorted({u"content"_s, u"url"_s, u"informationType"_s}));
        // A null content is a fault, unlike a null optional member, which counts as missing.
        QVERIFY_THROWS_EXCEPTION(
            json::DecodeError, json::decode<PrivacyTerms>(QByteArrayView(
                                   "{\"content\":null,\"url\":\"u\",\"informationType\":\"i\"}")));
    }

    // The last column holds the path at which decoding must fail, or an empty text when it must
    // succeed. The input path and the fault path spell list positions differently:
    // "burn.options.0.cash" is reported as "burn.options[0].cash".
    void preReservationAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("faultAt");
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("complete") << QString() << QJsonValue() << QString();
        // Null is accepted for the whole block and read as "no terms". Once the block is present,
        // its members are required, as the row without a url shows.
        QTest::newRow("privacyTerms null") << u"privacyTerms"_s << null << QString();
        QTest::newRow("no paymentImpl") << u"paymentImpl"_s << kRemove << u"paymentImpl"_s;
        QTest::newRow("opt-in as text")
            << u"privacyPolicyOptIn"_s << QJsonValue(u"true"_s) << u"privacyPolicyOptIn"_s;
        // Neither the number 1 nor the text "true" is converted to a flag; the value must be a
        // JSON boolean.
        QTest::newRow("opt-in as 1")
            << u"privacyPolicyOptIn"_s << QJsonValue(1) << u"privacyPolicyOptIn"_s;
        // An empty object is not the same as no burn block. It is decoded, and the fault names
        // minPoints, although the other members are missing too.
        QTest::newRow("burn empty")
            << u"burn"_s << QJsonValue(QJsonObject()) << u"burn.minPoints"_s;
        QTest::newRow("burn without options") << u"burn.options"_s << kRemove << u"burn.options"_s;
        // JSON has one number type, so whole-number members are checked by value: 10 passes and
        // 10.5 is refused instead of being rounded.
        QTest::newRow("minPoints fraction")
            << u"burn.minPoints"_s << QJsonValue(10.5) << u"burn.minPoints"_s;
        QTest::newRow("minPoints whole") << u"burn.minPoints"_s << QJsonValue(10) << QString();
        QTest::newRow("cash amount fraction") << u"burn.options.0.cash.amount"_s << QJsonValue(9.99)
                                              << u"burn.options[0].cash.amount"_s;
        QTest::newRow("privacyTerms without url")
            << u"privacyTerms.url"_s << kRemove << u"privacyTerms.url"_s;
        // The path does not exist in the answer, so mutated() adds the key; the decoder must
        // ignore it at this depth as well.
        QTest::newRow("unknown nested key")
            << u"burn.monetaryPointValue.other"_s << QJsonValue(u"x"_s) << QString();
    }

    void preReservationAnswer()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, faultAt);
        QCOMPARE(test::decodeFault<PreReservationResponse>(mutated(preResAnswer(), path, value)),
                 faultAt);
    }

    void preReservationAnswerMinimal()
    {
        // The four mandatory members and nothing else. The amount is written as 10 without a
        // decimal point, and a member that takes fractions must accept that too.
        const auto r = json::decode<PreReservationResponse>(
            QByteArrayView("{\"currency\":\"EUR\",\"amount\":10,\"paymentImpl\":\"P\","
                           "\"privacyPolicyOptIn\":false}"));
        QVERIFY(!r.privacyTerms && !r.token && !r.burn);
        QCOMPARE(r.amount, 10.0);
    }

    void preReservationRequestKeys()
    {
        PreReservationRequest request;
        request.reference = u"REF"_s;
        request.referenceAvail = u"AV"_s;
        request.totalAmount = 123.45;
        QJsonObject written = request.toJson();
        QCOMPARE(test::sortedKeys(written),
                 test::sorted({u"reference"_s, u"referenceAvail"_s, u"totalAmount"_s}));
        QCOMPARE(written.value(u"totalAmount"_s).toDouble(), 123.45);

        // An unset reference drops its key, whereas a total of 0 is still written: zero is a real
        // amount and must not be taken for a missing one.
        request.reference.reset();
        request.totalAmount = 0;
        written = request.toJson();
        QCOMPARE(test::sortedKeys(written), test::sorted({u"referenceAvail"_s, u"totalAmount"_s}));
        QCOMPARE(written.value(u"totalAmount"_s), QJsonValue(0.0));

        // JSON cannot express NaN or infinity, and Qt would write them as null. The encoder throws
        // instead, so such a total never leaves as a request body.
        request.totalAmount = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, request.toJson());
        request.totalAmount = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, request.toJson());
    }

    // Each member under its own key, with its value: a key test would not see two swapped.
    void requestBodiesInFull()
    {
        Cost cost;
        cost.amount = 12.5;
        cost.currency = u"EUR"_s;
        cost.symbol = u"€"_s;
        const QJsonObject costJson{
            {u"amount"_s, 12.5}, {u"currency"_s, u"EUR"_s}, {u"symbol"_s, u"€"_s}};

        // Every optional member is set and the texts differ from one another, so a value written
        // under the wrong key changes the result.
        PreReservationRequest preRes;
        preRes.reference = u"REF"_s;
        preRes.referenceAvail = u"AV"_s;
        preRes.referenceCosts = u"RC"_s;
        preRes.insuranceReferences = QList<InsuranceReference>{{u"INS-1"_s}};
        preRes.extraReferences =
            QList<ExtraReference>{{u"EX-GPS"_s, 2, u"GPS"_s, u"Portable GPS"_s, cost}};
        preRes.totalAmount = 165.5;
        const QJsonObject preResJson{
            {u"reference"_s, u"REF"_s},
            {u"referenceAvail"_s, u"AV"_s},
            {u"referenceCosts"_s, u"RC"_s},
            {u"insuranceReferences"_s, QJsonArray{QJsonObject{{u"reference"_s, u"INS-1"_s}}}},
            {u"extraReferences"_s, QJsonArray{QJsonObject{{u"reference"_s, u"EX-GPS"_s},
                                                          {u"quantity"_s, 2},
                                                          {u"code"_s, u"GPS"_s},
                                                          {u"description"_s, u"Portable GPS"_s},
                                                          {u"cost"_s, costJson}}}},
            {u"totalAmount"_s, 165.5}};
        // Compares the written bytes, which covers values and nesting as well as keys. The order
        // in which the expected members are listed above does not matter, because QJsonObject
        // keeps its keys sorted.
        QCOMPARE(json::toBytes(preRes.toJson()), test::bytesOf(preResJson));

        // The values are given by position and nearly all are texts, so the compiler would not
        // notice two members that changed places. Note that referenceAvail comes before reference.
        const ReservationRequestBody body{
            u"AV"_s,
            u"REF"_s,
            u"Anne"_s,
            u"Byrne"_s,
            u"anne@example.ie"_s,
            u"353"_s,
            u"871234567"_s,
            u"1 Main Street"_s,
            u"Dublin"_s,
            u"Leinster"_s,
            u"D01"_s,
            u"EI123"_s,
            u"TX-1"_s,
            PaymentDetails{u"VISA"_s, u"A B"_s, u"4111"_s, u"123"_s, u"01"_s, u"29"_s}};
        const QJsonObject bodyJson{{u"referenceAvail"_s, u"AV"_s},
                                   {u"reference"_s, u"REF"_s},
                                   {u"firstName"_s, u"Anne"_s},
                                   {u"lastName"_s, u"Byrne"_s},
                                   {u"email"_s, u"anne@example.ie"_s},
                                   {u"dialingCode"_s, u"353"_s},
                                   {u"phoneNo"_s, u"871234567"_s},
                                   {u"addressLine1"_s, u"1 Main Street"_s},
                                   {u"city"_s, u"Dublin"_s},
                                   {u"state"_s, u"Leinster"_s},
                                   {u"postCode"_s, u"D01"_s},
                                   {u"flightDetail"_s, u"EI123"_s},
                                   {u"paymentTransactionId"_s, u"TX-1"_s},
                                   {u"payment"_s, QJsonObject{{u"type"_s, u"VISA"_s},
                                                              {u"cardholderName"_s, u"A B"_s},
                                                              {u"cardNumber"_s, u"4111"_s},
                                                              {u"cvc"_s, u"123"_s},
                                                              {u"expMonth"_s, u"01"_s},
                                                              {u"expYear"_s, u"29"_s}}}};
        // A failure here after a change to the record's members may come from the positional list
        // above and not from the encoder, so check both.
        QCOMPARE(json::toBytes(body.toJson()), test::bytesOf(bodyJson));
    }

    void extraReference()
    {
        const auto r = json::decode<ExtraReference>(
            QByteArrayView("{\"reference\":\"R\",\"quantity\":2,\"code\":\"GPS\",\"description\":"
                           "\"d\",\"cost\":{}}"));
        // An empty cost object decodes to a default Cost, since its own members may be missing.
        // The cost key itself may not, as the next check shows.
        QCOMPARE(r.cost, Cost());
        QVERIFY_THROWS_EXCEPTION(
            json::DecodeError,
            json::decode<ExtraReference>(QByteArrayView(
                "{\"reference\":\"R\",\"quantity\":2,\"code\":\"GPS\",\"description\":\"d\"}")));
        QCOMPARE(
            test::sortedKeys(r.toJson()),
            test::sorted({u"reference"_s, u"quantity"_s, u"code"_s, u"description"_s, u"cost"_s}));
    }

    // The rows hold JSON that is already encoded, so one body can be changed and reused from row
    // to row without affecting the rows added before.
    void reservationBodyKeys_data()
    {
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QStringList>("keys");
        const QStringList required{u"referenceAvail"_s, u"reference"_s, u"firstName"_s,
                                   u"lastName"_s,       u"email"_s,     u"dialingCode"_s,
                                   u"phoneNo"_s};
        ReservationRequestBody body;
        // A default body writes all seven required keys although their texts are empty.
        QTest::newRow("required only") << body.toJson() << required;
        body.city = u"Dublin"_s;
        QTest::newRow("with city") << body.toJson() << required + QStringList{u"city"_s};
        // Clears the city again, so that the next row adds a single key to the required ones.
        body.city.reset();
        // Set but empty: the key must still be written, unlike that of an unset post code.
        body.postCode = QString();
        QTest::newRow("empty post code") << body.toJson() << required + QStringList{u"postCode"_s};
        body.postCode.reset();
        body.payment = PaymentDetails{u"VISA"_s, u"A B"_s, u"4111"_s, u"123"_s, u"01"_s, u"29"_s};
        QTest::newRow("with payment") << body.toJson() << required + QStringList{u"payment"_s};
        QTest::newRow("payment block")
            << body.payment->toJson()
            << QStringList{u"type"_s, u"cardholderName"_s, u"cardNumber"_s,
                           u"cvc"_s,  u"expMonth"_s,       u"expYear"_s};
    }

    void reservationBodyKeys()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QStringList, keys);
        QCOMPARE(test::sortedKeys(written), test::sorted(keys));
        // An unset member is to be left out, never written as null, so no listed key may hold a
        // null.
        for (const QString &key : keys)
            QVERIFY(!written.value(key).isNull());
    }

    void reservationAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("faultAt");
        const QJsonValue null(QJsonValue::Null);
        // The helper takes the columns as typed parameters, so the calls can pass plain texts,
        // numbers and empty braces where the table needs exact column types.
        auto row = [](const char *name, const QString &path, const QJsonValue &value,
                      const QString &faultAt) { QTest::newRow(name) << path << value << faultAt; };
        // An empty path leaves the fixture untouched, which proves that it decodes before the
        // other rows alter it.
        row("fixture as is", {}, {}, {});
        row("extras null", u"extras"_s, null, {});
        row("vendorNotes missing", u"vendorNotes"_s, kRemove, {});
        row("earn null", u"earn"_s, null, {});
        // The terms may be missing altogether, while the warnings must be there and may at most be
        // empty. An entry that is present in a list is checked in full.
        row("terms missing", u"terms"_s, kRemove, {});
        row("terms empty", u"terms"_s, QJsonArray(), {});
        row("terms entry without contentType", u"terms.0.contentType"_s, kRemove,
            u"terms[0].contentType"_s);
        row("warnings missing", u"warnings"_s, kRemove, u"warnings"_s);
        row("warnings empty", u"warnings"_s, QJsonArray(), {});
        row("warning with further keys", u"warnings.0.extra"_s, 1, {});
        row("drivers empty", u"drivers"_s, QJsonArray(), {});
        // A list member given as an object is a fault at the member itself, not an empty list.
        row("drivers an object", u"drivers"_s, QJsonObject(), u"drivers"_s);
        row("driver without lastName", u"drivers.0.lastName"_s, kRemove, u"drivers[0].lastName"_s);
        row("execTime whole", u"execTime"_s, 12, {});
        // Whole numbers only, as with minPoints: 12 passes and 12.5 does not.
        row("execTime fraction", u"execTime"_s, 12.5, u"execTime"_s);
        row("isPrepaid as text", u"isPrepaid"_s, u"true"_s, u"isPrepaid"_s);
        row("vehicle without vendorName", u"vehicle.vendorName"_s, kRemove,
            u"vehicle.vendorName"_s);
        // This row needs a second change, which the test makes when it recognises the row by its
        // name.
        row("confirmationId spelt with capital D", u"confirmationId"_s, kRemove,
            u"confirmationId"_s);
        row("extra without ix", u"extras.0.ix"_s, kRemove, u"extras[0].ix"_s);
        row("importantInfo missing", u"importantInfo"_s, kRemove, u"importantInfo"_s);
    }

    void reservationAnswer()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, faultAt);
        QJsonObject answer = mutated(bookingFixture(u"reservation.json"_s), path, value);
        // Adds the key in the wrong spelling after the right one has been removed, so the row
        // proves that keys are matched by exact case. The search depends on the row's name, so
        // renaming the row would silently switch this step off.
        if (QByteArray(QTest::currentDataTag()).contains("capital D"))
            answer.insert(u"confirmationID"_s, u"TRV-1"_s);
        QCOMPARE(test::decodeFault<ReservationResponse>(answer), faultAt);
    }

    // Decoding stops at the first fault, so with two faults in an answer the reported path reveals
    // which member is read first. Reordering the reads in the decoder changes the messages and
    // breaks this test.
    void reservationAnswerReadingOrder()
    {
        QJsonObject answer = bookingFixture(u"reservation.json"_s);
        answer.remove(u"warnings"_s);
        answer.remove(u"status"_s);
        QCOMPARE(test::decodeFault<ReservationResponse>(answer), u"status"_s);
        // "extras" is read after "importantInfo".
        answer = bookingFixture(u"reservation.json"_s);
        // Damages an extra as well as removing importantInfo. Had the extras been read first, the
        // fault would be at "extras[0].code".
        answer = mutated(answer, u"extras.0.code"_s, kRemove);
        answer.remove(u"importantInfo"_s);
        QCOMPARE(test::decodeFault<ReservationResponse>(answer), u"importantInfo"_s);
    }

    // What an answer held is written back as it came, with what the decoder fills in: the
    // vehicle's missing texts and flags, and the extras' mileage flag that is never read.
    void encodedAnswersAreTheAnswersWithTheirFillIns()
    {
        // This answer is complete, so nothing is filled in and the bytes must match exactly.
        const auto preRes = json::decode<PreReservationResponse>(test::bytesOf(preResAnswer()));
        QCOMPARE(json::toBytes(preRes.toJson()), test::bytesOf(preResAnswer()));

        const QJsonObject answer = bookingFixture(u"reservation.json"_s);
        // The expected result starts as the fixture itself; the steps below add just the fill-ins,
        // so any other difference is a loss or an invention of the encoder.
        QJsonObject expected = answer;
        for (const QString &key :
             {u"id"_s, u"desc"_s, u"baggageSmallQuantity"_s, u"vehicleGroup"_s})
            expected = mutated(expected, u"vehicle."_s + key, u""_s);
        // Missing flags are filled in as false, where the texts above became empty.
        expected = mutated(expected, u"vehicle.limitedMileage"_s, false);
        expected = mutated(expected, u"extras.0.isMileagePlan"_s, false);
        const auto decoded = json::decode<ReservationResponse>(test::bytesOf(answer));
        QCOMPARE(json::toBytes(decoded.toJson()), test::bytesOf(expected));
    }

    void reservationAnswerValues()
    {
        const auto r =
            json::decode<ReservationResponse>(test::bytesOf(bookingFixture(u"reservation.json"_s)));
        // The member ends in "ID" but the JSON key in "Id", and the same goes for traceID. Both
        // spellings are checked, here by value and below by key.
        QCOMPARE(r.confirmationID, u"TRV-123456"_s);
        QCOMPARE(r.traceID, u"trace-2"_s);
        QCOMPARE(r.driverFirstName(), u"Anne"_s);
        QCOMPARE(r.vehicle.vendorName, u"Alder"_s);
        QCOMPARE(r.firstBundle().code, u"FULL"_s);
        QCOMPARE(r.extraList().size(), 1);

        QJsonObject written = r.toJson();
        QVERIFY(written.contains(u"confirmationId"_s) && written.contains(u"traceId"_s));
        // The first encoding may add fill-ins, so it is not compared with the fixture here.
        // Decoding and encoding it once more must change nothing.
        QCOMPARE(json::decode<ReservationResponse>(test::bytesOf(written)).toJson(), written);

        // Clears the four optional lists and blocks, so that what remains is the set of keys that
        // is always written.
        ReservationResponse bare = r;
        bare.extras.reset();
        bare.vendorNotes.reset();
        bare.earn.reset();
        bare.terms.reset();
        written = bare.toJson();
        // The count covers the mandatory members alone. Adding one to the response means raising
        // it.
        QCOMPARE(written.size(), 19);
        QVERIFY(!written.contains(u"extras"_s));
        // A list that is set but empty is written as [], while the unset one above left no key
        // behind.
        bare.extras = QList<Extra>();
        QCOMPARE(bare.toJson().value(u"extras"_s), QJsonValue(QJsonArray()));

        // An answer without drivers is valid, so the name accessors must cope with an empty list;
        // they give an empty text instead of reading a first entry that is not there.
        const auto noDrivers = json::decode<ReservationResponse>(test::bytesOf(
            mutated(bookingFixture(u"reservation.json"_s), u"drivers"_s, QJsonArray())));
        QCOMPARE(noDrivers.driverFirstName(), QString());
        QCOMPARE(noDrivers.driverLastName(), QString());
    }
};

// These tests handle plain data and show nothing, so the main function creates a QCoreApplication
// and needs no display.
QTEST_GUILESS_MAIN(TestCheckoutRecords)
#include "tst_checkoutrecords.moc"
