/*
 * Checks the calendar of a date search at two levels: free functions for the visible year, month
 * layouts, day flags and band shapes, and the DateCalendarModel that serves them as months and day
 * cells. Most cases pin the time first, through setNow or an injected clock, then set or tap dates
 * and read the cells back, since what counts as past and which months are listed hang on that
 * time. Paired data methods supply tables of rows, and the method of the same name runs once for
 * each row. Cases that replace the process-wide clock or default locale put it back at their end,
 * because later cases share the process.
 */
#include "features/search/CalendarLogic.h"
#include "features/search/DateCalendarModel.h"
#include "features/search/SearchFormats.h"
#include "models/availability/SearchCriteria.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tarvo;
using namespace tarvo::calendar;
using namespace Qt::StringLiterals;

namespace {
// A compact spelling of a band piece: "cap:L", "cap:R", "cap:LR", "row:L", "row:R", "-".
QString describe(const BandSegment &s)
{
    // A side gets its letter only when both its corners are rounded, so "cap:LR" means all four. A
    // piece with just one corner of a side set would show no letter for it.
    QString sides;
    if (s.corners & TopLeft && s.corners & BottomLeft)
        sides += u'L';
    if (s.corners & TopRight && s.corners & BottomRight)
        sides += u'R';
    switch (s.radius) {
    case BandRadius::Cap:
        return u"cap:"_s + sides;
    case BandRadius::Row:
        return u"row:"_s + sides;
    case BandRadius::None:
        break;
    }
    // A piece without a radius should have no corners. If it has some, the "?" matches no expected
    // list, so the contradiction surfaces as a failed comparison.
    return s.corners == 0 ? u"-"_s : u"?"_s;
}

// Lists the band's pieces in the order bandSegments returns them, each as day number and shape,
// such as "14=row:R". The month is left out, so a range over a month end reads 31 and then 1.
QStringList describeBand(QDate start, QDate end, Qt::DayOfWeek first)
{
    QStringList out;
    for (const BandSegment &s : bandSegments(start, end, first))
        out.append(QString::number(s.date.day()) + u'=' + describe(s));
    return out;
}
} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Away from UTC, a local time built with the zone's offset makes Qt warn for every day.
    void init() { QTest::failOnWarning(QRegularExpression(u"Ignoring offset"_s)); }
    // The range runs to the same clock time one year on, and the month list includes both the
    // current month and that month a year later, hence thirteen months and not twelve.
    void visibleRange_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<QDate>("lastMonth");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("december") << QDateTime(QDate(2026, 12, 13), QTime(18, 5))
                                  << QDate(2026, 12, 1) << QDate(2027, 12, 1)
                                  << QDateTime(QDate(2027, 12, 13), QTime(18, 5));
        // 29 February has no counterpart in 2025, so the range ends on 28 February, still at
        // 09:00, and the last month stays February.
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(9, 0)) << QDate(2024, 2, 1)
                                  << QDate(2025, 2, 1)
                                  << QDateTime(QDate(2025, 2, 28), QTime(9, 0));
        QTest::newRow("january") << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << QDate(2025, 1, 1)
                                 << QDate(2026, 1, 1) << QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    }
    void visibleRange()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, firstMonth);
        QFETCH(QDate, lastMonth);
        QFETCH(QDateTime, end);
        const VisibleRange range = calendar::visibleRange(now);
        QCOMPARE(range.start, now);
        QCOMPARE(range.end, end);
        QCOMPARE(range.firstMonth, firstMonth);
        QCOMPARE(range.monthCount, 13);
        // The count includes the first month, so the last one lies monthCount - 1 = 12 steps on:
        // December 2026 leads to December 2027.
        QCOMPARE(range.firstMonth.addMonths(range.monthCount - 1), lastMonth);

        // The model offers the same months, titled in the device's language.
        DateCalendarModel model;
        model.setNow(now);
        QCOMPARE(model.monthCount(), 13);
        const CalendarMonth first = model.month(0);
        QCOMPARE(QDate(first.year, first.month, 1), firstMonth);
        const CalendarMonth last = model.month(12);
        QCOMPARE(QDate(last.year, last.month, 1), lastMonth);
        // Valid indexes are 0 to 12. One past the end gives a month whose year is 0, which callers
        // can tell from a real one.
        QCOMPARE(model.month(13).year, 0);
    }

    // The calendar left open past midnight into a new month: by itself, the month gone leaves
    // the top of the list and the month a year on joins its end, and the last day of the old
    // month has passed.
    void monthsFollowTheClock()
    {
        QDateTime clockNow(QDate(2026, 12, 31), QTime(23, 59, 59));
        // The lambda reads clockNow by reference, so assigning to the variable later moves the
        // time the model sees. It must not outlive this method, which is why the clock is replaced
        // by an empty function at the end.
        SearchCriteria::setClock([&clockNow] { return clockNow; });
        DateCalendarModel model;
        // Watches the list's signals and structure for as long as it lives and reports any breach
        // of the item model contract as a test failure, so the row changes below are checked for
        // consistency as well as for their outcome.
        QAbstractItemModelTester tester(model.months(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads through data() and the role, as a view would, and not through model.month(), so
        // the list model itself is what gets checked.
        auto monthAt = [&model](int row) {
            const CalendarMonth month =
                model.months()
                    ->data(model.months()->index(row), CalendarMonthList::MonthRole)
                    .value<CalendarMonth>();
            return QDate(month.year, month.month, 1);
        };
        QCOMPARE(model.months()->rowCount(), 13);
        QCOMPARE(monthAt(0), QDate(2026, 12, 1));
        QCOMPARE(monthAt(12), QDate(2027, 12, 1));
        QVERIFY(!model.day(2026, 12, 31).isPast);
        // The spies must exist before the clock moves, and they keep counting until the method
        // ends. The later reset check therefore relies on this count still being 0 after the month
        // change.
        QSignalSpy removed(model.months(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model.months(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(model.months(), &QAbstractItemModel::modelReset);

        // Only the clock changes here and nothing is called on the model. The retrying comparison
        // below runs the event loop for up to five seconds, within which the model has to notice
        // the new month by itself.
        clockNow = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30));
        QTRY_COMPARE_WITH_TIMEOUT(monthAt(0), QDate(2027, 1, 1), 5000);
        QCOMPARE(model.months()->rowCount(), 13);
        QCOMPARE(monthAt(12), QDate(2028, 1, 1));
        // One removal and one insertion with no reset means the other twelve rows stay in place,
        // so a view can keep its position while the month changes.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.month(0).start, QDate(2027, 1, 1).startOfDay());
        QVERIFY(model.day(2026, 12, 31).isPast);
        QVERIFY(!model.tap(2026, 12, 31));
        QVERIFY(model.tap(2027, 1, 1));

        // A clock put back starts the list over; the week's first day reaches every month.
        model.setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        // Going from January 2027 back to June 2026 is not a step forward that rows can slide
        // along, so the list is rebuilt with a single reset.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(monthAt(0), QDate(2026, 6, 1));
        QSignalSpy changed(model.months(), &QAbstractItemModel::dataChanged);
        // Switches to whichever of the two days is not set now, so the value really changes
        // whatever the model started with.
        model.setFirstDayOfWeek(model.firstDayOfWeek() == Qt::Monday ? Qt::Sunday : Qt::Monday);
        QCOMPARE(changed.size(), 1);
        // Argument 1 of dataChanged is the bottom right index. Row 12 is the last of thirteen, so
        // the one signal reaches to the end of the list.
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 12);
        SearchCriteria::setClock({});
    }

    // Each locale's own form of a month and its year, in its order and words.
    void monthTitle_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("title");
        QTest::newRow("en_US") << u"en_US"_s << 12 << u"December 2026"_s;
        QTest::newRow("C") << u"C"_s << 12 << u"December 2026"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << 3 << u"März 2026"_s;
        QTest::newRow("ja_JP") << u"ja_JP"_s << 12 << u"2026年12月"_s;
        QTest::newRow("ko_KR") << u"ko_KR"_s << 12 << u"2026년 12월"_s;
        QTest::newRow("hu_HU") << u"hu_HU"_s << 12 << u"2026. december"_s;
        // Russian names the month as a title does, not as inside a date ("декабря").
        QTest::newRow("ru_RU") << u"ru_RU"_s << 12 << u"декабрь 2026\u202fг."_s;
        // The year in the digits of the day cells.
        QTest::newRow("ar_EG") << u"ar_EG"_s << 12 << u"ديسمبر 2026"_s;
        // In the script the locale names: where a language is written in more than one, the
        // script that is not the usual one there must not be lost.
        QTest::newRow("sr_Latn_RS") << u"sr_Latn_RS"_s << 12 << u"decembar 2026."_s;
        // Neighbouring rows differ only in script. A title remembered by language and territory
        // alone would come back here in the alphabet of the row before.
        QTest::newRow("sr_Cyrl_RS") << u"sr_Cyrl_RS"_s << 12 << u"децембар 2026."_s;
        QTest::newRow("uz_Cyrl_UZ") << u"uz_Cyrl_UZ"_s << 12 << u"декабр, 2026"_s;
        QTest::newRow("uz_Latn_UZ") << u"uz_Latn_UZ"_s << 12 << u"dekabr, 2026"_s;
    }

    void monthTitle()
    {
        QFETCH(QString, locale);
        QFETCH(int, month);
        QFETCH(QString, title);
        // Asked in turn for other locales, each title is still its own locale's.
        QCOMPARE(DateCalendarModel::monthTitle(2026, month, QLocale(locale)), title);
        // Repeats the question, so an answer that changes between a first and a second call is
        // caught too.
        QCOMPARE(DateCalendarModel::monthTitle(2026, month, QLocale(locale)), title);
    }

    void monthLayouts()
    {
        // 1 January 2024 is a Monday.
        const MonthLayout mondayFirst = monthLayout(QDate(2024, 1, 20), Qt::Monday);
        QCOMPARE(mondayFirst.leadingBlanks, 0);
        QCOMPARE(mondayFirst.dayCount, 31);
        // Rows are the leading blanks plus the days, divided by seven and rounded up: 0 + 31 = 31
        // cells fill five rows. The date passed is the 20th, so any day stands for its month.
        QCOMPARE(mondayFirst.weekCount, 5);
        const MonthLayout sundayFirst = monthLayout(QDate(2024, 1, 20), Qt::Sunday);
        QCOMPARE(sundayFirst.leadingBlanks, 1);
        // One blank makes 32 cells, still five rows. In September 2024 below, six blanks and 30
        // days make 36 cells, which need a sixth row.
        QCOMPARE(sundayFirst.weekCount, 5);
        // September 2024 starts on a Sunday: six rows when weeks start on Monday.
        QCOMPARE(monthLayout(QDate(2024, 9, 1), Qt::Monday).weekCount, 6);
        QCOMPARE(monthLayout(QDate(2024, 9, 1), Qt::Sunday).leadingBlanks, 0);
    }

    // Covers the three states a selection can be in: nothing chosen, only a start, and a full
    // range. An invalid QDate stands for an end that is not chosen, and "taken" is what tap()
    // should return.
    void tapStateMachine_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("tapped");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QDate>("newStart");
        QTest::addColumn<QDate>("newEnd");
        // Must stay the same day as the "now" set in tapStateMachine, since the rows for past days
        // are reckoned from it.
        const QDate today(2026, 12, 13);
        const QDate none;
        QTest::newRow("no start, tap today") << none << none << today << true << today << none;
        QTest::newRow("no start, tap past")
            << none << none << today.addDays(-1) << false << none << none;
        QTest::newRow("start, tap later ends") << today.addDays(2) << none << today.addDays(6)
                                               << true << today.addDays(2) << today.addDays(6);
        QTest::newRow("start, tap same day: one-day range")
            << today.addDays(2) << none << today.addDays(2) << true << today.addDays(2)
            << today.addDays(2);
        QTest::newRow("start, tap earlier moves start")
            << today.addDays(4) << none << today.addDays(1) << true << today.addDays(1) << none;
        QTest::newRow("start, tap past changes nothing")
            << today.addDays(4) << none << today.addDays(-3) << false << today.addDays(4) << none;
        QTest::newRow("range, tap restarts")
            << today.addDays(1) << today.addDays(5) << today.addDays(9) << true << today.addDays(9)
            << none;
        QTest::newRow("range, tap on its end restarts there")
            << today.addDays(1) << today.addDays(5) << today.addDays(5) << true << today.addDays(5)
            << none;
        QTest::newRow("range, tap past changes nothing")
            << today.addDays(1) << today.addDays(5) << QDate(2026, 12, 1) << false
            << today.addDays(1) << today.addDays(5);
        // The visible year ends on 13 December 2027, yet a tap on the 31st is still accepted.
        // tap() refuses past days but does not enforce the far limit.
        QTest::newRow("beyond the visible year still follows the rules")
            << today.addDays(1) << none << QDate(2027, 12, 31) << true << today.addDays(1)
            << QDate(2027, 12, 31);
    }
    void tapStateMachine()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, tapped);
        QFETCH(bool, taken);
        QFETCH(QDate, newStart);
        QFETCH(QDate, newEnd);
        const QDateTime now(QDate(2026, 12, 13), QTime(15, 30));

        DateCalendarModel model;
        model.setNow(now);
        // Seven in the morning is not the first moment of a day, so even a tap on today leaves a
        // value that differs from this one. That lets the last check tell a written date from an
        // untouched one.
        const QDateTime before = QDateTime(QDate(2026, 12, 13), QTime(7, 0));
        model.setSelectedDate(before);
        // An invalid QDateTime means that no date is chosen. The chosen ones carry an afternoon
        // time, which must not affect how days are compared.
        model.setSelectedStartDate(start.isValid() ? QDateTime(start, QTime(15, 30)) : QDateTime());
        model.setSelectedEndDate(end.isValid() ? QDateTime(end, QTime(15, 30)) : QDateTime());

        QCOMPARE(model.tap(tapped.year(), tapped.month(), tapped.day()), taken);
        QCOMPARE(model.hasStart(), newStart.isValid());
        QCOMPARE(model.hasEnd(), newEnd.isValid());
        if (newStart.isValid())
            QCOMPARE(model.selectedStartDate().date(), newStart);
        if (newEnd.isValid())
            QCOMPARE(model.selectedEndDate().date(), newEnd);
        // Every accepted tap, and only such a tap, writes the day tapped, at its first moment.
        QCOMPARE(model.selectedDate(), taken ? tapped.startOfDay() : before);
    }

    void dayLooks()
    {
        DateCalendarModel model;
        model.setNow(QDateTime(QDate(2026, 12, 13), QTime(15, 30)));
        model.setSelectedStartDate(QDateTime(QDate(2026, 12, 14), QTime(15, 30)));
        model.setSelectedEndDate(QDateTime(QDate(2026, 12, 18), QTime(15, 30)));

        QCOMPARE(model.day(2026, 12, 12).look, int(DateCalendarModel::Past));
        // Today is not past although part of it is over, and it has no look of its own.
        QCOMPARE(model.day(2026, 12, 13).look, int(DateCalendarModel::Normal));
        const CalendarDay start = model.day(2026, 12, 14);
        QCOMPARE(start.look, int(DateCalendarModel::Endpoint));
        QVERIFY(start.isSelected);
        QVERIFY(start.inBand);
        const CalendarDay inside = model.day(2026, 12, 16);
        QCOMPARE(inside.look, int(DateCalendarModel::Inside));
        // Only the two ends count as selected. Days between them are told apart by their look and
        // by being in the band.
        QVERIFY(!inside.isSelected);
        QCOMPARE(model.day(2026, 12, 18).look, int(DateCalendarModel::Endpoint));
        QCOMPARE(model.day(2026, 12, 19).look, int(DateCalendarModel::Normal));
        QVERIFY(!model.day(2026, 12, 19).inBand);
        QCOMPARE(model.day(2027, 1, 5).text, u"5"_s);

        // While only the start is chosen there is no band.
        QVERIFY(model.tap(2026, 12, 20));
        // The full range from the 14th to the 18th was in place, so this tap starts a new one: the
        // 20th becomes the start and the old end is dropped.
        QVERIFY(!model.day(2026, 12, 20).inBand);
        QCOMPARE(model.day(2026, 12, 20).look, int(DateCalendarModel::Endpoint));
    }

    void edgeFlags()
    {
        const EdgeFlags leap = calendarEdgeFlags(QDate(2024, 2, 29));
        QVERIFY(leap.isLastDayOfMonth);
        QVERIFY(!leap.isFirstDayOfMonth);
        // Month edges and weekday edges are independent flags. A Friday that opens a month sets
        // only the month flag.
        const EdgeFlags march = calendarEdgeFlags(QDate(2024, 3, 1)); // a Friday
        QVERIFY(march.isFirstDayOfMonth);
        QVERIFY(!march.isMonday);
        QVERIFY(!march.isSunday);
        QVERIFY(calendarEdgeFlags(QDate(2024, 1, 14)).isSunday);
        QVERIFY(calendarEdgeFlags(QDate(2024, 1, 15)).isMonday);
        // The month is not padded with a zero, so these keys suit equality checks but would not
        // sort by date as text: "2025-12" comes before "2025-3".
        QCOMPARE(yearMonthKey(QDate(2025, 3, 9)), u"2025-3"_s);
        QCOMPARE(yearMonthKey(QDate(2025, 12, 9)), u"2025-12"_s);
    }

    // The range's first and last days get caps, days that open or close a week row or a month get
    // row corners, and the rest are plain. Where a day is both an end of the range and an edge, it
    // keeps the cap radius, and the rows below fix which sides are rounded.
    void bandCorners_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QStringList>("expected");

        // 12 January 2024 is a Friday. Sunday the 14th closes its row and Monday the 15th opens
        // the next; the 21st and 22nd repeat this, and Wednesday the 24th ends the range.
        QTest::newRow("two week rows, Monday first")
            << QDate(2024, 1, 12) << QDate(2024, 1, 24) << int(Qt::Monday)
            << QStringList{u"12=cap:L"_s, u"13=-"_s, u"14=row:R"_s, u"15=row:L"_s, u"16=-"_s,
                           u"17=-"_s,     u"18=-"_s, u"19=-"_s,     u"20=-"_s,     u"21=row:R"_s,
                           u"22=row:L"_s, u"23=-"_s, u"24=cap:R"_s};
        // Weeks that start on Sunday close their rows on Saturday.
        QTest::newRow("two week rows, Sunday first")
            << QDate(2024, 1, 12) << QDate(2024, 1, 24) << int(Qt::Sunday)
            << QStringList{u"12=cap:L"_s, u"13=row:R"_s, u"14=row:L"_s, u"15=-"_s,
                           u"16=-"_s,     u"17=-"_s,     u"18=-"_s,     u"19=-"_s,
                           u"20=row:R"_s, u"21=row:L"_s, u"22=-"_s,     u"23=-"_s,
                           u"24=cap:R"_s};
        QTest::newRow("inside one row")
            << QDate(2024, 1, 10) << QDate(2024, 1, 12) << int(Qt::Monday)
            << QStringList{u"10=cap:L"_s, u"11=-"_s, u"12=cap:R"_s};
        // The single day is treated as the start: it gives one piece with only the left side
        // rounded, not one rounded on both sides.
        QTest::newRow("one day") << QDate(2024, 1, 10) << QDate(2024, 1, 10) << int(Qt::Monday)
                                 << QStringList{u"10=cap:L"_s};
        QTest::newRow("start in the last column, Monday first")
            << QDate(2024, 1, 14) << QDate(2024, 1, 16) << int(Qt::Monday)
            << QStringList{u"14=cap:LR"_s, u"15=row:L"_s, u"16=cap:R"_s};
        // The caps round all round by the weekday (a start on Sunday, an end on Monday), in
        // weeks of either first day.
        QTest::newRow("start on Sunday, Sunday first")
            << QDate(2024, 1, 14) << QDate(2024, 1, 16) << int(Qt::Sunday)
            << QStringList{u"14=cap:LR"_s, u"15=-"_s, u"16=cap:R"_s};
        // Saturday the 13th is in the last column, yet it keeps only its left cap, because the
        // extra rounding of a start goes by Sunday and not by the column. Monday the 15th is
        // rounded on both sides although it is in the second column.
        QTest::newRow("start on Saturday, Sunday first")
            << QDate(2024, 1, 13) << QDate(2024, 1, 15) << int(Qt::Sunday)
            << QStringList{u"13=cap:L"_s, u"14=row:L"_s, u"15=cap:LR"_s};
        QTest::newRow("end in the first column, Monday first")
            << QDate(2024, 1, 12) << QDate(2024, 1, 15) << int(Qt::Monday)
            << QStringList{u"12=cap:L"_s, u"13=-"_s, u"14=row:R"_s, u"15=cap:LR"_s};
        // Sunday the 21st opens its row here but gets only the right cap, because a fully rounded
        // end depends on Monday.
        QTest::newRow("end on Sunday, Sunday first")
            << QDate(2024, 1, 19) << QDate(2024, 1, 21) << int(Qt::Sunday)
            << QStringList{u"19=cap:L"_s, u"20=row:R"_s, u"21=cap:R"_s};
        QTest::newRow("end on Monday, Sunday first")
            << QDate(2024, 1, 12) << QDate(2024, 1, 15) << int(Qt::Sunday)
            << QStringList{u"12=cap:L"_s, u"13=row:R"_s, u"14=row:L"_s, u"15=cap:LR"_s};
        // 31 January is a Wednesday, so it is the month's end and not the week's that closes the
        // row. The band breaks there because each month is laid out on its own.
        QTest::newRow("across a month end")
            << QDate(2024, 1, 30) << QDate(2024, 2, 2) << int(Qt::Monday)
            << QStringList{u"30=cap:L"_s, u"31=row:R"_s, u"1=row:L"_s, u"2=cap:R"_s};
        // A start on the last day of its month has no neighbour to its right in that month, so it
        // is rounded on both sides although 29 February 2024 is a Thursday.
        QTest::newRow("start on its month's last day")
            << QDate(2024, 2, 29) << QDate(2024, 3, 2) << int(Qt::Monday)
            << QStringList{u"29=cap:LR"_s, u"1=row:L"_s, u"2=cap:R"_s};
        QTest::newRow("end on its month's first day")
            << QDate(2024, 2, 27) << QDate(2024, 3, 1) << int(Qt::Monday)
            << QStringList{u"27=cap:L"_s, u"28=-"_s, u"29=row:R"_s, u"1=cap:LR"_s};
        // 1 September 2024 is a Sunday: the month's first range day wins over the row's end.
        QTest::newRow("first of month in the last column")
            << QDate(2024, 8, 28) << QDate(2024, 9, 4) << int(Qt::Monday)
            << QStringList{u"28=cap:L"_s, u"29=-"_s,    u"30=-"_s, u"31=row:R"_s,
                           u"1=row:L"_s,  u"2=row:L"_s, u"3=-"_s,  u"4=cap:R"_s};
    }
    void bandCorners()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, firstDay);
        QFETCH(QStringList, expected);
        QCOMPARE(describeBand(start, end, Qt::DayOfWeek(firstDay)), expected);

        // The model hands the same pieces to the day cells.
        DateCalendarModel model;
        // Puts today one day before the range, so none of its days is past when the cells are
        // read.
        model.setNow(start.addDays(-1).startOfDay());
        model.setFirstDayOfWeek(firstDay);
        model.setSelectedStartDate(start.startOfDay());
        model.setSelectedEndDate(end.startOfDay());
        // Compares the raw corner and radius values, which are finer than the text form: a single
        // rounded corner would be lost in the text but not here.
        const auto segments = bandSegments(start, end, Qt::DayOfWeek(firstDay));
        for (const BandSegment &s : segments) {
            const CalendarDay cell = model.day(s.date.year(), s.date.month(), s.date.day());
            QVERIFY(cell.inBand);
            QCOMPARE(cell.bandCorners, s.corners);
            QCOMPARE(cell.bandRadius, int(s.radius));
        }
    }

    void weekdayHeaderFollowsFirstDay()
    {
        // The names come from the default locale, so it is set before the model is made. The
        // Monday case also checks the last name, which shows that the whole list rotates.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DateCalendarModel model;
        model.setFirstDayOfWeek(Qt::Sunday);
        QCOMPARE(model.weekdayNames().first(), u"Sun"_s);
        model.setFirstDayOfWeek(Qt::Monday);
        QCOMPARE(model.weekdayNames().first(), u"Mon"_s);
        QCOMPARE(model.weekdayNames().last(), u"Sun"_s);
        QLocale::setDefault(QLocale::c());
    }

    void timeSlots()
    {
        const QStringList slotTexts = SearchFormats::timeSlots();
        // Two slots an hour give 48, and the index is twice the hour plus one for the half: 09:30
        // is 19 and 14:30 is 29. The last slot is 23:30, with no 24:00.
        QCOMPARE(slotTexts.size(), 48);
        QCOMPARE(slotTexts.at(0), u"00:00"_s);
        QCOMPARE(slotTexts.at(19), u"09:30"_s);
        QCOMPARE(slotTexts.at(47), u"23:30"_s);
        QCOMPARE(slotTexts.indexOf(u"14:30"_s), 29);
    }

    void asciiDigitsInAnyLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        // Arabic in Egypt and Persian normally write numbers in digits of their own, so
        // locale-aware formatting would show up here at once.
        QTest::newRow("Arabic, Egypt") << QLocale(QLocale::Arabic, QLocale::Egypt);
        QTest::newRow("Persian, Iran") << QLocale(QLocale::Persian, QLocale::Iran);
        QTest::newRow("Thai") << QLocale(QLocale::Thai, QLocale::Thailand);
    }
    void asciiDigitsInAnyLocale()
    {
        QFETCH(QLocale, locale);
        // The calls below take no locale, so the process default is the only way to influence
        // them.
        QLocale::setDefault(locale);
        // Day before month, both padded to two digits, whatever order the locale prefers.
        QCOMPARE(SearchFormats::dayMonth(QDateTime(QDate(2026, 6, 5), QTime(10, 0))), u"05/06"_s);
        QCOMPARE(SearchFormats::timeSlots().at(19), u"09:30"_s);
        DateCalendarModel model;
        model.setNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        QCOMPARE(model.day(2026, 6, 25).text, u"25"_s);
        // The month's word differs by locale, so only the year is compared. It must be the
        // Gregorian 2026 in ASCII digits, for Persian and Thai too.
        QVERIFY(model.month(0).title.endsWith(u"2026"_s));
        QLocale::setDefault(QLocale::c());
    }
};

// Runs the tests with a core application and no GUI. The event loop it provides is still needed
// for the case that waits for the month to change.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
