#include "Await.h"
#include "ButtonChecks.h"
#include "FitChecks.h"
#include "HeldKey.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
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
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

QPointF sceneCentre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The search panel as a host shows it, on settings of its own with the stand-in behind it, and
// the ways a traveller works it: by finger and by keyboard.
struct PanelFixture
{
    tarvo::test::IsolatedSettings settings;
    tarvo::test::StandinFixture standin;
    tarvo::test::QuickHarness harness;
    QObject *stack = nullptr;
    JourneyEnvironment *environment = nullptr;

    explicit PanelFixture(int width = 390)
        : harness(QSize(width, 844))
    {
        UserDefaultsService::shared().setPtid(u"search-panel-tests"_s);
        standin.routeEngine(harness.engine());
    }

    // Shows the panel in its stack; false unless the panel and its search view model are there.
    bool open()
    {
        stack = harness.create(tarvo::test::searchPanelInStack);
        if (!stack || !harness.showAndSettle() || !item(u"panel"_s))
            return false;
        environment = tarvo::test::journeyEnvironment(harness);
        return environment && environment->search();
    }
    SearchViewModel *search() const { return environment->search(); }

    QWindow *window() { return &harness.window(); }
    QQuickItem *focused() { return harness.window().activeFocusItem(); }
    // The item called `name`, once it has come (see QuickHarness::waitFor).
    QQuickItem *item(const QString &name) { return harness.waitFor(name); }
    // The item called `name` if it is on screen now, without waiting for it.
    QQuickItem *onScreen(const QString &name)
    {
        return tarvo::test::QuickHarness::findItem(harness.window().contentItem(), name);
    }
    bool tap(const QString &name) { return harness.tap(name); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window(), key, modifiers);
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    // Tab on, at most once round the panel, until the item called `name` has the focus: that
    // item, or null when the focus never reaches it.
    QQuickItem *tabTo(const QString &name)
    {
        QQuickItem *target = item(name);
        for (int i = 0; target && i < 30 && focused() != target; ++i)
            key(Qt::Key_Tab);
        return target && focused() == target ? target : nullptr;
    }
    // Tab on to the row called `name` and show it, its focus ring in sight, saved as `shot`: the
    // row, or null unless the keys brought it the focus and the ring.
    QQuickItem *ringedByTab(const QString &name, const QString &shot)
    {
        QQuickItem *row = tabTo(name);
        if (!row || !row->property("visualFocus").toBool())
            return nullptr;
        tarvo::test::QuickHarness::scrollIntoView(row);
        if (!harness.waitUntilStill())
            return nullptr;
        harness.screenshot(shot);
        return row;
    }
    // Return on the focused field opens `sheet`: the sheet once it has the focus, or null.
    QQuickItem *openWithReturn(const QString &sheet)
    {
        key(Qt::Key_Return);
        QQuickItem *opened = item(sheet);
        return opened && QTest::qWaitFor([&] { return opened->hasActiveFocus(); }) ? opened
                                                                                   : nullptr;
    }
    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(harness.waitUntilStill(), "the screen kept moving"); }

    // Whether the calendar's day that the arrows move from shows the focus ring.
    bool ringOnCursor(QQuickItem *calendar)
    {
        auto *dates = calendar->property("calendar").value<DateCalendarModel *>();
        if (!dates)
            return false;
        const QDate day = dates->cursorDay();
        QQuickItem *cell = item(u"day_%1_%2_%3"_s.arg(day.year()).arg(day.month()).arg(day.day()));
        return cell && cell->findChild<QQuickItem *>(u"focusRing"_s)->isVisible();
    }

    // The pick-up location screen opened by a tap, `text` typed and its places listed: the
    // search field's input, or null.
    QQuickItem *searchPlaces(const QString &text)
    {
        if (!tap(u"pickupLocationField"_s))
            return nullptr;
        QQuickItem *bar = item(u"locationSearchBar"_s);
        auto *input = bar ? bar->property("input").value<QQuickItem *>() : nullptr;
        if (!input || !QTest::qWaitFor([&] { return focused() == input; })
            || !harness.waitUntilStill())
            return nullptr;
        type(text);
        if (!QTest::qWaitFor([&] { return search()->groupedLocations()->count() > 0; }, 5000))
            return nullptr;
        return harness.waitUntilStill() ? input : nullptr;
    }
};

} // namespace

class TestSearchPanel : public QObject
{
    Q_OBJECT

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
        QVERIFY(harness.tap(u"day_2026_12_20"_s));
        QVERIFY(harness.tap(u"day_2026_12_23"_s));
        QCOMPARE(model->selectedStartDate().date(), QDate(2026, 12, 20));
        QCOMPARE(model->selectedEndDate().date(), QDate(2026, 12, 23));
        QQuickItem *cell = harness.waitFor(u"day_2026_12_21"_s);
        QVERIFY(cell);
        QVERIFY(cell->property("day").value<CalendarDay>().inBand);
        QVERIFY(!harness.waitFor(u"day_2026_12_16"_s)->property("day").value<CalendarDay>().inBand);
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
            QQuickItem *cell = harness.waitFor(u"day_2026_12_"_s + QString::number(day));
            return cell && cell->findChild<QQuickItem *>(u"focusRing"_s)->isVisible();
        };
        auto xOf = [&](int day) {
            return sceneCentre(harness.waitFor(u"day_2026_12_"_s + QString::number(day))).x();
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
        QVERIFY(harness.waitFor(u"day_2026_12_20"_s)->property("day").value<CalendarDay>().inBand);
        QVERIFY(
            harness.waitFor(u"day_2026_12_28"_s)->property("day").value<CalendarDay>().isSelected);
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
        QQuickItem *far = harness.waitFor(u"day_2027_2_21"_s);
        QVERIFY(far);
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
                                 .adjusted(-0.5, -0.5, 0.5, 0.5);
        const QRectF farBox = far->mapRectToScene(QRectF(0, 0, far->width(), far->height()));
        QVERIFY2(shown.contains(farBox), qPrintable(u"%1,%2 %3x%4"_s.arg(farBox.x())
                                                        .arg(farBox.y())
                                                        .arg(farBox.width())
                                                        .arg(farBox.height())));
    }

    // The panel by keyboard: Tab to a date field, Return opens the calendar, the arrows and
    // Space/Return pick the range, Tab and Return confirm it; the time wheel turns with the arrow
    // keys and the time kept is the one it shows. Each sheet hands the focus back to the field
    // that opened it. A tap on an empty part of the panel ends the typing of the age.
    void keyboardOnlyAndEndingTheEditing()
    {
        PanelFixture panel;
        QVERIFY(panel.open());
        SearchViewModel *search = panel.search();

        // Dates.
        QQuickItem *dateField = panel.tabTo(u"pickupDateField"_s);
        QVERIFY(dateField);
        QQuickItem *calendar = panel.openWithReturn(u"dateCalendar"_s);
        QVERIFY(calendar);
        // The cover has slid up.
        QTRY_VERIFY(calendar->mapToScene(QPointF(0, 0)).y() < 50);
        // Opened by key, the day the arrows move from shows its ring before any arrow.
        QTRY_VERIFY(panel.ringOnCursor(calendar));
        panel.settle();
        panel.harness.screenshot(u"search_calendar_opened_by_key"_s);
        panel.key(Qt::Key_Right);
        panel.key(Qt::Key_Space);
        panel.key(Qt::Key_Down);
        panel.key(Qt::Key_Return);
        panel.key(Qt::Key_Tab);
        QCOMPARE(panel.focused()->objectName(), u"selectDatesButton"_s);
        // The cover may still be sliding up: the picture shows it at rest.
        panel.settle();
        panel.harness.screenshot(u"search_date_sheet_keyboard"_s);
        panel.key(Qt::Key_Return);
        QTRY_COMPARE(panel.item(u"pickupDateField"_s)->property("value").toString(), u"15/12"_s);
        QCOMPARE(panel.item(u"dropoffDateField"_s)->property("value").toString(), u"22/12"_s);
        QTRY_COMPARE(panel.focused(), dateField);
        QVERIFY(dateField->property("visualFocus").toBool());

        // Time: two slots on with the Down key, one back with Up.
        QQuickItem *timeField = panel.tabTo(u"pickupTimeField"_s);
        QVERIFY(timeField);
        panel.key(Qt::Key_Return);
        QQuickItem *wheel = panel.item(u"timeWheel"_s);
        QVERIFY(wheel);
        // The wheel has the focus as the sheet opens, and shows it: no Tab before the arrows.
        QTRY_COMPARE(panel.focused(), wheel);
        QVERIFY(wheel->property("visualFocus").toBool());
        // The sheet has slid up: the wheel ends the picker's margin above the bottom edge.
        QTRY_COMPARE(wheel->mapToScene(QPointF(0, wheel->height())).y(),
                     panel.window()->height() - 16.0);
        panel.key(Qt::Key_Down);
        panel.key(Qt::Key_Down);
        panel.key(Qt::Key_Down);
        panel.key(Qt::Key_Up);
        QTRY_COMPARE(search->pickupTime(), u"11:00"_s);
        QTRY_COMPARE(wheel->property("currentItem").value<QQuickItem *>()->property("text"),
                     QVariant(u"11:00"_s));
        QVERIFY(wheel->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
        panel.harness.screenshot(u"search_time_picker_keyboard"_s);
        panel.key(Qt::Key_Escape);
        QTRY_COMPARE(panel.item(u"pickupTimeField"_s)->property("value").toString(), u"11:00"_s);
        QTRY_COMPARE(panel.focused(), timeField);
        QVERIFY(timeField->property("visualFocus").toBool());
        QCOMPARE(search->dropoffTime(), u"10:00"_s);

        // Return closes the wheel as Escape does, keeping the time it shows; Enter too.
        const QList<std::pair<Qt::Key, QString>> closers{{Qt::Key_Return, u"11:30"_s},
                                                         {Qt::Key_Enter, u"12:00"_s}};
        for (const auto &[closer, time] : closers) {
            panel.key(Qt::Key_Return);
            wheel = panel.item(u"timeWheel"_s);
            QVERIFY(wheel);
            QTRY_COMPARE(panel.focused(), wheel);
            panel.settle();
            panel.key(Qt::Key_Down);
            QTRY_COMPARE(search->pickupTime(), time);
            panel.key(closer);
            QTRY_VERIFY(!panel.onScreen(u"timeWheel"_s));
            QTRY_COMPARE(panel.focused(), timeField);
            QVERIFY(timeField->property("visualFocus").toBool());
            QCOMPARE(search->pickupTime(), time);
            QCOMPARE(timeField->property("value").toString(), time);
            panel.settle();
        }

        // Age: typed, then a tap on the panel's empty margin ends the editing.
        QVERIFY(panel.tap(u"driverAgeToggle"_s));
        QQuickItem *ageInput = panel.item(u"driverAgeInput"_s);
        QVERIFY(ageInput);
        auto *input = ageInput->property("input").value<QQuickItem *>();
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keySequence(panel.window(), QKeySequence::SelectAll);
        panel.type(u"42"_s);
        QTRY_COMPARE(search->driverAge(), 42);
        // Half-way into the card's inner margin, left of the input.
        const QPointF margin =
            ageInput->mapToScene(QPointF(0, ageInput->height() / 2)) - QPointF(8, 0);
        QTest::mouseClick(panel.window(), Qt::LeftButton, {}, margin.toPoint());
        QTRY_VERIFY(!input->hasActiveFocus());
        panel.type(u"7"_s);
        QCOMPARE(ageInput->property("inputValue").toString(), u"42"_s);
        QCOMPARE(search->driverAge(), 42);
        QVERIFY(!input->hasActiveFocus());
    }

    // The driver-age box unticked with Return: the age field takes the focus with its ring, in
    // sight, and the digits typed there show as they change the age. Ticked again by key, the
    // focus is back on the box. A tap on the box leaves the field without a ring.
    void driverAgeByKeys_data()
    {
        tarvo::test::Reading::addColumns();
        QTest::newRow("text at 1") << 1.0 << false << false;
        QTest::newRow("text at 2") << 2.0 << false << false;
        QTest::newRow("text at 2, German, right to left") << 2.0 << true << true;
    }
    void driverAgeByKeys()
    {
        const auto reading = tarvo::test::Reading::ofThisRow();
        PanelFixture panel;
        QVERIFY(panel.open());
        QQuickItem *toggle = panel.tabTo(u"driverAgeToggle"_s);
        QVERIFY(toggle);
        panel.key(Qt::Key_Return);
        QQuickItem *age = panel.item(u"driverAgeInput"_s);
        QVERIFY(age);
        auto *input = age->property("input").value<QQuickItem *>();
        QTRY_COMPARE(panel.focused(), input);
        QVERIFY(age->property("visualFocus").toBool());
        QVERIFY(age->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
        panel.settle();
        QCOMPARE(tarvo::test::focusRingCut(age), QString());
        QQuickItem *scroller = panel.item(u"searchPanelScroller"_s);
        const QRectF seen =
            scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        QVERIFY(seen.contains(age->mapRectToScene(QRectF(0, 0, age->width(), age->height()))));
        QTest::keySequence(panel.window(), QKeySequence::SelectAll);
        panel.type(u"42"_s);
        QTRY_COMPARE(panel.search()->driverAge(), 42);
        QCOMPARE(age->property("inputValue").toString(), u"42"_s);
        panel.settle();
        panel.harness.screenshot(u"search_driver_age_by_key"_s + reading.suffix());
        // A tap into the field the keys reached: the focus stays, its ring goes.
        QTest::mouseClick(panel.window(), Qt::LeftButton, {},
                          tarvo::test::QuickHarness::centreOf(input));
        QCOMPARE(panel.focused(), input);
        QTRY_VERIFY(!age->property("visualFocus").toBool());

        // Back to the box by key, and ticked again: the field goes, the box keeps the focus.
        panel.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(panel.focused(), toggle);
        QVERIFY(!age->property("visualFocus").toBool());
        panel.key(Qt::Key_Space);
        QTRY_VERIFY(!age->isVisible());
        QCOMPARE(panel.focused(), toggle);
        QVERIFY(toggle->property("visualFocus").toBool());

        // By pointer: the field takes the focus without a ring.
        QVERIFY(panel.tap(u"driverAgeToggle"_s));
        QTRY_COMPARE(panel.focused(), input);
        QVERIFY(!age->property("visualFocus").toBool());
        QVERIFY(!age->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
    }

    // Reached by Tab, "I live in" and its country show the ring clear of their words, above,
    // below and before them, as the other rows' rings stand clear of theirs, not on them.
    void residencyRingClearsItsWords_data() { tarvo::test::Reading::addRowsAtEachWidth(); }
    void residencyRingClearsItsWords()
    {
        QFETCH(int, width);
        const auto reading = tarvo::test::Reading::ofThisRow();
        PanelFixture panel(width);
        QVERIFY(panel.open());
        QTRY_VERIFY(!panel.search()->residencyName().isEmpty());
        QQuickItem *residency = panel.ringedByTab(
            u"residencyRow"_s, u"search_residency_ring"_s + reading.suffix() + u"_%1"_s.arg(width));
        QVERIFY(residency);
        QVERIFY(!residency->property("value").toString().isEmpty());
        QCOMPARE(tarvo::test::focusRingCut(residency), QString());
        const QMarginsF room = tarvo::test::focusRingRoom(residency);
        const qreal before = reading.rightToLeft() ? room.right() : room.left();
        QVERIFY2(
            std::min({room.top(), room.bottom(), before}) >= 4,
            qPrintable(
                u"%1 above, %2 below, %3 before"_s.arg(room.top()).arg(room.bottom()).arg(before)));
    }

    // Reached by Tab, each check box shows the ring clear of its box and of its label on every
    // side, as the other rows' rings stand clear of their words, not on the box.
    void checkBoxRingsClearTheirBoxes_data() { tarvo::test::Reading::addRowsAtEachWidth(); }
    void checkBoxRingsClearTheirBoxes()
    {
        QFETCH(int, width);
        const auto reading = tarvo::test::Reading::ofThisRow();
        PanelFixture panel(width);
        QVERIFY(panel.open());
        for (const QString &name : {u"differentLocationToggle"_s, u"driverAgeToggle"_s}) {
            QQuickItem *toggle = panel.ringedByTab(
                name, u"search_"_s + name + u"_ring"_s + reading.suffix() + u"_%1"_s.arg(width));
            QVERIFY2(toggle, qPrintable(name));
            QCOMPARE(tarvo::test::focusRingCut(toggle), QString());
            QQuickItem *box = toggle->findChild<QQuickItem *>(u"box"_s);
            QVERIFY(box);
            const QMarginsF room = tarvo::test::focusRingRoom(toggle, {box});
            QVERIFY2(std::min({room.left(), room.top(), room.right(), room.bottom()}) >= 4,
                     qPrintable(u"%1: %2 left, %3 above, %4 right, %5 below"_s.arg(name)
                                    .arg(room.left())
                                    .arg(room.top())
                                    .arg(room.right())
                                    .arg(room.bottom())));
        }
    }

    // However narrow the phone and large the text, the panel keeps what it shows inside its
    // card and breaks no word without a hyphen: a date that cannot share its line with the
    // time has the time under it, and "I live in" and the country wrap, the chevron with them.
    void panelFitsItsCard_data() { tarvo::test::Reading::addRowsAtEachWidth(); }
    void panelFitsItsCard()
    {
        QFETCH(int, width);
        const auto reading = tarvo::test::Reading::ofThisRow();
        PanelFixture panel(width);
        QVERIFY(panel.open());
        QQuickItem *residency = panel.item(u"residencyRow"_s);
        QVERIFY(residency);
        QTRY_VERIFY(!residency->property("value").toString().isEmpty());
        panel.settle();
        const QString name = u"search_panel_fit"_s + reading.suffix() + u"_%1"_s.arg(width);
        panel.harness.screenshot(name);
        tarvo::test::QuickHarness::scrollIntoView(residency);
        panel.settle();
        panel.harness.screenshot(name + u"_lower"_s);

        QQuickItem *card = panel.item(u"searchCard"_s);
        QVERIFY(card);
        const QStringList past = tarvo::test::pastTheFrame(card->parentItem());
        QVERIFY2(past.isEmpty(), qPrintable(past.join(u";\n"_s)));
        const QStringList broken = tarvo::test::wordsBroken(card);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u";\n"_s)));
    }

    // At every window width, each pixel of it, the dates stay whole on their line ("14/12"
    // never wraps), and the two legs of the rental both have their time beside the date or
    // both under it. A width at which the date's words just fit is where the sums of fractional
    // widths and the layout's whole pixels part ways.
    void datesStayWholeAtEveryWidth_data()
    {
        tarvo::test::Reading::addColumns();
        QTest::newRow("text at 2") << 2.0 << false << false;
        QTest::newRow("text at 2, German") << 2.0 << true << false;
        QTest::newRow("text at 2, German, right to left") << 2.0 << true << true;
    }
    void datesStayWholeAtEveryWidth()
    {
        const auto reading = tarvo::test::Reading::ofThisRow();
        PanelFixture panel(320);
        QVERIFY(panel.open());
        QQuickItem *pickup = panel.item(u"pickupDateField"_s);
        QQuickItem *dropoff = panel.item(u"dropoffDateField"_s);
        QVERIFY(pickup && dropoff);
        QSet<bool> ways;
        for (int width = 320; width <= 420; ++width) {
            panel.window()->resize(width, 844);
            qobject_cast<QQuickItem *>(panel.stack)->setWidth(width);
            QVERIFY(QQuickTest::qWaitForPolish(&panel.harness.window()));
            const bool sideBySide = pickup->parentItem()->property("sideBySide").toBool();
            QCOMPARE(dropoff->parentItem()->property("sideBySide").toBool(), sideBySide);
            ways.insert(sideBySide);
            for (QQuickItem *date : {pickup, dropoff}) {
                QQuickItem *value = date->findChild<QQuickItem *>(u"valueText"_s);
                QVERIFY(value);
                QVERIFY2(value->property("lineCount").toInt() == 1,
                         qPrintable(u"%1 wraps at %2 wide"_s.arg(date->objectName()).arg(width)));
            }
        }
        // The table's rows reach the width at which the time comes up beside the date.
        QCOMPARE(ways, (QSet<bool>{false, true}));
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
        QVERIFY(panel.open());
        QQuickItem *dateField = panel.tabTo(u"pickupDateField"_s);
        QVERIFY(dateField);
        for (int opening = 0; opening < 3; ++opening) {
            panel.key(Qt::Key_Return);
            QQuickItem *calendar = panel.item(u"dateCalendar"_s);
            QVERIFY(calendar);
            QTRY_VERIFY2(calendar->hasActiveFocus(),
                         qPrintable(u"opening %1: focus on %2"_s.arg(opening).arg(
                             panel.focused() ? panel.focused()->objectName() : u"(none)"_s)));
            panel.settle();
            panel.key(Qt::Key_Space);
            QVERIFY(calendar->isVisible());
            QVERIFY(calendar->hasActiveFocus());
            if (closer == Qt::Key_Tab) {
                panel.key(Qt::Key_Tab);
                QCOMPARE(panel.focused()->objectName(), u"selectDatesButton"_s);
                panel.key(Qt::Key_Return);
            } else {
                panel.key(closer);
            }
            QTRY_COMPARE(panel.focused(), dateField);
            QVERIFY(dateField->property("visualFocus").toBool());
            panel.settle();
        }
    }

    // Return or Enter held on the time wheel closes its sheet, and the focus goes back to the
    // time field, however the key's repeats arrive: none of them presses the field, which would
    // open the sheet again. Lifted and pressed again on the field, the key opens it.
    void aKeyHeldOnTheWheelClosesItsSheetOnce_data()
    {
        tarvo::test::addHeldKeyRows({Qt::Key_Return, Qt::Key_Enter});
    }
    void aKeyHeldOnTheWheelClosesItsSheetOnce()
    {
        QFETCH(Qt::Key, key);
        QFETCH(tarvo::test::KeyRepeats, form);
        PanelFixture panel;
        QVERIFY(panel.open());
        // Opened by a tap: the key goes down first on the wheel.
        QQuickItem *timeField = panel.item(u"pickupTimeField"_s);
        QVERIFY(timeField);
        QVERIFY(panel.tap(u"pickupTimeField"_s));
        QQuickItem *wheel = panel.item(u"timeWheel"_s);
        QVERIFY(wheel);
        QTRY_COMPARE(panel.focused(), wheel);
        panel.settle();
        const QString time = panel.search()->pickupTime();

        // Held for over a second, well past the sheet's closing.
        QSignalSpy pressed(timeField, SIGNAL(clicked()));
        tarvo::test::holdKey(panel.window(), key, form, 30);
        QTRY_COMPARE(panel.focused(), timeField);
        panel.settle();
        QVERIFY(!panel.onScreen(u"timeWheel"_s));
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(panel.search()->pickupTime(), time);

        tarvo::test::holdKey(panel.window(), key, form, 0);
        QTRY_COMPARE(panel.focused(), panel.item(u"timeWheel"_s));
    }

    // The calendar closed with Escape, then opened by pointer: the ring is the keyboard's, so
    // the day the arrows would move from shows none until a key is used.
    void calendarClosedByEscapeShowsNoRingToThePointer()
    {
        PanelFixture panel;
        QVERIFY(panel.open());
        QQuickItem *dateField = panel.tabTo(u"pickupDateField"_s);
        QVERIFY(dateField);

        QQuickItem *calendar = panel.openWithReturn(u"dateCalendar"_s);
        QVERIFY(calendar);
        panel.settle();
        panel.key(Qt::Key_Right);
        QTRY_VERIFY(panel.ringOnCursor(calendar));
        panel.key(Qt::Key_Escape);
        QTRY_COMPARE(panel.focused(), dateField);
        panel.settle();

        QVERIFY(panel.tap(u"pickupDateField"_s));
        QTRY_VERIFY(calendar->hasActiveFocus());
        panel.settle();
        QVERIFY(!panel.ringOnCursor(calendar));
        panel.harness.screenshot(u"search_calendar_by_pointer_after_escape"_s);
        // A key shows it again.
        panel.key(Qt::Key_Right);
        QTRY_VERIFY(panel.ringOnCursor(calendar));
    }

    // The places found by keyboard: Down from the search field goes to the first place, Up and
    // Down walk the places (past the groups' titles), Up from the first goes back to the field,
    // and Return picks the place with the focus.
    void locationResultsByArrows()
    {
        PanelFixture panel;
        QVERIFY(panel.open());
        SearchViewModel *search = panel.search();
        QQuickItem *input = panel.searchPlaces(u"Dub"_s);
        QVERIFY(input);
        // The places as listed, in order: the rows shown that are no group title.
        QList<QQuickItem *> places;
        for (int row = 0; row < search->groupedLocations()->count(); ++row) {
            QQuickItem *place = panel.onScreen(u"location_"_s + QString::number(row));
            if (place && place->isVisible() && place->parentItem()->isVisible())
                places.append(place);
        }
        QVERIFY2(places.size() >= 3, qPrintable(QString::number(places.size())));
        QCOMPARE(places.first()->objectName(), u"location_1"_s);

        panel.key(Qt::Key_Down);
        QCOMPARE(panel.focused(), places.at(0));
        QVERIFY(places.at(0)->property("visualFocus").toBool());
        panel.key(Qt::Key_Down);
        QCOMPARE(panel.focused(), places.at(1));
        panel.key(Qt::Key_Down);
        QCOMPARE(panel.focused(), places.at(2));
        QVERIFY(places.at(2)->property("visualFocus").toBool());
        panel.settle();
        panel.harness.screenshot(u"search_location_list_arrows"_s);
        panel.key(Qt::Key_Up);
        panel.key(Qt::Key_Up);
        QCOMPARE(panel.focused(), places.at(0));
        panel.key(Qt::Key_Up);
        QCOMPARE(panel.focused(), input);
        // Typing goes on where it was.
        panel.type(u"l"_s);
        QTRY_COMPARE(search->searchedLocationText(), u"Dubl"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        panel.settle();

        panel.key(Qt::Key_Down);
        QQuickItem *first = panel.focused();
        QVERIFY(first && first->objectName().startsWith(u"location_"_s));
        const QString name = first->property("label").toString();
        QVERIFY(!name.isEmpty());
        panel.key(Qt::Key_Return);
        QTRY_COMPARE(search->pickupLocationName(), name);
        QTRY_VERIFY(!panel.onScreen(u"locationSearchBar"_s));
    }

    // The countries by keyboard: Down from the search field goes to the first country, Up and
    // Down walk the countries with the focus ring, Up from the first goes back to the field, and
    // Return picks the country with the focus.
    void residencyByArrows()
    {
        PanelFixture panel;
        QVERIFY(panel.open());
        QVERIFY(panel.tap(u"residencyRow"_s));
        QQuickItem *bar = panel.item(u"residencySearchBar"_s);
        QVERIFY(bar);
        auto *input = bar->property("input").value<QQuickItem *>();
        QTRY_COMPARE(panel.focused(), input);
        panel.settle();
        panel.type(u"an"_s);
        QQuickItem *countries = panel.item(u"countryList"_s);
        QVERIFY(countries);
        QTRY_VERIFY(countries->property("count").toInt() >= 3);
        panel.settle();
        const auto row = [&](int index) {
            QQuickItem *found = nullptr;
            QMetaObject::invokeMethod(countries, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found),
                                      Q_ARG(int, index));
            return found;
        };
        const auto ringed = [&](int index) {
            QQuickItem *at = row(index);
            QQuickItem *ring = at ? test::QuickHarness::findItem(at, u"focusRing"_s) : nullptr;
            return at && panel.focused() == at && at->property("visualFocus").toBool() && ring
                   && ring->isVisible();
        };

        panel.key(Qt::Key_Down);
        QVERIFY2(ringed(0),
                 qPrintable(panel.focused() ? panel.focused()->objectName() : u"(none)"_s));
        panel.key(Qt::Key_Down);
        QVERIFY(ringed(1));
        panel.key(Qt::Key_Down);
        QVERIFY(ringed(2));
        panel.settle();
        panel.harness.screenshot(u"search_residency_arrows"_s);
        panel.key(Qt::Key_Up);
        QVERIFY(ringed(1));
        panel.key(Qt::Key_Up);
        QVERIFY(ringed(0));
        panel.key(Qt::Key_Up);
        QCOMPARE(panel.focused(), input);
        panel.key(Qt::Key_Down);
        panel.key(Qt::Key_Down);
        QVERIFY(ringed(1));
        const QString name = row(1)->property("text").toString();
        panel.key(Qt::Key_Return);
        QTRY_COMPARE(panel.item(u"residencyRow"_s)->property("value").toString(), name);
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
        QVERIFY(panel.open());
        QQuickItem *row = panel.tabTo(u"residencyRow"_s);
        QVERIFY(row);
        QVERIFY(row->property("visualFocus").toBool());
        // Opened by key, the sheet puts the focus straight into its search field: nothing on
        // the way takes it (and is announced) first.
        QStringList focusPath;
        QQuickWindow &window = panel.harness.window();
        const QMetaObject::Connection heard =
            connect(&window, &QQuickWindow::activeFocusItemChanged, this, [&] {
                QQuickItem *focused = window.activeFocusItem();
                focusPath.append(focused ? focused->objectName() : QString());
            });
        panel.key(Qt::Key_Return);
        QQuickItem *bar = panel.item(u"residencySearchBar"_s);
        QVERIFY(bar);
        auto *input = bar->property("input").value<QQuickItem *>();
        QTRY_COMPARE(panel.focused(), input);
        disconnect(heard);
        QVERIFY2(!focusPath.contains(u"backButton"_s), qPrintable(focusPath.join(u", "_s)));
        panel.settle();
        if (byBackButton) {
            panel.key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(panel.focused()->objectName(), u"backButton"_s);
            panel.key(Qt::Key_Space);
        } else {
            panel.key(Qt::Key_Escape);
        }
        QTRY_VERIFY(!panel.onScreen(u"residencySearchBar"_s));
        QTRY_COMPARE(panel.focused(), row);
        QVERIFY(row->property("visualFocus").toBool());
        QTRY_VERIFY(row->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
        panel.settle();
        panel.harness.screenshot(u"search_residency_left_by_key"_s);
    }

    // Walking the places found by keyboard, down to the last and up to the first: each place
    // with the focus shows whole with its ring, in the list and clear of the group title pinned
    // over the list's top edge.
    void locationWalkKeepsThePlaceInSight_data()
    {
        QTest::addColumn<QString>("text");
        tarvo::test::Reading::addColumns();
        QTest::newRow("and") << u"and"_s << 1.0 << false << false;
        // A list many screens long.
        QTest::newRow("air") << u"air"_s << 1.0 << false << false;
        // Its rows and titles twice as tall, the rings mirrored.
        QTest::newRow("air, text at 2, German, right to left") << u"air"_s << 2.0 << true << true;
    }
    void locationWalkKeepsThePlaceInSight()
    {
        QFETCH(QString, text);
        const auto reading = tarvo::test::Reading::ofThisRow();
        const QString suffix = text + reading.suffix();
        PanelFixture panel;
        QVERIFY(panel.open());
        QQuickItem *input = panel.searchPlaces(text);
        QVERIFY(input);
        QQuickItem *list = panel.item(u"locationList"_s);
        auto *pinned = list->findChild<QQuickItem *>(u"pinnedTitle"_s);
        QVERIFY(list && pinned);
        auto sceneBox = [](const QQuickItem *i) {
            return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        };
        // Why the place with the focus is not seen whole with its ring; empty when it is.
        auto notInSight = [&](int step) -> QString {
            QQuickItem *place = panel.focused();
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
        panel.key(Qt::Key_Down);
        // Rows scrolled away are made anew: places are known by name.
        const auto focusedName = [&] {
            return panel.focused() ? panel.focused()->objectName() : QString();
        };
        const QString first = focusedName();
        for (QString last; focusedName() != last; ++steps) {
            const QString missed = notInSight(steps);
            QVERIFY2(missed.isEmpty(), qPrintable(missed));
            if (steps == 8) {
                panel.settle();
                panel.harness.screenshot(u"search_location_walk_down_"_s + suffix);
            }
            last = focusedName();
            panel.key(Qt::Key_Down);
        }
        QVERIFY2(steps >= 6, qPrintable(QString::number(steps)));
        panel.settle();
        panel.harness.screenshot(u"search_location_walk_last_"_s + suffix);
        for (int up = 0; focusedName() != first; ++up) {
            panel.key(Qt::Key_Up);
            const QString missed = notInSight(steps + up);
            QVERIFY2(missed.isEmpty(), qPrintable(missed));
            if (up == 3) {
                panel.settle();
                panel.harness.screenshot(u"search_location_walk_up_"_s + suffix);
            }
        }
        panel.key(Qt::Key_Up);
        QCOMPARE(panel.focused(), input);
    }

    // The sheets are read in the background after the panel's first frame; one asked for before
    // that frame is read there and then, and shows with it.
    void aSheetAskedForBeforeTheFirstFrameShows()
    {
        PanelFixture panel;
        QVERIFY(panel.harness.create(tarvo::test::searchPanelInStack));
        QQuickItem *panelScreen = panel.onScreen(u"panel"_s);
        QVERIFY(panelScreen);
        QVERIFY(panelScreen->setProperty("showPickerTime", true));
        QVERIFY(panel.harness.showAndSettle());
        QQuickItem *wheel = panel.item(u"timeWheel"_s);
        QVERIFY(wheel);
        QTRY_VERIFY(wheel->isVisible());
        panel.settle();
        panel.harness.screenshot(u"search_time_sheet_before_first_frame"_s);
    }

    // The location list, the residency list and the time wheel can be dragged down and away,
    // as a tap above them puts them away: the leg they worked on goes back to the pick-up and
    // the location search text is cleared. The time sheet is 180 high.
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
        QVERIFY(panel.open());
        QQuickItem *panelScreen = panel.item(u"panel"_s);
        QVERIFY(panelScreen);
        SearchViewModel *search = panel.search();

        // Each field only once the one before it has done its part (the toggle brings in the
        // drop-off field).
        for (const QString &field : std::as_const(fields)) {
            QVERIFY(panel.tap(field));
            panel.settle();
        }
        QTRY_VERIFY(panel.item(sheetContent));
        panel.settle();
        search->setProperty("searchedLocationText", u"Dub"_s);
        QQuickItem *sheetPanel = panel.item(u"sheetPanel"_s);
        QVERIFY(sheetPanel);
        const QRectF box =
            sheetPanel->mapRectToScene(QRectF(0, 0, sheetPanel->width(), sheetPanel->height()));
        if (height > 0) {
            QCOMPARE(box.height(), height);
            panel.harness.screenshot(u"search_time_sheet"_s);
        }
        // Only the time sheet shows its drag indicator; each may be dragged away.
        QCOMPARE(tarvo::test::QuickHarness::findItem(sheetPanel, u"grabber"_s) != nullptr,
                 height > 0);
        const QPoint grip(int(box.center().x()), int(box.top()) + 8);
        const int distance = std::min(300, panel.window()->height() - grip.y() - 4);
        QTest::mousePress(panel.window(), Qt::LeftButton, {}, grip);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(panel.window(), grip + QPoint(0, distance * i / 10), 10);
        QTest::mouseRelease(panel.window(), Qt::LeftButton, {}, grip + QPoint(0, distance), 10);
        QTRY_VERIFY(!panel.onScreen(sheetContent));
        QCOMPARE(panelScreen->property("isDropOffLocation").toBool(), false);
        if (sheetContent == u"locationSearchBar"_s)
            QCOMPARE(search->property("searchedLocationText").toString(), QString());
        QCOMPARE(search->dropoffTime(), u"10:00"_s);
    }

    void searchSendsWhatTheScreenShows()
    {
        PanelFixture panel;
        QVERIFY(panel.open());
        ConfigViewModel *config = panel.environment->config();
        SearchViewModel *search = panel.search();
        ResultsViewModel *results = panel.environment->results();
        QVERIFY(config && search && results);

        // First display: the configuration arrives, the form shows the defaults.
        QTRY_COMPARE_WITH_TIMEOUT(config->status(), u"SUCCESS"_s, 5000);
        QCOMPARE(panel.item(u"residencyRow"_s)->property("value").toString(), u"Ireland"_s);
        QCOMPARE(panel.item(u"pickupDateField"_s)->property("value").toString(), u"14/12"_s);
        QCOMPARE(panel.item(u"dropoffDateField"_s)->property("value").toString(), u"17/12"_s);
        QCOMPARE(panel.item(u"pickupTimeField"_s)->property("value").toString(), u"10:00"_s);
        QVERIFY(!panel.onScreen(u"driverAgeInput"_s));
        panel.settle();
        panel.harness.screenshot(u"search_panel"_s);

        // Pick-up location: typed, found in groups, picked.
        QVERIFY(panel.tap(u"pickupLocationField"_s));
        QVERIFY(panel.item(u"locationSearchBar"_s));
        panel.settle();
        panel.type(u"Dub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        panel.settle();
        panel.harness.screenshot(u"search_location_list"_s);
        QCOMPARE(search->groupedLocations()->groups().first().kind, LocationTypes::airport);
        QVERIFY(panel.tap(u"location_1"_s));
        QTRY_COMPARE(panel.item(u"pickupLocationField"_s)->property("value").toString(),
                     u"Dublin Airport"_s);
        QTRY_COMPARE(search->searchedLocationText(), QString());
        panel.settle();

        // Dates: 20 to 24 December on the calendar.
        QVERIFY(panel.tap(u"pickupDateField"_s));
        panel.settle();
        QVERIFY(panel.tap(u"day_2026_12_20"_s));
        QVERIFY(panel.tap(u"day_2026_12_24"_s));
        // A day before today changes nothing.
        QVERIFY(panel.tap(u"day_2026_12_2"_s));
        panel.settle();
        panel.harness.screenshot(u"search_date_sheet"_s);
        QVERIFY(panel.tap(u"selectDatesButton"_s));
        QTRY_COMPARE(panel.item(u"pickupDateField"_s)->property("value").toString(), u"20/12"_s);
        QCOMPARE(panel.item(u"dropoffDateField"_s)->property("value").toString(), u"24/12"_s);
        panel.settle();

        // Times: 09:30 for the pick-up, 11:00 for the drop-off.
        QVERIFY(panel.tap(u"pickupTimeField"_s));
        panel.settle();
        panel.harness.screenshot(u"search_time_picker"_s);
        QVERIFY(panel.tap(u"slot_09:30"_s));
        QTRY_COMPARE(search->pickupTime(), u"09:30"_s);
        QTest::mouseClick(panel.window(), Qt::LeftButton, {}, QPoint(195, 100));
        panel.settle();
        QVERIFY(panel.tap(u"dropoffTimeField"_s));
        panel.settle();
        // The short wheel shows a slot either side: 11:00 comes in sight after 10:30.
        QVERIFY(panel.tap(u"slot_10:30"_s));
        QTRY_COMPARE(search->dropoffTime(), u"10:30"_s);
        panel.settle();
        QVERIFY(panel.tap(u"slot_11:00"_s));
        QTRY_COMPARE(search->dropoffTime(), u"11:00"_s);
        QCOMPARE(search->pickupTime(), u"09:30"_s);
        QTest::mouseClick(panel.window(), Qt::LeftButton, {}, QPoint(195, 100));
        panel.settle();
        QCOMPARE(panel.item(u"pickupTimeField"_s)->property("value").toString(), u"09:30"_s);
        QCOMPARE(panel.item(u"dropoffTimeField"_s)->property("value").toString(), u"11:00"_s);

        // Driver age: untick, then type over the preset 30.
        QVERIFY(panel.tap(u"driverAgeToggle"_s));
        QQuickItem *ageInput = panel.item(u"driverAgeInput"_s);
        QVERIFY(ageInput);
        panel.settle();
        QCOMPARE(ageInput->property("inputValue").toString(), u"30"_s);
        QTest::keySequence(panel.window(), QKeySequence::SelectAll);
        panel.type(u"456"_s);
        QTRY_COMPARE(ageInput->property("inputValue").toString(), u"45"_s);
        QCOMPARE(search->driverAge(), 45);

        // Residency: narrowed by typing, then picked.
        QVERIFY(panel.tap(u"residencyRow"_s));
        QVERIFY(panel.item(u"residencySearchBar"_s));
        panel.settle();
        panel.harness.screenshot(u"search_residency"_s);
        panel.type(u"fra"_s);
        // Each country row is named for a screen reader and shows the focus ring when Tab
        // reaches it; Return then picks it.
        QQuickItem *countries = panel.item(u"countryList"_s);
        QVERIFY(countries);
        test::verifyButtonsReachable(countries);
        QQuickItem *france = panel.item(u"country_FR"_s);
        QVERIFY(france);
        france->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(france->property("visualFocus").toBool());
        QVERIFY(test::QuickHarness::findItem(france, u"focusRing"_s));
        panel.settle();
        panel.harness.screenshot(u"search_residency_focused"_s);
        panel.key(Qt::Key_Return);
        QTRY_COMPARE(panel.item(u"residencyRow"_s)->property("value").toString(), u"France"_s);
        panel.settle();
        panel.harness.screenshot(u"search_panel_filled"_s);

        // Search: the results come on screen at once and one "/avail" carries the form.
        panel.standin.redirect->clearSent();
        QVERIFY(panel.tap(u"searchButton"_s));
        QVERIFY(results->isPresentingResultsScreen());
        QTRY_VERIFY_WITH_TIMEOUT(panel.item(u"resultsList"_s) || panel.item(u"resultsBusy"_s),
                                 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        // The cards' pictures load through the same access manager; leave them aside.
        auto sent = panel.standin.redirect->sent();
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
        panel.settle();
        panel.harness.screenshot(u"search_results_standin"_s);

        // Back on the panel: the form is as it was and the configuration is fetched again.
        panel.standin.redirect->clearSent();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.stack->property("busy").toBool(), 5000);
        QVERIFY(panel.tap(u"resultsBackButton"_s));
        QTRY_COMPARE(panel.stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!results->isPresentingResultsScreen());
        QTRY_VERIFY_WITH_TIMEOUT(!panel.standin.redirect->sent().isEmpty(), 5000);
        QVERIFY(panel.standin.redirect->sent().first().url.path().endsWith(u"/config"_s));
        QCOMPARE(panel.item(u"pickupLocationField"_s)->property("value").toString(),
                 u"Dublin Airport"_s);
        QCOMPARE(panel.item(u"residencyRow"_s)->property("value").toString(), u"France"_s);
    }
};

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
