// One screen speaks one language: when the language changes while the kit is on screen, the
// texts already there follow it as the ones made afterwards do, those the screens' C++ makes
// among them (a car's gearbox, the headings of the filters and of the places found, what the
// checkout says of a booking).

#include "JourneyDriver.h"

#include "components/Hyphenation.h"
#include "features/search/DateCalendarModel.h"
#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"
#include "models/booking/CostsSummary.h"
#include "shell/Localized.h"

#include <QHash>
#include <QQuickItem>
#include <QTest>
#include <QTranslator>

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

// A host's own table of the texts it gives the kit ("Localizable").
class HostTable : public QTranslator
{
public:
    explicit HostTable(QHash<QByteArray, QString> texts)
        : m_texts(std::move(texts))
    {
    }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return qstrcmp(context, "Localizable") == 0 ? m_texts.value(source) : QString();
    }

private:
    QHash<QByteArray, QString> m_texts;
};

} // namespace

class TestLanguageChange : public QObject
{
    Q_OBJECT

    // The search panel with the pick-up date's calendar open on its first month.
    static bool openCalendar(Journey &journey)
    {
        return journey.open() && journey.harness.tap(u"pickupDateField"_s)
               && journey.waitForItem(u"dateCalendar"_s) && journey.waitForItem(u"monthTitle"_s);
    }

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
        // Held from here: the sheet, once open, may cover it, and a covered button is not drawn.
        QQuickItem *filterButton = journey.item(u"filterButton"_s);
        QCOMPARE(textOf(filterButton, "label"), u"Filter & sort"_s);

        QLocale::setDefault(german);
        QVERIFY(journey.harness.tap(u"filterButton"_s));
        QVERIFY(journey.waitForItem(u"filtersTitle"_s));
        // Laid out with German's patterns once they are read: the sheet's height, and so what it
        // covers, is final only then.
        QVERIFY(journey.harness.waitUntilStill());
        QCOMPARE(textOf(journey.item(u"filtersTitle"_s)), u"Filtern & sortieren"_s);
        QCOMPARE(textOf(journey.item(u"group_transmissionType"_s)), u"Getriebe"_s);
        QTRY_COMPARE(textOf(filterButton, "label"), u"Filtern & sortieren"_s);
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
        QVERIFY(openCalendar(journey));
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

    // The calendar names its months and days, and starts its weeks, in one locale: the default
    // locale as the kit last saw it. A change of the device's locale alone reaches all three
    // together, also in the months made afterwards; a change of the kit's locale alone leaves
    // them as they are.
    void calendarSpeaksOneLocale_data()
    {
        QTest::addColumn<QLocale>("deviceLocale");
        QTest::addColumn<QLocale>("kitLocale");
        QTest::addColumn<QLocale>("spoken"); // what the calendar speaks afterwards
        const QLocale french(QLocale::French, QLocale::France);
        QTest::newRow("the device's locale, to French") << french << english << french;
        QTest::newRow("the kit's locale, to German") << english << german << english;
        QTest::newRow("both, to German") << german << german << german;
    }
    void calendarSpeaksOneLocale()
    {
        QFETCH(QLocale, deviceLocale);
        QFETCH(QLocale, kitLocale);
        QFETCH(QLocale, spoken);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(openCalendar(journey));
        QQuickItem *list = journey.item(u"dateCalendar"_s);

        // Whether every month shown speaks `locale` alone: its title, the names of the days
        // over its columns and the column of its first day.
        const auto speaks = [&](const QLocale &locale, QByteArray *why) {
            const Qt::DayOfWeek first = locale.firstDayOfWeek();
            QStringList names;
            for (int i = 0; i < 7; ++i)
                names.append(
                    locale.standaloneDayName((int(first) - 1 + i) % 7 + 1, QLocale::ShortFormat));
            int months = 0;
            for (QQuickItem *title : test::QuickHarness::findAll(list, u"monthTitle"_s)) {
                QQuickItem *month = title->parentItem();
                if (!month->isVisible())
                    continue;
                const int year = month->property("month").value<CalendarMonth>().year;
                const int number = month->property("month").value<CalendarMonth>().month;
                QStringList shown;
                const auto cells =
                    test::QuickHarness::findItem(month, u"weekdayNames"_s)->childItems();
                for (QQuickItem *day : cells)
                    if (day->inherits("QQuickText"))
                        shown.append(textOf(day));
                QQuickItem *firstDay =
                    test::QuickHarness::findItem(month, u"day_%1_%2_1"_s.arg(year).arg(number));
                const int column =
                    firstDay
                        ? qRound(firstDay->mapToItem(month, QPointF()).x() / (month->width() / 7))
                        : -1;
                const int expectedColumn =
                    (QDate(year, number, 1).dayOfWeek() - int(first) + 7) % 7;
                if (!textOf(title).contains(locale.standaloneMonthName(number)) || shown != names
                    || column != expectedColumn) {
                    *why = (textOf(title) + u": "_s + shown.join(u' ') + u", the 1st in column "_s
                            + QString::number(column))
                               .toUtf8();
                    return false;
                }
                ++months;
            }
            return months > 0;
        };
        QByteArray why;
        QTRY_VERIFY2(speaks(english, &why), why.constData());

        QLocale::setDefault(deviceLocale);
        if (kitLocale != english)
            Localized::setLocale(kitLocale);
        // Months made now, further down, speak as those above.
        list->setProperty("contentY", 3000);
        QTRY_VERIFY2(speaks(spoken, &why), why.constData());
        list->setProperty("contentY", 0);
        QTRY_VERIFY2(speaks(spoken, &why), why.constData());
        screenshot(journey, u"calendar_"_s + QLocale::languageToCode(deviceLocale.language())
                                + u"_kit_"_s + QLocale::languageToCode(kitLocale.language()));
    }

    // The host swaps its own translator after handing the kit its locale: its texts in the kit
    // follow, as Qt's own translated texts do, on the sheet on screen and on the one opened next.
    void hostTextsFollowTheHostTranslator()
    {
        QTest::failOnWarning(kQmlMessage);
        HostTable germanTable({{"Select dates", u"Zeitraum auswählen"_s}});
        HostTable frenchTable({{"Select dates", u"Choisir les dates"_s}});
        QCoreApplication::installTranslator(&germanTable);
        const auto removeTables = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&germanTable);
            QCoreApplication::removeTranslator(&frenchTable);
        });
        Localized::setLocale(german);
        Journey journey;
        QVERIFY(journey.open());
        QVERIFY(journey.harness.tap(u"pickupDateField"_s));
        QVERIFY(journey.waitForItem(u"selectDatesButton"_s));
        QTRY_COMPARE(textOf(journey.item(u"selectDatesButton"_s)), u"Zeitraum auswählen"_s);

        // Swapped while the sheet is open.
        QCoreApplication::removeTranslator(&germanTable);
        QCoreApplication::installTranslator(&frenchTable);
        QTRY_COMPARE(textOf(journey.item(u"selectDatesButton"_s)), u"Choisir les dates"_s);

        // And back, with the sheet closed: it opens again in the host's words of now.
        QTest::keyClick(&journey.harness.window(), Qt::Key_Escape);
        QTRY_VERIFY(!journey.item(u"selectDatesButton"_s)
                    || !journey.item(u"selectDatesButton"_s)->isVisible());
        QVERIFY(journey.harness.waitUntilStill());
        QCoreApplication::removeTranslator(&frenchTable);
        QCoreApplication::installTranslator(&germanTable);
        QVERIFY(journey.harness.tap(u"pickupDateField"_s));
        QVERIFY(journey.waitForItem(u"selectDatesButton"_s));
        QTRY_COMPARE(textOf(journey.item(u"selectDatesButton"_s)), u"Zeitraum auswählen"_s);
        screenshot(journey, u"calendar_host_de"_s);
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

    // The kit speaks German on a device set to English: its words break where German breaks
    // them, and follow the kit back to English.
    void wordsBreakInTheKitLanguage()
    {
        if (!Hyphenation::isAvailable(german))
            QSKIP("the German hyphenation patterns (hyphen-de) are not installed");
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(journey.open());
        Localized::setLocale(german);
        QQuickItem *label =
            test::QuickHarness::findItem(journey.item(u"differentLocationToggle"_s), u"label"_s);
        QVERIFY(label);
        QTRY_COMPARE(textOf(label, "sourceText"), u"Fahrzeug an einem anderen Ort zurückgeben"_s);
        const QString sentence = textOf(label, "sourceText");
        QVERIFY(Hyphenation::hyphenate(sentence, 0, german)
                != Hyphenation::hyphenate(sentence, 0, english));
        QTRY_COMPARE(textOf(label), Hyphenation::hyphenate(sentence, 0, german));

        Localized::setLocale(english);
        QTRY_COMPARE(textOf(label, "sourceText"), u"Drop-off car to a different location"_s);
        QTRY_COMPARE(textOf(label),
                     Hyphenation::hyphenate(textOf(label, "sourceText"), 0, english));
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
