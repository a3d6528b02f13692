#include "Await.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "features/results/ResultsViewModel.h"
#include "features/search/DateCalendarModel.h"
#include "features/search/SearchViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigViewModel.h"
#include "shell/UserDefaultsService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

class TestSearchPanel : public QObject
{
    Q_OBJECT

    tarvo::test::QuickHarness *m_harness = nullptr;

    QQuickItem *item(const QString &name) { return m_harness->waitFor(name); }

    bool tap(const QString &name) { return m_harness->tap(name); }

    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(m_harness->waitUntilStill(), "the screen kept moving"); }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed clock, so the calendar and the dates on screen do not depend on the day.
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    void calendarCellsFollowTheSelection()
    {
        tarvo::test::QuickHarness harness;
        m_harness = &harness;
        QObject *view = harness.create(R"(
import QtQuick
import Tarvo
DateCalendarView {
    calendar: DateCalendarModel { objectName: "model" }
}
)");
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        auto *model = view->property("calendar").value<DateCalendarModel *>();
        QVERIFY(model);
        QVERIFY(tap(u"day_2026_12_20"_s));
        QVERIFY(tap(u"day_2026_12_23"_s));
        QCOMPARE(model->selectedStartDate().date(), QDate(2026, 12, 20));
        QCOMPARE(model->selectedEndDate().date(), QDate(2026, 12, 23));
        QQuickItem *cell = item(u"day_2026_12_21"_s);
        QVERIFY(cell);
        QVERIFY(cell->property("day").value<CalendarDay>().inBand);
        QVERIFY(!item(u"day_2026_12_16"_s)->property("day").value<CalendarDay>().inBand);
        m_harness = nullptr;
    }

    void searchSendsWhatTheScreenShows()
    {
        tarvo::test::IsolatedSettings settings;
        tarvo::test::StandinFixture standin;
        UserDefaultsService::shared().setPtid(u"search-panel-tests"_s);
        tarvo::test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());

        QObject *stack = harness.create(tarvo::test::searchPanelInStack);
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        QVERIFY(item(u"panel"_s));
        JourneyEnvironment *environment = tarvo::test::journeyEnvironment(harness);
        QVERIFY(environment);
        ConfigViewModel *config = environment->config();
        SearchViewModel *search = environment->search();
        ResultsViewModel *results = environment->results();
        QVERIFY(config && search && results);

        // First display: the configuration arrives, the form shows the defaults.
        QTRY_COMPARE_WITH_TIMEOUT(config->status(), u"SUCCESS"_s, 5000);
        QCOMPARE(item(u"residencyRow"_s)->property("value").toString(), u"Ireland"_s);
        QCOMPARE(item(u"pickupDateField"_s)->property("value").toString(), u"14/12"_s);
        QCOMPARE(item(u"dropoffDateField"_s)->property("value").toString(), u"17/12"_s);
        QCOMPARE(item(u"pickupTimeField"_s)->property("value").toString(), u"10:00"_s);
        QVERIFY(!tarvo::test::QuickHarness::findItem(harness.window().contentItem(),
                                                     u"driverAgeInput"_s));
        settle();
        harness.screenshot(u"search_panel"_s);

        // Pick-up location: typed, found in groups, picked.
        QVERIFY(tap(u"pickupLocationField"_s));
        QVERIFY(item(u"locationSearchBar"_s));
        settle();
        typeText(&harness.window(), u"Dub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        settle();
        harness.screenshot(u"search_location_list"_s);
        QCOMPARE(search->groupedLocations()->groups().first().kind, LocationTypes::airport);
        QVERIFY(tap(u"location_1"_s));
        QTRY_COMPARE(item(u"pickupLocationField"_s)->property("value").toString(),
                     u"Dublin Airport"_s);
        QTRY_COMPARE(search->searchedLocationText(), QString());
        settle();

        // Dates: 20 to 24 December on the calendar.
        QVERIFY(tap(u"pickupDateField"_s));
        settle();
        QVERIFY(tap(u"day_2026_12_20"_s));
        QVERIFY(tap(u"day_2026_12_24"_s));
        // A day before today changes nothing.
        QVERIFY(tap(u"day_2026_12_2"_s));
        settle();
        harness.screenshot(u"search_date_sheet"_s);
        QVERIFY(tap(u"selectDatesButton"_s));
        QTRY_COMPARE(item(u"pickupDateField"_s)->property("value").toString(), u"20/12"_s);
        QCOMPARE(item(u"dropoffDateField"_s)->property("value").toString(), u"24/12"_s);
        settle();

        // Times: 09:30 for the pick-up, 11:00 for the drop-off.
        QVERIFY(tap(u"pickupTimeField"_s));
        settle();
        harness.screenshot(u"search_time_picker"_s);
        QVERIFY(tap(u"slot_09:30"_s));
        QTRY_COMPARE(search->pickupTime(), u"09:30"_s);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(195, 100));
        settle();
        QVERIFY(tap(u"dropoffTimeField"_s));
        settle();
        QVERIFY(tap(u"slot_11:00"_s));
        QTRY_COMPARE(search->dropoffTime(), u"11:00"_s);
        QCOMPARE(search->pickupTime(), u"09:30"_s);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(195, 100));
        settle();
        QCOMPARE(item(u"pickupTimeField"_s)->property("value").toString(), u"09:30"_s);
        QCOMPARE(item(u"dropoffTimeField"_s)->property("value").toString(), u"11:00"_s);

        // Driver age: untick, then type over the preset 30.
        QVERIFY(tap(u"driverAgeToggle"_s));
        QQuickItem *ageInput = item(u"driverAgeInput"_s);
        QVERIFY(ageInput);
        settle();
        QCOMPARE(ageInput->property("inputValue").toString(), u"30"_s);
        QTest::keySequence(&harness.window(), QKeySequence::SelectAll);
        typeText(&harness.window(), u"456"_s);
        QTRY_COMPARE(ageInput->property("inputValue").toString(), u"45"_s);
        QCOMPARE(search->driverAge(), 45);

        // Residency: narrowed by typing, then picked.
        QVERIFY(tap(u"residencyRow"_s));
        QVERIFY(item(u"residencySearchBar"_s));
        settle();
        harness.screenshot(u"search_residency"_s);
        typeText(&harness.window(), u"fra"_s);
        QVERIFY(tap(u"country_FR"_s));
        QTRY_COMPARE(item(u"residencyRow"_s)->property("value").toString(), u"France"_s);
        settle();
        harness.screenshot(u"search_panel_filled"_s);

        // Search: the results come on screen at once and one "/avail" carries the form.
        standin.redirect->clearSent();
        QVERIFY(tap(u"searchButton"_s));
        QVERIFY(results->isPresentingResultsScreen());
        QTRY_VERIFY_WITH_TIMEOUT(item(u"resultsList"_s) || item(u"resultsBusy"_s), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        // The cards' pictures load through the same access manager; leave them aside.
        auto sent = standin.redirect->sent();
        sent.removeIf([](const standin::SentRequest &request) {
            return request.url.path().contains(u"/images/"_s);
        });
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().url.path().endsWith(u"/avail"_s));
        const QJsonObject params =
            QJsonDocument::fromJson(sent.first().body).object().value(u"availParams"_s).toObject();
        QCOMPARE(params.value(u"pickupLocation"_s).toString(), u"DUB"_s);
        QCOMPARE(params.value(u"dropoffLocation"_s).toString(), u"DUB"_s);
        QCOMPARE(params.value(u"pickupDateTime"_s).toString(), u"2026-12-20T09:30:00.001Z"_s);
        QCOMPARE(params.value(u"dropoffDateTime"_s).toString(), u"2026-12-24T11:00:00.001Z"_s);
        QCOMPARE(params.value(u"driverAge"_s).toInteger(), 45);
        QCOMPARE(params.value(u"residency"_s).toString(), u"FR"_s);
        QCOMPARE(params.value(u"currencyCode"_s).toString(), u"EUR"_s);
        QCOMPARE(params.size(), 7);
        QVERIFY2(results->errorMessage().isEmpty(), qPrintable(results->errorMessage()));
        QVERIFY(results->vehicleCount() > 0);
        settle();
        harness.screenshot(u"search_results_standin"_s);

        // Back on the panel: the form is as it was and the configuration is fetched again.
        standin.redirect->clearSent();
        QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 5000);
        QVERIFY(tap(u"resultsBackButton"_s));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!results->isPresentingResultsScreen());
        QTRY_VERIFY_WITH_TIMEOUT(!standin.redirect->sent().isEmpty(), 5000);
        QVERIFY(standin.redirect->sent().first().url.path().endsWith(u"/config"_s));
        QCOMPARE(item(u"pickupLocationField"_s)->property("value").toString(), u"Dublin Airport"_s);
        QCOMPARE(item(u"residencyRow"_s)->property("value").toString(), u"France"_s);
        m_harness = nullptr;
    }
};

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
