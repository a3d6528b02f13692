// One screen speaks one language: when the language changes while the kit is on screen, the
// texts already there follow it as the ones made afterwards do, those the screens' C++ makes
// among them (a car's gearbox, the headings of the filters and of the places found, what the
// checkout says of a booking).

#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"
#include "models/booking/CostsSummary.h"
#include "shell/Localized.h"

#include <QQuickItem>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;
using test::Journey;
using test::kQmlMessage;

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

QString textOf(QQuickItem *item, const char *property = "text")
{
    return item ? item->property(property).toString() : QString();
}

} // namespace

class TestLanguageChange : public QObject
{
    Q_OBJECT

    // The screens of each function in the build folder, for a look.
    void screenshot(Journey &journey, const QString &name)
    {
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"language_"_s + name);
    }

private Q_SLOTS:
    void init()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
        QLocale::setDefault(english);
        Localized::setLocale(english);
    }
    void cleanup()
    {
        SearchCriteria::setClock({});
        QLocale::setDefault(QLocale::system());
        Localized::setLocale(QLocale::system());
        BookingLedger &ledger = CheckoutService::shared().ledger();
        while (ledger.hasOwedFailure())
            ledger.failureShown();
    }

    // The device's language changes on the results: the sheet opened next speaks it, and so do
    // the results behind it, the cards' gearboxes included.
    void resultsFollowTheDeviceLanguage()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(journey.open());
        QVERIFY(journey.pickDublinAirport());
        QVERIFY(journey.searchCars());
        QQuickItem *gearbox =
            test::QuickHarness::findItem(journey.item(u"carCard_0"_s), u"transmissionChip"_s);
        QVERIFY(gearbox);
        const bool manual = textOf(gearbox) == u"Manual"_s;
        QCOMPARE(textOf(gearbox), manual ? u"Manual"_s : u"Automatic"_s);
        QCOMPARE(textOf(journey.item(u"filterButton"_s), "label"), u"Filter & sort"_s);

        QLocale::setDefault(german);
        QVERIFY(journey.harness.tap(u"filterButton"_s));
        QVERIFY(journey.waitForItem(u"filtersTitle"_s));
        QCOMPARE(textOf(journey.item(u"filtersTitle"_s)), u"Filtern & sortieren"_s);
        QCOMPARE(textOf(journey.item(u"group_transmissionType"_s)), u"Getriebe"_s);
        QTRY_COMPARE(textOf(journey.item(u"filterButton"_s), "label"), u"Filtern & sortieren"_s);
        QTRY_COMPARE(textOf(gearbox), manual ? u"Schaltgetriebe"_s : u"Automatik"_s);
        screenshot(journey, u"filters_de"_s);

        // Back, with the sheet open: its headings, made by the results' C++, follow too.
        QLocale::setDefault(english);
        Localized::setLocale(english);
        QTRY_COMPARE(textOf(journey.item(u"group_transmissionType"_s)), u"Transmission"_s);
        QTRY_COMPARE(textOf(journey.item(u"filtersTitle"_s)), u"Filter & sort"_s);
        QTRY_COMPARE(textOf(gearbox), manual ? u"Manual"_s : u"Automatic"_s);
    }

    // The kit's language changes while the places found are listed: their headings follow.
    void placesFoundFollowTheKitLanguage()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(journey.open());
        QVERIFY(journey.openLocations());
        journey.typeLocation(u"Dub"_s);
        QTRY_VERIFY(journey.search()->groupedLocations()->count() > 0);
        QVERIFY(journey.waitForItem(u"sectionTitle"_s));
        QTRY_COMPARE(textOf(journey.item(u"sectionTitle"_s)), u"Airports"_s);

        Localized::setLocale(german);
        QTRY_COMPARE(textOf(journey.item(u"sectionTitle"_s)), u"Flughäfen"_s);
        screenshot(journey, u"places_de"_s);
    }

    // The device's language changes while the calendar is open, and the host hands the kit the
    // same: the months and the days of the week are named anew.
    void calendarFollowsTheLanguage()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(journey.open());
        QVERIFY(journey.harness.tap(u"pickupDateField"_s));
        QVERIFY(journey.waitForItem(u"dateCalendar"_s));
        QVERIFY(journey.waitForItem(u"monthTitle"_s));
        QTRY_COMPARE(textOf(journey.item(u"monthTitle"_s)), u"December 2026"_s);
        QQuickItem *weekdays = journey.item(u"weekdayNames"_s);
        QVERIFY(weekdays);
        const auto names = [&] {
            QStringList shown;
            for (QQuickItem *day : weekdays->childItems())
                if (day->inherits("QQuickText"))
                    shown.append(textOf(day));
            return shown;
        };
        QVERIFY(names().contains(u"Wed"_s));

        QCOMPARE(names().value(0), u"Sun"_s);

        QLocale::setDefault(german);
        Localized::setLocale(german);
        QTRY_COMPARE(textOf(journey.item(u"monthTitle"_s)), u"Dezember 2026"_s);
        // A German week starts on Monday.
        QTRY_COMPARE(names().value(0), u"Mo"_s);
        QVERIFY(names().contains(u"Mi"_s));
        screenshot(journey, u"calendar_de"_s);
    }

    // The device's language changes on "Protection options", and the host hands the kit the
    // same: the pick-up and drop-off days and times are in its words.
    void rentalDatesFollowTheDeviceLanguage()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(journey.open());
        QVERIFY(journey.pickDublinAirport() && journey.searchCars() && journey.viewDeal()
                && journey.continueToProtection());
        const CostsSummary costs = *journey.costs()->costs();
        const auto shown = [&] {
            const auto at = [&](const QString &stop) {
                return textOf(test::QuickHarness::findItem(journey.item(stop), u"stopDateTime"_s));
            };
            return QStringList{at(u"pickupStop"_s), at(u"dropoffStop"_s)};
        };
        const auto inWordsOf = [&](const QLocale &locale) {
            return QStringList{formatCostsDateTime(costs.answeredPickupDateTime, locale),
                               formatCostsDateTime(costs.answeredDropoffDateTime, locale)};
        };
        QTRY_COMPARE(shown(), inWordsOf(english));

        QLocale::setDefault(german);
        Localized::setLocale(german);
        QTRY_COMPARE(shown(), inWordsOf(german));
        QVERIFY(shown() != inWordsOf(english));
        screenshot(journey, u"options_de"_s);
    }

    // The checkout says a booking failed, then the kit's language changes: the message says
    // it again in the new language, beside the checkout's other texts.
    void bookingMessageFollowsTheKitLanguage()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(journey.open());
        QVERIFY(journey.pickDublinAirport() && journey.searchCars() && journey.viewDeal()
                && journey.continueToProtection() && journey.continueToCheckout()
                && journey.fillDriverAndConsent());
        journey.standin.server.setNextStatus(500, "{\"name\":\"Error\",\"message\":\"no\"}");
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QQuickItem *message = journey.harness.waitFor(u"bookingMessage"_s);
        QVERIFY(message);
        QTRY_COMPARE(textOf(message), u"We could not make your booking. Please try again."_s);

        Localized::setLocale(german);
        QTRY_COMPARE(textOf(message), u"Ihre Buchung konnte nicht durchgeführt werden. Bitte "
                                      "versuchen Sie es erneut."_s);
        screenshot(journey, u"checkout_de"_s);
    }
};

QTEST_MAIN(TestLanguageChange)
#include "tst_languagechange.moc"
