/*
 * Checks how CostsResponse and the records nested in it are read from JSON and written back. The
 * table-driven decoding test changes one place in the costs.json fixture per row, decodes the
 * result and compares the path of the reported fault, where an empty path means that decoding
 * succeeded. Other tests look at decoded values, at the fallbacks for lenient keys, at the key
 * sets that toJson() writes and at a full round trip down to the bytes. The tests share no
 * members, so each one can run alone or in any order.
 */
#include "BookingTestData.h"
#include "models/booking/CostsResponse.h"
#include "models/booking/CostsSummary.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::bookingFixture;
using test::mutated;

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself
// but fills the table for the slot without that ending, so the two names have to change together.
class TestCostsRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a place to change, the value to put there and the path at which decoding must
    // fail. The two path notations differ: the place to change gives a list index between dots, as
    // in extras.0.ix, while the decoder reports it in brackets, as in extras[0].ix.
    void costsAnswerDecoding_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("faultAt"); // empty: the answer decodes

        const QJsonValue null(QJsonValue::Null);
        // The parameter types convert every argument to its column's type before it is streamed.
        // Qt Test compares these types exactly, so a plain 12 or a QJsonArray streamed straight
        // into the QJsonValue column would abort the run.
        auto row = [](const char *name, const QString &path, const QJsonValue &value,
                      const QString &faultAt) { QTest::newRow(name) << path << value << faultAt; };
        row("fixture as is", {}, {}, {});
        row("unknown top-level key", u"currency"_s, u"EUR"_s, {});
        row("pickupDateTime in another form", u"pickupDateTime"_s, u"2024-05-01T14:30:00Z"_s, {});
        // Money: every key of a cost may be missing; types stay strict.
        row("empty cost object", u"rentalSummary.basePrice.cost"_s, QJsonObject(), {});
        row("amount null", u"rentalSummary.totalPrice.cost.amount"_s, null, {});
        row("amount whole", u"rentalSummary.totalPrice.cost.amount"_s, 12, {});
        row("amount as text", u"rentalSummary.totalPrice.cost.amount"_s, u"12"_s,
            u"rentalSummary.totalPrice.cost.amount"_s);
        // The rate is read as a whole number: 2 passes and 1.5 is a fault, while an amount is a
        // double and takes a whole 12 as well.
        row("rate whole", u"rentalSummary.totalPrice.cost.rate"_s, 2, {});
        row("rate fraction", u"rentalSummary.totalPrice.cost.rate"_s, 1.5,
            u"rentalSummary.totalPrice.cost.rate"_s);
        row("unknown key in cost", u"rentalSummary.totalPrice.cost.discount"_s, 5, {});
        // Rental summary.
        row("totalPrice missing", u"rentalSummary.totalPrice"_s, kRemove,
            u"rentalSummary.totalPrice"_s);
        row("totalPrice without cost", u"rentalSummary.totalPrice.cost"_s, kRemove,
            u"rentalSummary.totalPrice.cost"_s);
        row("basePrice without card flag", u"rentalSummary.basePrice.creditCardRequiredBook"_s,
            kRemove, u"rentalSummary.basePrice.creditCardRequiredBook"_s);
        row("mileagePlan missing", u"rentalSummary.mileagePlan"_s, kRemove, {});
        row("mileagePlan null", u"rentalSummary.mileagePlan"_s, null, {});
        row("mileagePlan empty", u"rentalSummary.mileagePlan"_s, QJsonArray(), {});
        row("plan without unit", u"rentalSummary.mileagePlan.0.unit"_s, kRemove,
            u"rentalSummary.mileagePlan[0].unit"_s);
        // Entry 1 of the fixture's list is null. The index in the reported path still counts it,
        // so the third entry is reported as [2] and not [1].
        row("plan without code", u"rentalSummary.mileagePlan.2.code"_s, kRemove,
            u"rentalSummary.mileagePlan[2].code"_s);
        row("plan text without name", u"rentalSummary.mileagePlan.0.text.name"_s, kRemove,
            u"rentalSummary.mileagePlan[0].text.name"_s);
        row("plan includedMileage fraction", u"rentalSummary.mileagePlan.0.includedMileage"_s,
            300.5, u"rentalSummary.mileagePlan[0].includedMileage"_s);
        row("fees null", u"rentalSummary.fees"_s, null, {});
        // A null entry is a fault here, unlike in mileagePlan, where it is kept as an empty place.
        row("fees with a null entry", u"rentalSummary.fees"_s, QJsonArray{null},
            u"rentalSummary.fees[0]"_s);
        row("fee includedInRate as text", u"rentalSummary.fees.0.includedInRate"_s, u"true"_s,
            u"rentalSummary.fees[0].includedInRate"_s);
        row("invoiceAmounts null", u"rentalSummary.invoiceAmounts"_s, null, {});
        row("invoiceAmounts incomplete", u"rentalSummary.invoiceAmounts.baseRate"_s, kRemove,
            u"rentalSummary.invoiceAmounts.baseRate"_s);
        // Bundles and extras.
        row("extra without ix", u"extras.0.ix"_s, kRemove, u"extras[0].ix"_s);
        // Decoding insists on ix although an Extra can be without one: fromMileagePlan() leaves it
        // unset, so the JSON of such an extra would not decode as an entry of this list.
        row("extra with ix null", u"extras.0.ix"_s, null, u"extras[0].ix"_s);
        row("extra quantity fraction", u"extras.0.quantity"_s, 1.5, u"extras[0].quantity"_s);
        row("extra quantity written 2.0", u"extras.0.quantity"_s, 2.0, {});
        row("extra maxQuantity as text", u"extras.1.maxQuantity"_s, u"3"_s,
            u"extras[1].maxQuantity"_s);
        row("extra isMileagePlan of any type", u"extras.0.isMileagePlan"_s, u"yes"_s, {});
        row("extra with a key of another record", u"extras.0.amount"_s, 5, {});
        row("bundle without ranking", u"bundles.0.ranking"_s, kRemove, u"bundles[0].ranking"_s);
        row("bundle without ix", u"bundles.0.ix"_s, kRemove, u"bundles[0].ix"_s);
        row("bundle prices empty", u"bundles.0.prices"_s, QJsonArray(), {});
        row("bundle prices missing", u"bundles.0.prices"_s, kRemove, u"bundles[0].prices"_s);
        row("bundle exclusives empty", u"bundles.1.bundleExclusives"_s, QJsonArray(), {});
        row("bundle exclusives null", u"bundles.1.bundleExclusives"_s, null, {});
        row("bundle exclusives with a null entry", u"bundles.1.bundleExclusives"_s,
            QJsonArray{null}, u"bundles[1].bundleExclusives[0]"_s);
        row("bundle text without desc", u"bundles.0.text.desc"_s, kRemove,
            u"bundles[0].text.desc"_s);
        row("bundle text full null", u"bundles.1.text.full"_s, null, {});
        row("important info without category", u"importantInfo.0.category"_s, kRemove,
            u"importantInfo[0].category"_s);
        // The lenient keys never fail the answer.
        row("bad included insurance", u"includedInsurances.0.reference"_s, kRemove, {});
        row("included insurance flag as text", u"includedInsurances.0.taxIncluded"_s, u"y"_s, {});
        row("earn null", u"earn"_s, null, {});
        row("earn without currency", u"earn.currency"_s, kRemove, {});
        row("multipleMileageOptions as text", u"multipleMileageOptions"_s, u"yes"_s, {});
        // The strict ones do.
        row("referenceCosts a number", u"referenceCosts"_s, 12, u"referenceCosts"_s);
        row("referenceCosts null", u"referenceCosts"_s, null, {});
        row("extras empty", u"extras"_s, QJsonArray(), {});
        row("extras missing", u"extras"_s, kRemove, u"extras"_s);
        // Unlike mileagePlan, extras must be an array: missing and null give the same fault, and
        // an empty list is fine.
        row("extras null", u"extras"_s, null, u"extras"_s);
        row("merchandisingFeatures missing", u"merchandisingFeatures"_s, kRemove,
            u"merchandisingFeatures"_s);
        row("freeInclusions missing", u"freeInclusions"_s, kRemove, u"freeInclusions"_s);
        row("brand missing", u"brand"_s, kRemove, u"brand"_s);
        row("traceId missing", u"traceId"_s, kRemove, u"traceId"_s);
        row("pickupLocation without phone", u"pickupLocation.phone"_s, kRemove,
            u"pickupLocation.phone"_s);
        row("execTime fraction", u"execTime"_s, 12.5, u"execTime"_s);
        row("execTime whole", u"execTime"_s, 12, {});
        row("referredTerms entry without url", u"referredTerms.0.url"_s, kRemove,
            u"referredTerms[0].url"_s);
    }

    // One comparison covers both outcomes: decodeFault() gives the path of the fault or an empty
    // text, and a row that passes {} for faultAt holds a null QString, which compares equal to an
    // empty one.
    void costsAnswerDecoding()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, faultAt);
        const QJsonObject answer = mutated(bookingFixture(u"costs.json"_s), path, value);
        QCOMPARE(test::decodeFault<CostsResponse>(answer), faultAt);
    }

    // Both keys are gone, yet the fault names pickupDateTime. A QJsonObject keeps its keys sorted,
    // which would put bundles first, so it is the order in which the decoder reads its fields that
    // decides. Moving those reads can change which path is reported.
    void firstFaultInReadingOrderIsReported()
    {
        QJsonObject answer = bookingFixture(u"costs.json"_s);
        answer.remove(u"bundles"_s);
        answer.remove(u"pickupDateTime"_s);
        QCOMPARE(test::decodeFault<CostsResponse>(answer), u"pickupDateTime"_s);
    }

    void decodedValues()
    {
        const CostsResponse r =
            json::decode<CostsResponse>(test::bytesOf(bookingFixture(u"costs.json"_s)));
        QCOMPARE(r.referenceCosts, u"RC-1"_s);
        QCOMPARE(r.pickupDateTime, u"2024-05-01 14:30"_s); // kept as text
        QCOMPARE(r.bundles.size(), 2);
        QCOMPARE(r.bundles[1].rateReference(), std::optional<QString>(u"UkVGLUZVTEw="_s));
        QCOMPARE(r.bundles[1].exclusiveNames(), QStringList{u"Roadside assistance"_s});
        QCOMPARE(r.multipleMileageOptions, std::optional<bool>(true));
        QVERIFY(r.earn.has_value());
        QCOMPARE(r.includedInsurances->size(), 1);

        // Extras: the values the answer leaves out, and a mileage flag that is never read.
        const Extra &seat = r.extras[1];
        // An optional that holds an empty text is not the same as an unset one: toJson() writes
        // feeType for this extra, but leaves the key out for an extra made by fromMileagePlan(),
        // where it is unset.
        QCOMPARE(seat.feeType, std::optional<QString>(QString()));
        QCOMPARE(seat.reference, std::optional<QString>(QString()));
        QCOMPARE(seat.quantity, std::optional<qint64>(0));
        QCOMPARE(seat.maxQuantity, std::optional<qint64>(3));
        QCOMPARE(seat.isMileagePlan, std::optional<bool>(false));
        QVERIFY(!seat.isChosen());

        // Money: a missing amount, currency and symbol read as 0 and empty texts.
        const RentalSummary &s = r.rentalSummary;
        QCOMPARE(s.basePrice->cost.fromAmount, std::optional<double>(108.2));
        QCOMPARE(s.fees->at(1).includedInRate, std::optional<bool>(true));
        QCOMPARE(s.mileagePlan.size(), 3);
        QVERIFY(s.mileagePlan[0].has_value());
        // The null entry stays in the list as an empty optional, so the plan after it keeps index
        // 2. Code that walks the list has to test an entry before dereferencing it.
        QVERIFY(!s.mileagePlan[1].has_value());
        QCOMPARE(s.mileagePlan[2]->reference, std::optional<QString>(u"MP-UNL"_s));
    }

    void lenientKeysBecomeAbsent()
    {
        QJsonObject answer = bookingFixture(u"costs.json"_s);
        // One key missing from one entry is enough to lose includedInsurances as a whole;
        // excludedInsurances is judged apart from it and survives.
        answer = mutated(answer, u"includedInsurances.0.selected"_s, kRemove);
        answer = mutated(answer, u"earn.currency"_s, kRemove);
        answer = mutated(answer, u"multipleMileageOptions"_s, u"yes"_s);
        const CostsResponse r = json::decode<CostsResponse>(test::bytesOf(answer));
        QVERIFY(!r.includedInsurances.has_value()); // the whole list, not one entry
        QVERIFY(r.excludedInsurances.has_value());
        QVERIFY(!r.earn.has_value());
        // The flag differs from the other lenient keys here: bad or missing, it becomes a set
        // false and not an unset optional. To get an unset flag, encodedKeys_data() has to reset
        // it by hand.
        QCOMPARE(r.multipleMileageOptions, std::optional<bool>(false));

        answer.remove(u"multipleMileageOptions"_s);
        QCOMPARE(json::decode<CostsResponse>(test::bytesOf(answer)).multipleMileageOptions,
                 std::optional<bool>(false));
    }

    void emptyCostReadsAsZero()
    {
        // Two keys are null and symbol is missing, and both cases give the same defaults. The five
        // other fields stay unset, so a price that came without fromAmount can be told from one
        // where it is 0.
        const Cost cost = json::decode<Cost>(QByteArrayView("{\"amount\":null,\"currency\":null}"));
        QCOMPARE(cost.amount, 0.0);
        QCOMPARE(cost.currency, QString());
        QCOMPARE(cost.symbol, QString());
        QVERIFY(!cost.fromAmount && !cost.zero && !cost.fromCurrency && !cost.fromSymbol
                && !cost.rate);
    }

    void encodedKeys_data()
    {
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QStringList>("keys");

        const CostsResponse answer =
            json::decode<CostsResponse>(test::bytesOf(bookingFixture(u"costs.json"_s)));

        QTest::newRow("cost from an empty object")
            << json::decode<Cost>(QByteArrayView("{}")).toJson()
            << QStringList{u"amount"_s, u"currency"_s, u"symbol"_s};
        Cost zeroFalse;
        zeroFalse.zero = false;
        QTest::newRow("cost with zero false")
            << zeroFalse.toJson()
            << QStringList{u"amount"_s, u"currency"_s, u"symbol"_s, u"zero"_s};

        const QStringList bundleKeys{u"code"_s,        u"prices"_s,  u"text"_s,
                                     u"bundlePrice"_s, u"ranking"_s, u"ix"_s};
        QTest::newRow("bundle without optionals") << answer.bundles[0].toJson() << bundleKeys;
        // The optional now holds an empty list, so the key appears; in the row before it is unset
        // and the key is missing.
        ExtrasBundle emptyExclusives = answer.bundles[0];
        emptyExclusives.bundleExclusives = QList<BundleExclusive>();
        QTest::newRow("bundle with empty exclusives")
            << emptyExclusives.toJson() << bundleKeys + QStringList{u"bundleExclusives"_s};

        // These eight keys are common to both extras below. The decoded one adds feeType and ix,
        // which fromMileagePlan() leaves unset.
        const QStringList extraKeys{u"code"_s,          u"text"_s,         u"extraPrice"_s,
                                    u"reportingOnly"_s, u"reference"_s,    u"maxQuantity"_s,
                                    u"quantity"_s,      u"isMileagePlan"_s};
        QTest::newRow("decoded extra")
            << answer.extras[1].toJson() << extraKeys + QStringList{u"feeType"_s, u"ix"_s};
        QTest::newRow("extra from a mileage plan")
            << Extra::fromMileagePlan(*answer.rentalSummary.mileagePlan[2]).toJson() << extraKeys;

        MileagePlan deselected = *answer.rentalSummary.mileagePlan[0];
        deselected.selected = false;
        QTest::newRow("deselected plan")
            << deselected.toJson()
            << QStringList{u"text"_s, u"selected"_s, u"includedMileage"_s, u"unit"_s, u"code"_s};

        // Resetting the five optionals takes their keys away, whereas the cleared extras list is
        // still written, as an empty array. That key has to stay because the decoder fails an
        // answer without it.
        CostsResponse bare = answer;
        bare.earn.reset();
        bare.referenceCosts.reset();
        bare.includedInsurances.reset();
        bare.excludedInsurances.reset();
        bare.multipleMileageOptions.reset();
        bare.extras.clear();
        QTest::newRow("costs answer without optionals")
            << bare.toJson() << QStringList{u"pickupLocation"_s, u"dropoffLocation"_s,
                                            u"pickupDateTime"_s, u"dropoffDateTime"_s,
                                            u"bundles"_s,        u"freeInclusions"_s,
                                            u"extras"_s,         u"referredTerms"_s,
                                            u"rentalSummary"_s,  u"merchandisingFeatures"_s,
                                            u"importantInfo"_s,  u"brand"_s,
                                            u"execTime"_s,       u"traceId"_s};
    }

    void encodedKeys()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QStringList, keys);
        QCOMPARE(test::sortedKeys(written), test::sorted(keys));
    }

    void encodedValues()
    {
        const CostsResponse answer =
            json::decode<CostsResponse>(test::bytesOf(bookingFixture(u"costs.json"_s)));
        // Absent plans keep their place as null; an empty list stays an empty list.
        const QJsonArray plans = answer.rentalSummary.toJson().value(u"mileagePlan"_s).toArray();
        QCOMPARE(plans.size(), 3);
        QVERIFY(plans[0].isObject());
        QVERIFY(plans[1].isNull());
        RentalSummary noPlans = answer.rentalSummary;
        noPlans.mileagePlan.clear();
        // The type is checked first because toArray() gives an empty array for a missing or null
        // value too, so a size of 0 alone would prove nothing.
        QVERIFY(noPlans.toJson().value(u"mileagePlan"_s).isArray());
        QCOMPARE(noPlans.toJson().value(u"mileagePlan"_s).toArray().size(), 0);

        QCOMPARE(answer.extras[1].toJson().value(u"isMileagePlan"_s), QJsonValue(false));
        QCOMPARE(answer.extras[1].toJson().value(u"feeType"_s), QJsonValue(u""_s));
        QCOMPARE(answer.bundles[1].toJson().value(u"excessPayable"_s), QJsonValue(false));

        // What is written reads back as the same records.
        const CostsResponse again = json::decode<CostsResponse>(test::bytesOf(answer.toJson()));
        QCOMPARE(again.bundles, answer.bundles);
        QCOMPARE(again.extras, answer.extras);
        QCOMPARE(again.rentalSummary, answer.rentalSummary);
        QCOMPARE(again.importantInfo, answer.importantInfo);
    }

    // What the answer held is written back as it came, with what the decoder fills in: the
    // texts and quantities an extra leaves out, and the mileage flag it never reads.
    void encodedAnswerIsTheAnswerWithItsFillIns()
    {
        const QJsonObject answer = bookingFixture(u"costs.json"_s);
        // Extra 0 needs just the flag put in, while extra 1 also lacks feeType, reference and
        // quantity. A fill-in added to the decoder needs a line here as well.
        QJsonObject expected = mutated(answer, u"extras.0.isMileagePlan"_s, false);
        expected = mutated(expected, u"extras.1.isMileagePlan"_s, false);
        expected = mutated(expected, u"extras.1.feeType"_s, u""_s);
        expected = mutated(expected, u"extras.1.reference"_s, u""_s);
        expected = mutated(expected, u"extras.1.quantity"_s, 0);
        const CostsResponse decoded = json::decode<CostsResponse>(test::bytesOf(answer));
        // Bytes can be compared because a QJsonObject keeps its keys sorted, so the order in which
        // toJson() inserts them has no effect. The fixture must hold no key that the decoder
        // ignores, since such a key would be missing from the output.
        QCOMPARE(json::toBytes(decoded.toJson()), test::bytesOf(expected));

        // An unreadable or missing mileage flag is written as false, not left out.
        const CostsResponse unreadable = json::decode<CostsResponse>(
            test::bytesOf(mutated(answer, u"multipleMileageOptions"_s, u"yes"_s)));
        QCOMPARE(unreadable.toJson().value(u"multipleMileageOptions"_s), QJsonValue(false));
    }

    void importantInfoSample()
    {
        QCOMPARE(ImportantInfo::sample().title, u"Important title"_s);
        QCOMPARE(ImportantInfo::sample().text, u"Important text"_s);
        QCOMPARE(ImportantInfo::sample().category, u"Important category"_s);
        // Comparing addresses shows that sample() returns a reference to one object and does not
        // build a new one per call.
        QCOMPARE(&ImportantInfo::sample(), &ImportantInfo::sample());
    }
};

QTEST_GUILESS_MAIN(TestCostsRecords)
#include "tst_costsrecords.moc"
