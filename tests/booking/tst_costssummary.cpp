/*
 * Checks what CostsSummary makes of a decoded answer: the readable dates, the mileage plans lifted
 * out of the rental summary, and the Extra that fromMileagePlan() builds from a plan. The date
 * table runs every row in two time zones with one expected text, because the shown clock time must
 * not depend on the zone of the process. A language passed to formatCostsDateTime() takes the
 * place of the default locale set in initTestCase().
 */
#include "BookingTestData.h"
#include "models/booking/CostsSummary.h"

#include <QLocale>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Switches the process time zone for one scope.
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone)
        : m_old(qgetenv("TZ"))
    {
        // Setting the variable alone is not enough: tzset() makes the C library read it again.
        qputenv("TZ", zone);
        tzset();
    }
    // A failing QCOMPARE returns from the test early, and the destructor still puts the old value
    // back.
    ~ZoneScope()
    {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

class TestCostsSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void dateText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");

        // 02:30 on 10 March 2024 does not exist in Los Angeles but does in Auckland. A conversion
        // through local time could shift it in the first of these; both must show 2:30 AM.
        const QList<QByteArray> zones{"Pacific/Auckland", "America/Los_Angeles"};
        for (const QByteArray &zone : zones) {
            auto row = [&](const char *name, const QString &input, const QString &shown) {
                QTest::addRow("%s %s", zone.constData(), name) << zone << input << shown;
            };
            row("afternoon", u"2024-05-01 14:30"_s, u"Wed 01 May 2:30 PM"_s);
            row("midnight hour", u"2024-05-04 00:05"_s, u"Sat 04 May 12:05 AM"_s);
            row("noon", u"2024-12-31 12:00"_s, u"Tue 31 Dec 12:00 PM"_s);
            // A clock time that some zones skip is still the time the service meant.
            row("in a daylight-saving gap", u"2024-03-10 02:30"_s, u"Sun 10 Mar 2:30 AM"_s);
            // Text that is not exactly in the form 2024-05-01 14:30, or that names a day or hour
            // that does not exist, comes back unchanged.
            row("timestamp with zone", u"2024-05-01T14:30:00Z"_s, u"2024-05-01T14:30:00Z"_s);
            row("seconds", u"2024-05-01 14:30:00"_s, u"2024-05-01 14:30:00"_s);
            row("single-digit month", u"2024-5-01 14:30"_s, u"2024-5-01 14:30"_s);
            row("no such day", u"2024-02-30 10:00"_s, u"2024-02-30 10:00"_s);
            row("no such hour", u"2024-05-01 24:00"_s, u"2024-05-01 24:00"_s);
            row("empty", QString(), QString());
        }
    }

    void dateText()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // The zone is switched here and not in dateText_data(), which builds all its rows before
        // the first one runs.
        const ZoneScope scope(zone);
        QCOMPARE(formatCostsDateTime(input), shown);
    }

    void namesFollowTheLanguage()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        const QString text = formatCostsDateTime(u"2024-05-01 14:30"_s, german);
        // QLocale numbers days from Monday, so 3 is Wednesday. The expected names are asked of
        // QLocale because its short forms can differ between Qt releases.
        QVERIFY2(text.startsWith(german.dayName(3, QLocale::ShortFormat)), qPrintable(text));
        QVERIFY2(text.contains(u" 01 "_s + german.monthName(5, QLocale::ShortFormat)),
                 qPrintable(text));
        QVERIFY2(text.contains(u"2:30"_s), qPrintable(text));
    }

    void summaryOfAnAnswer()
    {
        const CostsResponse answer =
            json::decode<CostsResponse>(test::bytesOf(test::bookingFixture(u"costs.json"_s)));
        const CostsSummary summary(answer);
        QCOMPARE(summary.pickupDateTime, u"Wed 01 May 2:30 PM"_s);
        QCOMPARE(summary.dropoffDateTime, u"Sat 04 May 9:05 AM"_s);
        QCOMPARE(summary.referenceCosts, answer.referenceCosts);
        QCOMPARE(summary.pickupLocation.name, u"Dublin Airport"_s);
        QCOMPARE(summary.bundles, answer.bundles);
        QCOMPARE(summary.extras, answer.extras);
        QCOMPARE(summary.importantInfo, answer.importantInfo);
        QCOMPARE(summary.referredTerms, answer.referredTerms);
        QCOMPARE(summary.rentalSummary, answer.rentalSummary);
        // The plans are lifted out, empty entry and all.
        QCOMPARE(summary.mileagePlans, answer.rentalSummary.mileagePlan);
        QCOMPARE(summary.mileagePlans.size(), 3);
        QVERIFY(!summary.mileagePlans[1]);
        const QVariantList plans = summary.mileagePlanList();
        QCOMPARE(plans.size(), 3);
        // An absent plan becomes a null QVariant and keeps its place, so indexes match
        // mileagePlans.
        QVERIFY(plans[1].isNull());
        QCOMPARE(plans[2].value<MileagePlan>().code, u"MUNL"_s);
    }

    void extraFromMileagePlan()
    {
        MileagePlan plan;
        plan.text = FreeInclusionText{u"300 km per day"_s, std::nullopt};
        plan.unit = u"km"_s;
        plan.code = u"M300"_s;
        plan.includedMileage = 300;
        // Only additionalCost is set and cost is not. The extra must then be priced at Cost(), not
        // at 0.25.
        plan.additionalCost = Cost{0.25, {}, u"EUR"_s, u"€"_s, {}, {}, {}, {}};

        const Extra extra = Extra::fromMileagePlan(plan);
        QCOMPARE(extra.code, u"M300"_s);
        QCOMPARE(extra.text.name, u"300 km per day"_s);
        QCOMPARE(extra.text.desc, QString());
        QVERIFY(!extra.text.full);
        QVERIFY(!extra.reference);
        QVERIFY(!extra.feeType && !extra.ix);
        QCOMPARE(extra.quantity, std::optional<qint64>(1));
        QCOMPARE(extra.maxQuantity, std::optional<qint64>(1));
        QCOMPARE(extra.isMileagePlan, std::optional<bool>(true));
        QVERIFY(!extra.reportingOnly);
        QCOMPARE(extra.extraPrice.cost, Cost()); // priced at zero, in no currency
        QVERIFY(!extra.extraPrice.creditCardRequiredBook);

        // With cost set, the whole Cost is taken over, every field included.
        plan.cost = Cost{30, 33.0, u"EUR"_s, u"€"_s, false, u"USD"_s, u"$"_s, 1};
        plan.reference = u"MP-300"_s;
        plan.text.desc = u"Extra kilometres at cost"_s;
        const Extra priced = Extra::fromMileagePlan(plan);
        QCOMPARE(priced.extraPrice.cost, *plan.cost);
        QCOMPARE(priced.reference, plan.reference);
        QCOMPARE(priced.text.desc, u"Extra kilometres at cost"_s);
    }
};

QTEST_GUILESS_MAIN(TestCostsSummary)
#include "tst_costssummary.moc"
