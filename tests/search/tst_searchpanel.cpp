#include "Await.h"
#include "ButtonChecks.h"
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
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

QPointF sceneCentre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Settings of its own, the stand-in, and a window whose engine reaches the stand-in.
struct PanelFixture
{
    tarvo::test::IsolatedSettings settings;
    tarvo::test::StandinFixture standin;
    tarvo::test::QuickHarness harness;

    PanelFixture()
    {
        UserDefaultsService::shared().setPtid(u"search-panel-tests"_s);
        standin.routeEngine(harness.engine());
    }
};

} // namespace

class TestSearchPanel : public QObject
{
    Q_OBJECT

    tarvo::test::QuickHarness *m_harness = nullptr;

    QQuickItem *item(const QString &name) { return m_harness->waitFor(name); }

    bool tap(const QString &name) { return m_harness->tap(name); }

    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(m_harness->waitUntilStill(), "the screen kept moving"); }

    // The search panel in its stack, shown; its search view model, or null.
    SearchViewModel *showPanel(PanelFixture &panel)
    {
        m_harness = &panel.harness;
        if (!panel.harness.create(tarvo::test::searchPanelInStack) || !panel.harness.showAndSettle()
            || !item(u"panel"_s))
            return nullptr;
        JourneyEnvironment *environment = tarvo::test::journeyEnvironment(panel.harness);
        return environment ? environment->search() : nullptr;
    }

    // The pick-up location screen opened by a tap, `text` typed and its places listed: the
    // search field's input, or null.
    QQuickItem *searchPlaces(SearchViewModel *search, const QString &text)
    {
        QWindow *window = &m_harness->window();
        if (!tap(u"pickupLocationField"_s))
            return nullptr;
        QQuickItem *bar = item(u"locationSearchBar"_s);
        auto *input = bar ? bar->property("input").value<QQuickItem *>() : nullptr;
        if (!input
            || !QTest::qWaitFor([&] { return m_harness->window().activeFocusItem() == input; })
            || !m_harness->waitUntilStill())
            return nullptr;
        typeText(window, text);
        if (!QTest::qWaitFor([&] { return search->groupedLocations()->count() > 0; }, 5000))
            return nullptr;
        return m_harness->waitUntilStill() ? input : nullptr;
    }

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

    // The calendar opens at its first month, also when the pick-up day lies months ahead and
    // the calendar is given the keyboard focus as it opens; the keyboard's day comes into
    // sight once the keyboard is used: at the first arrow, or as Tab brings the focus in.
    // Each month's title is inset 16 above the weekday names.
    void calendarOpensAtItsFirstMonth_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::newRow("focus given as it opens") << false;
        QTest::newRow("focus brought by Tab") << true;
    }

    void calendarOpensAtItsFirstMonth()
    {
        QFETCH(bool, byTab);
        tarvo::test::QuickHarness harness;
        m_harness = &harness;
        QObject *root = harness.create(R"(
import QtQuick
import Tarvo
Item {
    id: page
    property bool byTab: false
    property alias view: calendarView
    Item {
        objectName: "before"
        width: 10
        height: 10
        activeFocusOnTab: true
        focus: page.byTab
    }
    DateCalendarView {
        id: calendarView
        y: 10
        width: page.width
        height: page.height - 10
        focus: !page.byTab
        calendar: DateCalendarModel { firstDayOfWeek: 1 }
    }
}
)",
                                       {{u"byTab"_s, byTab}});
        QVERIFY(root);
        auto *list = root->property("view").value<QQuickItem *>();
        QVERIFY(list);
        auto *model = list->property("calendar").value<DateCalendarModel *>();
        QVERIFY(model);
        // A range in April: its pick-up day is where the keyboard starts.
        model->setSelectedStartDate(QDateTime(QDate(2027, 4, 14), QTime(10, 0)));
        model->setSelectedEndDate(QDateTime(QDate(2027, 4, 18), QTime(10, 0)));
        model->resetCursor();
        QCOMPARE(model->cursorDay(), QDate(2027, 4, 14));
        QVERIFY(harness.showAndSettle());
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
                                 .adjusted(-0.5, -0.5, 0.5, 0.5);
        auto inSight = [&](const QString &name) {
            QQuickItem *cell = tarvo::test::QuickHarness::findItem(list, name);
            return cell
                   && shown.contains(
                       cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height())));
        };

        if (byTab) {
            QQuickItem *before =
                tarvo::test::QuickHarness::findItem(qobject_cast<QQuickItem *>(root), u"before"_s);
            QVERIFY(before);
            QTRY_VERIFY(before->hasActiveFocus());
            QTest::keyClick(&harness.window(), Qt::Key_Tab);
            QTRY_VERIFY(list->hasActiveFocus());
            QTRY_VERIFY(inSight(u"day_2027_4_14"_s));
            m_harness = nullptr;
            return;
        }

        QTRY_VERIFY(list->hasActiveFocus());
        QVERIFY(harness.waitUntilStill());
        QVERIFY(inSight(u"day_2026_12_13"_s));
        QVERIFY(!inSight(u"day_2027_4_14"_s));
        QCOMPARE(list->property("contentY").toReal(), list->property("originY").toReal());

        QQuickItem *title = tarvo::test::QuickHarness::findItem(list, u"monthTitle"_s);
        QVERIFY(title);
        QQuickItem *weekdays =
            tarvo::test::QuickHarness::findItem(title->parentItem(), u"weekdayNames"_s);
        QVERIFY(weekdays);
        const qreal textBottom =
            title
                ->mapToScene(QPointF(0, title->property("topPadding").toReal()
                                            + title->property("contentHeight").toReal()))
                .y();
        QCOMPARE(weekdays->mapToScene(QPointF(0, 0)).y() - textBottom, 16.0);
        harness.screenshot(u"search_calendar_opened"_s);

        QTest::keyClick(&harness.window(), Qt::Key_Right);
        QCOMPARE(model->cursorDay(), QDate(2027, 4, 15));
        QTRY_VERIFY(inSight(u"day_2027_4_15"_s));
        m_harness = nullptr;
    }

    // Keyboard only: the arrows move a ring from day to day (Left to the day on the left, also
    // right to left), Space and Return tap the day under it, and the cells follow the model.
    void calendarByKeyboard_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void calendarByKeyboard()
    {
        QFETCH(bool, rightToLeft);
        tarvo::test::QuickHarness harness;
        m_harness = &harness;
        QObject *view = harness.create(R"(
import QtQuick
import Tarvo
DateCalendarView {
    focus: true
    calendar: DateCalendarModel { firstDayOfWeek: 1 }
}
)");
        QVERIFY(view);
        auto *list = qobject_cast<QQuickItem *>(view);
        QQmlProperty(list, u"LayoutMirroring.enabled"_s, qmlContext(view)).write(rightToLeft);
        QQmlProperty(list, u"LayoutMirroring.childrenInherit"_s, qmlContext(view)).write(true);
        QVERIFY(harness.showAndSettle());
        QTRY_VERIFY(list->hasActiveFocus());
        auto *model = view->property("calendar").value<DateCalendarModel *>();
        auto *window = &harness.window();
        auto ringShown = [&](int day) {
            QQuickItem *cell = item(u"day_2026_12_"_s + QString::number(day));
            return cell && cell->findChild<QQuickItem *>(u"focusRing"_s)->isVisible();
        };
        auto xOf = [&](int day) {
            return sceneCentre(item(u"day_2026_12_"_s + QString::number(day))).x();
        };
        // The keyboard starts on the preset pick-up day, Monday 14; no ring until a key.
        QCOMPARE(model->cursorDay(), QDate(2026, 12, 14));
        QVERIFY(!ringShown(14));

        // The key towards the visual right goes to Tuesday 15 left to right, back right to left.
        const Qt::Key forward = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
        QTest::keyClick(window, forward);
        QCOMPARE(model->cursorDay(), QDate(2026, 12, 15));
        QVERIFY(ringShown(15));
        QVERIFY(!ringShown(14));
        QCOMPARE(xOf(15) < xOf(14), rightToLeft);
        QCOMPARE(xOf(15) > xOf(14), !rightToLeft);

        // Space starts a new range there; Down goes a week on, Return ends the range.
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(model->selectedStartDate().date(), QDate(2026, 12, 15));
        QVERIFY(!model->hasEnd());
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, rightToLeft ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(model->cursorDay(), QDate(2026, 12, 28));
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(model->selectedStartDate().date(), QDate(2026, 12, 15));
        QCOMPARE(model->selectedEndDate().date(), QDate(2026, 12, 28));
        QVERIFY(item(u"day_2026_12_20"_s)->property("day").value<CalendarDay>().inBand);
        QVERIFY(item(u"day_2026_12_28"_s)->property("day").value<CalendarDay>().isSelected);
        QVERIFY(ringShown(28));
        harness.screenshot(rightToLeft ? u"search_calendar_keyboard_rtl"_s
                                       : u"search_calendar_keyboard"_s);

        // Up from the first week stops at today: days gone by take no cursor.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(model->cursorDay(), QDate(2026, 12, 13));

        // Months on: the list scrolls so that the day with the ring stays in sight.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(model->cursorDay(), QDate(2027, 2, 21));
        QQuickItem *far = item(u"day_2027_2_21"_s);
        QVERIFY(far);
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
                                 .adjusted(-0.5, -0.5, 0.5, 0.5);
        const QRectF farBox = far->mapRectToScene(QRectF(0, 0, far->width(), far->height()));
        QVERIFY2(shown.contains(farBox), qPrintable(u"%1,%2 %3x%4"_s.arg(farBox.x())
                                                        .arg(farBox.y())
                                                        .arg(farBox.width())
                                                        .arg(farBox.height())));
        m_harness = nullptr;
    }

    // The panel by keyboard: Tab to a date field, Return opens the calendar, the arrows and
    // Space/Return pick the range, Tab and Return confirm it; the time wheel turns with the arrow
    // keys and the time kept is the one it shows. Each sheet hands the focus back to the field
    // that opened it. A tap on an empty part of the panel ends the typing of the age.
    void keyboardOnlyAndEndingTheEditing()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        SearchViewModel *search = showPanel(panel);
        QVERIFY(search);
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        auto tabTo = [&](QQuickItem *target) {
            for (int i = 0; i < 30 && focused() != target; ++i)
                QTest::keyClick(window, Qt::Key_Tab);
            return focused() == target;
        };

        // Dates.
        QQuickItem *dateField = item(u"pickupDateField"_s);
        QVERIFY(tabTo(dateField));
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem *calendar = item(u"dateCalendar"_s);
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->hasActiveFocus());
        // The cover has slid up.
        QTRY_VERIFY(calendar->mapToScene(QPointF(0, 0)).y() < 50);
        // Opened by key, the day the arrows move from shows its ring before any arrow.
        {
            auto *dates = calendar->property("calendar").value<DateCalendarModel *>();
            QVERIFY(dates);
            const QDate day = dates->cursorDay();
            QQuickItem *cell =
                item(u"day_%1_%2_%3"_s.arg(day.year()).arg(day.month()).arg(day.day()));
            QVERIFY(cell);
            QTRY_VERIFY(cell->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
            settle();
            harness.screenshot(u"search_calendar_opened_by_key"_s);
        }
        QTest::keyClick(window, Qt::Key_Right);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), u"selectDatesButton"_s);
        // The cover may still be sliding up: the picture shows it at rest.
        settle();
        harness.screenshot(u"search_date_sheet_keyboard"_s);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(item(u"pickupDateField"_s)->property("value").toString(), u"15/12"_s);
        QCOMPARE(item(u"dropoffDateField"_s)->property("value").toString(), u"22/12"_s);
        QTRY_COMPARE(focused(), dateField);
        QVERIFY(dateField->property("visualFocus").toBool());

        // Time: two slots on with the Down key, one back with Up.
        QQuickItem *timeField = item(u"pickupTimeField"_s);
        QVERIFY(tabTo(timeField));
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem *wheel = item(u"timeWheel"_s);
        QVERIFY(wheel);
        // The wheel has the focus as the sheet opens, and shows it: no Tab before the arrows.
        QTRY_COMPARE(focused(), wheel);
        QVERIFY(wheel->property("visualFocus").toBool());
        // The sheet has slid up: the wheel ends the picker's margin above the bottom edge.
        QTRY_COMPARE(wheel->mapToScene(QPointF(0, wheel->height())).y(), window->height() - 16.0);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_COMPARE(search->pickupTime(), u"11:00"_s);
        QTRY_COMPARE(wheel->property("currentItem").value<QQuickItem *>()->property("text"),
                     QVariant(u"11:00"_s));
        QVERIFY(wheel->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
        harness.screenshot(u"search_time_picker_keyboard"_s);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(item(u"pickupTimeField"_s)->property("value").toString(), u"11:00"_s);
        QTRY_COMPARE(focused(), timeField);
        QVERIFY(timeField->property("visualFocus").toBool());
        QCOMPARE(search->dropoffTime(), u"10:00"_s);

        // Return closes the wheel as Escape does, keeping the time it shows; Enter too.
        const QList<std::pair<Qt::Key, QString>> closers{{Qt::Key_Return, u"11:30"_s},
                                                         {Qt::Key_Enter, u"12:00"_s}};
        for (const auto &[closer, time] : closers) {
            QTest::keyClick(window, Qt::Key_Return);
            wheel = item(u"timeWheel"_s);
            QVERIFY(wheel);
            QTRY_COMPARE(focused(), wheel);
            settle();
            QTest::keyClick(window, Qt::Key_Down);
            QTRY_COMPARE(search->pickupTime(), time);
            QTest::keyClick(window, closer);
            QTRY_VERIFY(!harness.findItem(harness.window().contentItem(), u"timeWheel"_s));
            QTRY_COMPARE(focused(), timeField);
            QVERIFY(timeField->property("visualFocus").toBool());
            QCOMPARE(search->pickupTime(), time);
            QCOMPARE(timeField->property("value").toString(), time);
            settle();
        }

        // Age: typed, then a tap on the panel's empty margin ends the editing.
        QVERIFY(tap(u"driverAgeToggle"_s));
        QQuickItem *ageInput = item(u"driverAgeInput"_s);
        QVERIFY(ageInput);
        auto *input = ageInput->property("input").value<QQuickItem *>();
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keySequence(window, QKeySequence::SelectAll);
        typeText(window, u"42"_s);
        QTRY_COMPARE(search->driverAge(), 42);
        // Half-way into the card's inner margin, left of the input.
        const QPointF margin =
            ageInput->mapToScene(QPointF(0, ageInput->height() / 2)) - QPointF(8, 0);
        QTest::mouseClick(window, Qt::LeftButton, {}, margin.toPoint());
        QTRY_VERIFY(!input->hasActiveFocus());
        typeText(window, u"7"_s);
        QCOMPARE(ageInput->property("inputValue").toString(), u"42"_s);
        QCOMPARE(search->driverAge(), 42);
        QVERIFY(!input->hasActiveFocus());
        m_harness = nullptr;
    }

    // The date sheet opened again by key, after each way of closing it by key: the calendar
    // has the focus each time, so Space picks a day there rather than pressing the field
    // behind the sheet.
    void dateSheetReopenedByKeyTakesTheFocus_data()
    {
        QTest::addColumn<Qt::Key>("closer");
        QTest::newRow("escape") << Qt::Key_Escape;
        QTest::newRow("select dates") << Qt::Key_Tab;
    }
    void dateSheetReopenedByKeyTakesTheFocus()
    {
        QFETCH(Qt::Key, closer);
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        QVERIFY(showPanel(panel));
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        QQuickItem *dateField = item(u"pickupDateField"_s);
        QVERIFY(dateField);
        for (int i = 0; i < 30 && focused() != dateField; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focused(), dateField);
        for (int opening = 0; opening < 3; ++opening) {
            QTest::keyClick(window, Qt::Key_Return);
            QQuickItem *calendar = item(u"dateCalendar"_s);
            QVERIFY(calendar);
            QTRY_VERIFY2(calendar->hasActiveFocus(),
                         qPrintable(u"opening %1: focus on %2"_s.arg(opening).arg(
                             focused() ? focused()->objectName() : u"(none)"_s)));
            settle();
            QTest::keyClick(window, Qt::Key_Space);
            QVERIFY(calendar->isVisible());
            QVERIFY(calendar->hasActiveFocus());
            if (closer == Qt::Key_Tab) {
                QTest::keyClick(window, Qt::Key_Tab);
                QCOMPARE(focused()->objectName(), u"selectDatesButton"_s);
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                QTest::keyClick(window, closer);
            }
            QTRY_COMPARE(focused(), dateField);
            QVERIFY(dateField->property("visualFocus").toBool());
            settle();
        }
        m_harness = nullptr;
    }

    // The calendar closed with Escape, then opened by pointer: the ring is the keyboard's, so
    // the day the arrows would move from shows none until a key is used.
    void calendarClosedByEscapeShowsNoRingToThePointer()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        QVERIFY(showPanel(panel));
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        QQuickItem *dateField = item(u"pickupDateField"_s);
        QVERIFY(dateField);
        for (int i = 0; i < 30 && focused() != dateField; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focused(), dateField);
        QQuickItem *calendar = nullptr;
        auto ringOnCursor = [&] {
            auto *dates = calendar->property("calendar").value<DateCalendarModel *>();
            const QDate day = dates->cursorDay();
            QQuickItem *cell =
                item(u"day_%1_%2_%3"_s.arg(day.year()).arg(day.month()).arg(day.day()));
            return cell && cell->findChild<QQuickItem *>(u"focusRing"_s)->isVisible();
        };

        QTest::keyClick(window, Qt::Key_Return);
        calendar = item(u"dateCalendar"_s);
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->hasActiveFocus());
        settle();
        QTest::keyClick(window, Qt::Key_Right);
        QTRY_VERIFY(ringOnCursor());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(focused(), dateField);
        settle();

        QVERIFY(tap(u"pickupDateField"_s));
        QTRY_VERIFY(calendar->hasActiveFocus());
        settle();
        QVERIFY(!ringOnCursor());
        harness.screenshot(u"search_calendar_by_pointer_after_escape"_s);
        // A key shows it again.
        QTest::keyClick(window, Qt::Key_Right);
        QTRY_VERIFY(ringOnCursor());
        m_harness = nullptr;
    }

    // The places found by keyboard: Down from the search field goes to the first place, Up and
    // Down walk the places (past the groups' titles), Up from the first goes back to the field,
    // and Return picks the place with the focus.
    void locationResultsByArrows()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        SearchViewModel *search = showPanel(panel);
        QVERIFY(search);
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        QQuickItem *input = searchPlaces(search, u"Dub"_s);
        QVERIFY(input);
        // The places as listed, in order: the rows shown that are no group title.
        QList<QQuickItem *> places;
        for (int row = 0; row < search->groupedLocations()->count(); ++row) {
            QQuickItem *place = tarvo::test::QuickHarness::findItem(
                harness.window().contentItem(), u"location_"_s + QString::number(row));
            if (place && place->isVisible() && place->parentItem()->isVisible())
                places.append(place);
        }
        QVERIFY2(places.size() >= 3, qPrintable(QString::number(places.size())));
        QCOMPARE(places.first()->objectName(), u"location_1"_s);

        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(focused(), places.at(0));
        QVERIFY(places.at(0)->property("visualFocus").toBool());
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(focused(), places.at(1));
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(focused(), places.at(2));
        QVERIFY(places.at(2)->property("visualFocus").toBool());
        settle();
        harness.screenshot(u"search_location_list_arrows"_s);
        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focused(), places.at(0));
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focused(), input);
        // Typing goes on where it was.
        typeText(window, u"l"_s);
        QTRY_COMPARE(search->searchedLocationText(), u"Dubl"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        settle();

        QTest::keyClick(window, Qt::Key_Down);
        QQuickItem *first = focused();
        QVERIFY(first && first->objectName().startsWith(u"location_"_s));
        const QString name = first->property("label").toString();
        QVERIFY(!name.isEmpty());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(search->pickupLocationName(), name);
        QTRY_VERIFY(!tarvo::test::QuickHarness::findItem(harness.window().contentItem(),
                                                         u"locationSearchBar"_s));
        m_harness = nullptr;
    }

    // The countries by keyboard: Down from the search field goes to the first country, Up and
    // Down walk the countries with the focus ring, Up from the first goes back to the field, and
    // Return picks the country with the focus.
    void residencyByArrows()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        SearchViewModel *search = showPanel(panel);
        QVERIFY(search);
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        QVERIFY(tap(u"residencyRow"_s));
        QQuickItem *bar = item(u"residencySearchBar"_s);
        QVERIFY(bar);
        auto *input = bar->property("input").value<QQuickItem *>();
        QTRY_COMPARE(focused(), input);
        settle();
        typeText(window, u"an"_s);
        QQuickItem *countries = item(u"countryList"_s);
        QVERIFY(countries);
        QTRY_VERIFY(countries->property("count").toInt() >= 3);
        settle();
        const auto row = [&](int index) {
            QQuickItem *found = nullptr;
            QMetaObject::invokeMethod(countries, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found),
                                      Q_ARG(int, index));
            return found;
        };
        const auto ringed = [&](int index) {
            QQuickItem *at = row(index);
            QQuickItem *ring = at ? test::QuickHarness::findItem(at, u"focusRing"_s) : nullptr;
            return at && focused() == at && at->property("visualFocus").toBool() && ring
                   && ring->isVisible();
        };

        QTest::keyClick(window, Qt::Key_Down);
        QVERIFY2(ringed(0), qPrintable(focused() ? focused()->objectName() : u"(none)"_s));
        QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(ringed(1));
        QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(ringed(2));
        settle();
        harness.screenshot(u"search_residency_arrows"_s);
        QTest::keyClick(window, Qt::Key_Up);
        QVERIFY(ringed(1));
        QTest::keyClick(window, Qt::Key_Up);
        QVERIFY(ringed(0));
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focused(), input);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(ringed(1));
        const QString name = row(1)->property("text").toString();
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(item(u"residencyRow"_s)->property("value").toString(), name);
        m_harness = nullptr;
    }

    // The countries opened by key and left by key, with Escape or with the search field's back
    // button: the focus goes back to the residency row, which shows its ring.
    void residencyLeftByKeyRingsTheRow_data()
    {
        QTest::addColumn<bool>("byBackButton");
        QTest::newRow("escape") << false;
        QTest::newRow("back button") << true;
    }
    void residencyLeftByKeyRingsTheRow()
    {
        QFETCH(bool, byBackButton);
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        QVERIFY(showPanel(panel));
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        QQuickItem *row = item(u"residencyRow"_s);
        QVERIFY(row);
        for (int i = 0; i < 30 && focused() != row; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focused(), row);
        QVERIFY(row->property("visualFocus").toBool());
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem *bar = item(u"residencySearchBar"_s);
        QVERIFY(bar);
        auto *input = bar->property("input").value<QQuickItem *>();
        QTRY_COMPARE(focused(), input);
        settle();
        if (byBackButton) {
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focused()->objectName(), u"backButton"_s);
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            QTest::keyClick(window, Qt::Key_Escape);
        }
        QTRY_VERIFY(!harness.findItem(harness.window().contentItem(), u"residencySearchBar"_s));
        QTRY_COMPARE(focused(), row);
        QVERIFY(row->property("visualFocus").toBool());
        QTRY_VERIFY(row->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
        settle();
        harness.screenshot(u"search_residency_left_by_key"_s);
        m_harness = nullptr;
    }

    // Walking the places found by keyboard, down to the last and up to the first: each place
    // with the focus shows whole with its ring, in the list and clear of the group title pinned
    // over the list's top edge.
    void locationWalkKeepsThePlaceInSight()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        SearchViewModel *search = showPanel(panel);
        QVERIFY(search);
        QWindow *window = &harness.window();
        auto focused = [&] { return harness.window().activeFocusItem(); };
        QQuickItem *input = searchPlaces(search, u"and"_s);
        QVERIFY(input);
        QQuickItem *list = item(u"locationList"_s);
        auto *pinned = list->findChild<QQuickItem *>(u"pinnedTitle"_s);
        QVERIFY(list && pinned);
        auto sceneBox = [](const QQuickItem *i) {
            return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        };
        // Why the place with the focus is not seen whole with its ring; empty when it is.
        auto notInSight = [&](int step) -> QString {
            QQuickItem *place = focused();
            const QString name = place ? place->objectName() : u"(none)"_s;
            if (!place || !name.startsWith(u"location_"_s)
                || !place->property("visualFocus").toBool())
                return u"step %1: focus on %2 %3"_s.arg(step).arg(name).arg(
                    place ? QString::fromLatin1(place->metaObject()->className()) : QString());
            const QRectF box = sceneBox(place).adjusted(-3, -3, 3, 3);
            const QRectF shown = sceneBox(list).adjusted(-0.5, -0.5, 0.5, 0.5);
            const QString where = u"step %1, %2: %3..%4 in %5..%6"_s.arg(step)
                                      .arg(name)
                                      .arg(box.top())
                                      .arg(box.bottom())
                                      .arg(shown.top())
                                      .arg(shown.bottom());
            if (!shown.contains(box))
                return where;
            if (const QString cut = test::focusRingCut(place); !cut.isEmpty())
                return where + u": "_s + cut;
            if (pinned->isVisible() && sceneBox(pinned).bottom() > box.top() + 0.5)
                return where + u" under the title to %1"_s.arg(sceneBox(pinned).bottom());
            return {};
        };
        int steps = 0;
        QTest::keyClick(window, Qt::Key_Down);
        // Rows scrolled away are made anew: places are known by name.
        const auto focusedName = [&] { return focused() ? focused()->objectName() : QString(); };
        const QString first = focusedName();
        for (QString last; focusedName() != last; ++steps) {
            const QString missed = notInSight(steps);
            QVERIFY2(missed.isEmpty(), qPrintable(missed));
            if (steps == 8) {
                settle();
                harness.screenshot(u"search_location_walk_down"_s);
            }
            last = focusedName();
            QTest::keyClick(window, Qt::Key_Down);
        }
        QVERIFY2(steps >= 6, qPrintable(QString::number(steps)));
        for (int up = 0; focusedName() != first; ++up) {
            QTest::keyClick(window, Qt::Key_Up);
            const QString missed = notInSight(steps + up);
            QVERIFY2(missed.isEmpty(), qPrintable(missed));
            if (up == 3) {
                settle();
                harness.screenshot(u"search_location_walk_up"_s);
            }
        }
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focused(), input);
        m_harness = nullptr;
    }

    // The location list, the residency list and the time wheel can be dragged down and away,
    // as a tap above them puts them away: the leg they worked on goes back to the pick-up and
    // the location search text is cleared. The time sheet is 180 high.
    // The sheets are read in the background after the panel's first frame; one asked for before
    // that frame is read there and then, and shows with it.
    void aSheetAskedForBeforeTheFirstFrameShows()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        m_harness = &harness;
        QVERIFY(harness.create(tarvo::test::searchPanelInStack));
        QQuickItem *panelScreen =
            tarvo::test::QuickHarness::findItem(harness.window().contentItem(), u"panel"_s);
        QVERIFY(panelScreen);
        QVERIFY(panelScreen->setProperty("showPickerTime", true));
        QVERIFY(harness.showAndSettle());
        QQuickItem *wheel = item(u"timeWheel"_s);
        QVERIFY(wheel);
        QTRY_VERIFY(wheel->isVisible());
        settle();
        harness.screenshot(u"search_time_sheet_before_first_frame"_s);
        m_harness = nullptr;
    }

    void sheetsDraggedAway_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("sheetContent");
        QTest::addColumn<qreal>("height");
        QTest::newRow("drop-off location")
            << QStringList{u"differentLocationToggle"_s, u"dropoffLocationField"_s}
            << u"locationSearchBar"_s << 0.0;
        QTest::newRow("residency")
            << QStringList{u"residencyRow"_s} << u"residencySearchBar"_s << 0.0;
        QTest::newRow("drop-off time")
            << QStringList{u"dropoffTimeField"_s} << u"timeWheel"_s << 180.0;
    }
    void sheetsDraggedAway()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, sheetContent);
        QFETCH(qreal, height);
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        m_harness = &harness;
        QVERIFY(harness.create(tarvo::test::searchPanelInStack));
        QVERIFY(harness.showAndSettle());
        QQuickItem *panelScreen = item(u"panel"_s);
        QVERIFY(panelScreen);
        SearchViewModel *search = tarvo::test::journeyEnvironment(harness)->search();

        // Each field only once the one before it has done its part (the toggle brings in the
        // drop-off field).
        for (const QString &field : std::as_const(fields)) {
            QVERIFY(tap(field));
            settle();
        }
        QTRY_VERIFY(item(sheetContent));
        settle();
        search->setProperty("searchedLocationText", u"Dub"_s);
        QQuickItem *sheetPanel = item(u"sheetPanel"_s);
        QVERIFY(sheetPanel);
        const QRectF box =
            sheetPanel->mapRectToScene(QRectF(0, 0, sheetPanel->width(), sheetPanel->height()));
        if (height > 0) {
            QCOMPARE(box.height(), height);
            harness.screenshot(u"search_time_sheet"_s);
        }
        // Only the time sheet shows its drag indicator; each may be dragged away.
        QCOMPARE(tarvo::test::QuickHarness::findItem(sheetPanel, u"grabber"_s) != nullptr,
                 height > 0);
        const QPoint grip(int(box.center().x()), int(box.top()) + 8);
        const int distance = std::min(300, harness.window().height() - grip.y() - 4);
        QWindow *window = &harness.window();
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window, grip + QPoint(0, distance * i / 10), 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(0, distance), 10);
        QTRY_VERIFY(
            !tarvo::test::QuickHarness::findItem(harness.window().contentItem(), sheetContent));
        QCOMPARE(panelScreen->property("isDropOffLocation").toBool(), false);
        if (sheetContent == u"locationSearchBar"_s)
            QCOMPARE(search->property("searchedLocationText").toString(), QString());
        QCOMPARE(search->dropoffTime(), u"10:00"_s);
        m_harness = nullptr;
    }

    void searchSendsWhatTheScreenShows()
    {
        PanelFixture panel;
        tarvo::test::QuickHarness &harness = panel.harness;
        tarvo::test::StandinFixture &standin = panel.standin;
        m_harness = &harness;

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
        // The short wheel shows a slot either side: 11:00 comes in sight after 10:30.
        QVERIFY(tap(u"slot_10:30"_s));
        QTRY_COMPARE(search->dropoffTime(), u"10:30"_s);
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
        // Each country row is named for a screen reader and shows the focus ring when Tab
        // reaches it; Return then picks it.
        QQuickItem *countries = item(u"countryList"_s);
        QVERIFY(countries);
        test::verifyButtonsReachable(countries);
        QQuickItem *france = item(u"country_FR"_s);
        QVERIFY(france);
        france->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(france->property("visualFocus").toBool());
        QVERIFY(test::QuickHarness::findItem(france, u"focusRing"_s));
        settle();
        harness.screenshot(u"search_residency_focused"_s);
        QTest::keyClick(&harness.window(), Qt::Key_Return);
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
