/*
 * Checks the date arithmetic behind the month list, the two models built on it and the text
 * written for scrolling, without any window. Most tests are tables: a data function gives inputs
 * with expected results worked out by hand, and the slot of the same name runs once per row. The
 * grid days are checked as a plain list first and then through the grid model, which has to give
 * the same days row by row. Further tests join grid models to one range calendar and watch their
 * change signals, or switch the process to a time zone where a midnight is missing.
 */
#include "features/search/MonthGridModel.h"
#include "features/search/MonthListLogic.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace tarvo;
using namespace tarvo::calendar;
using namespace Qt::StringLiterals;

namespace {
// Gives a time on the device's own clock, so what instant it stands for depends on the zone in
// force when it is called.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// What is wrong with a month's grid days: every day once, in order, on a valid instant, and
// exactly the month's days in it. Empty when all is well.
QString faultsOfGrid(const QList<QDateTime> &days, const QDateTime &monthStart)
{
    QList<int> inMonth;
    QDate previous;
    for (const QDateTime &day : days) {
        // Checked first, because an invalid day has no usable date for the comparisons below; the
        // message names the last good day instead.
        if (!day.isValid())
            return u"an invalid day after "_s + previous.toString(Qt::ISODate);
        // The first day has no predecessor and is let through. A repeated day fails just like a
        // gap, since neither is the previous date plus one.
        if (previous.isValid() && day.date() != previous.addDays(1))
            return day.date().toString(Qt::ISODate) + u" follows "_s
                   + previous.toString(Qt::ISODate);
        previous = day.date();
        if (isSameMonth(day, monthStart))
            inMonth.append(day.date().day());
    }
    const int count = monthStart.date().daysInMonth();
    // The size is tested before first() and last(), which must not be called on an empty list. The
    // days are already known to follow one another, so the count and both ends settle it: a month
    // of 30 needs 30 entries from 1 to 30.
    if (inMonth.size() != count || inMonth.first() != 1 || inMonth.last() != count)
        return u"%1 days of the month"_s.arg(inMonth.size());
    return {};
}

// The device's time zone for one test, put back afterwards.
class DeviceZone
{
public:
    // The old value is saved in the initializers, before the body overwrites it.
    explicit DeviceZone(const QByteArray &zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone may leave local time on
        // the old zone.
        tzset();
    }
    // Runs also when a failed check leaves the test early, so the zone does not leak into later
    // tests.
    ~DeviceZone()
    {
        // An unset TZ and an empty one both read back as an empty array but mean different things
        // to the system, so a variable that was not there is removed rather than set to nothing.
        if (m_hadZone)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly while the other object still
    // needs its own.
    DeviceZone(const DeviceZone &) = delete;
    DeviceZone &operator=(const DeviceZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_before;
};
} // namespace

// Has no members, so nothing is carried from one test function to the next; each builds the models
// it needs.
class TestMonthList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Away from UTC, a local time built with the zone's offset makes Qt warn for every day.
    void init() { QTest::failOnWarning(QRegularExpression(u"Ignoring offset"_s)); }
    // Rows pair an instant with the first moment of its month, including inputs at either end of a
    // month.
    void firstDayOfMonth_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("mid-month instant") << at(2025, 1, 15, 10, 30) << at(2025, 1, 1);
        QTest::newRow("already the first moment") << at(2025, 3, 1) << at(2025, 3, 1);
        QTest::newRow("last second of the year") << at(2024, 12, 31, 23, 59, 59) << at(2024, 12, 1);
        QTest::newRow("leap day") << at(2024, 2, 29, 12) << at(2024, 2, 1);
        // Read on the date's own clock: in UTC this instant is still February.
        const QTimeZone plus0530(5 * 3600 + 1800);
        // 02:00 at +05:30 on 1 March is 20:30 UTC on 28 February, so working in UTC would give
        // February.
        QTest::newRow("own clock, not UTC") << QDateTime(QDate(2025, 3, 1), QTime(2, 0), plus0530)
                                            << QDateTime(QDate(2025, 3, 1), QTime(0, 0), plus0530);
        QTest::newRow("invalid stands for itself") << QDateTime() << QDateTime();
    }
    void firstDayOfMonth()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        // The namespace has to be written out, because inside this class the plain name means the
        // test slot.
        const QDateTime first = calendar::firstDayOfMonth(date);
        QCOMPARE(first, expected);
        // QDateTime compares instants, so the same moment given on another clock would pass the
        // check above. The offset shows that the result stayed on the date's own clock.
        if (expected.isValid())
            QCOMPARE(first.offsetFromUtc(), expected.offsetFromUtc());
    }

    // The count is the days before the 1st plus the month's days, rounded up to whole weeks. July
    // 2025 with Monday first has 1 + 31 = 32, hence 35 cells.
    void gridDays_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("weekStart"); // as Locale.firstDayOfWeek gives it: Sunday 0
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Monday first, months starting on each weekday.
        QTest::newRow("mon-first, starts Mon")
            << QDate(2025, 9, 1) << 1 << 35 << QDate(2025, 9, 1) << QDate(2025, 10, 5);
        QTest::newRow("mon-first, starts Tue")
            << QDate(2025, 7, 1) << 1 << 35 << QDate(2025, 6, 30) << QDate(2025, 8, 3);
        QTest::newRow("mon-first, starts Wed")
            << QDate(2025, 1, 1) << 1 << 35 << QDate(2024, 12, 30) << QDate(2025, 2, 2);
        QTest::newRow("mon-first, starts Thu")
            << QDate(2025, 5, 1) << 1 << 35 << QDate(2025, 4, 28) << QDate(2025, 6, 1);
        QTest::newRow("mon-first, starts Fri")
            << QDate(2025, 8, 1) << 1 << 35 << QDate(2025, 7, 28) << QDate(2025, 8, 31);
        QTest::newRow("mon-first, starts Sat")
            << QDate(2025, 2, 1) << 1 << 35 << QDate(2025, 1, 27) << QDate(2025, 3, 2);
        // Six days come before Sunday the 1st, and 6 + 30 = 36 no longer fits five weeks, hence 42
        // cells.
        QTest::newRow("mon-first, starts Sun")
            << QDate(2025, 6, 1) << 1 << 42 << QDate(2025, 5, 26) << QDate(2025, 7, 6);
        // Sunday first, the same months.
        QTest::newRow("sun-first, starts Mon")
            << QDate(2025, 9, 1) << 0 << 35 << QDate(2025, 8, 31) << QDate(2025, 10, 4);
        QTest::newRow("sun-first, starts Tue")
            << QDate(2025, 7, 1) << 0 << 35 << QDate(2025, 6, 29) << QDate(2025, 8, 2);
        QTest::newRow("sun-first, starts Wed")
            << QDate(2025, 1, 1) << 0 << 35 << QDate(2024, 12, 29) << QDate(2025, 2, 1);
        QTest::newRow("sun-first, starts Thu")
            << QDate(2025, 5, 1) << 0 << 35 << QDate(2025, 4, 27) << QDate(2025, 5, 31);
        // Five days before the 1st and 31 in the month make 36, so this month needs a sixth week
        // here but not with Monday first.
        QTest::newRow("sun-first, starts Fri")
            << QDate(2025, 8, 1) << 0 << 42 << QDate(2025, 7, 27) << QDate(2025, 9, 6);
        QTest::newRow("sun-first, starts Sat")
            << QDate(2025, 2, 1) << 0 << 35 << QDate(2025, 1, 26) << QDate(2025, 3, 1);
        QTest::newRow("sun-first, starts Sun")
            << QDate(2025, 6, 1) << 0 << 35 << QDate(2025, 6, 1) << QDate(2025, 7, 5);
        // Qt's own day numbers have Sunday as 7, so both 0 and 7 must lead to the same grid.
        QTest::newRow("Sunday as 7 too")
            << QDate(2025, 6, 1) << 7 << 35 << QDate(2025, 6, 1) << QDate(2025, 7, 5);
        // 28 days starting on the week's first day: exactly four weeks.
        QTest::newRow("four weeks, mon-first")
            << QDate(2021, 2, 1) << 1 << 28 << QDate(2021, 2, 1) << QDate(2021, 2, 28);
        QTest::newRow("four weeks, sun-first")
            << QDate(2026, 2, 1) << 0 << 28 << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // Across year ends.
        QTest::newRow("December into January")
            << QDate(2024, 12, 1) << 1 << 42 << QDate(2024, 11, 25) << QDate(2025, 1, 5);
        QTest::newRow("January from December")
            << QDate(2026, 1, 1) << 0 << 35 << QDate(2025, 12, 28) << QDate(2026, 1, 31);
    }
    void gridDays()
    {
        QFETCH(QDate, month);
        QFETCH(int, weekStart);
        QFETCH(int, count);
        QFETCH(QDate, first);
        QFETCH(QDate, last);

        const QDateTime monthStart = month.startOfDay();
        const QList<QDateTime> days =
            calendar::gridDays(monthStart, weekStartFromLocaleDay(weekStart));
        QCOMPARE(days.size(), count);
        QCOMPARE(days.constFirst().date(), first);
        QCOMPARE(days.constLast().date(), last);
        // The converted week start uses Qt's day numbers, the same as dayOfWeek(), so the rows
        // given 0 expect 7 here.
        QCOMPARE(days.constFirst().date().dayOfWeek(), int(weekStartFromLocaleDay(weekStart)));
        int inMonth = 0;
        for (qsizetype i = 0; i < days.size(); ++i) {
            QCOMPARE(days[i].time(), QTime(0, 0));
            // Counting on from the expected first day catches a gap or a repeat anywhere in the
            // grid, which the count and the two ends alone would miss.
            QCOMPARE(days[i].date(), first.addDays(i));
            inMonth += isSameMonth(days[i], monthStart) ? 1 : 0;
        }
        QCOMPARE(inMonth, month.daysInMonth());

        // The model hands the same days to the view, each marked in or out of the month; any
        // instant of the month lays out the same grid.
        MonthGridModel model;
        model.setFirstDayOfWeek(weekStart);
        // The month is set from 23:30 on its last day, so the model has to find the first moment
        // itself; the next check expects it.
        model.setMonth(QDateTime(month.addDays(month.daysInMonth() - 1), QTime(23, 30)));
        QCOMPARE(model.monthStart(), monthStart);
        QCOMPARE(model.rowCount(), count);
        int modelInMonth = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(model.data(index, MonthGridModel::DateRole).toDateTime(), days[row]);
            modelInMonth += model.data(index, MonthGridModel::InMonthRole).toBool() ? 1 : 0;
        }
        QCOMPARE(modelInMonth, month.daysInMonth());
        // The limit cuts the rows handed out, while gridDayCount() still tells the full size: a
        // grid of 42 days then has 7 rows and a count of 42.
        model.setLimit(7);
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(model.gridDayCount(), count);
    }

    // With the range calendar's state, a month's rows carry each day's look and the keyboard's
    // day; a change reports exactly the rows whose day now looks different, in that month only.
    void rowsReportTheDaysThatChange()
    {
        DateCalendarModel calendar;
        // The current time is set first because month(0) is the month it falls in, here December
        // 2026, and month(1) the one after.
        calendar.setNow(at(2026, 12, 13, 8, 15));
        calendar.setFirstDayOfWeek(Qt::Monday);
        calendar.setSelectedStartDate(at(2026, 12, 14, 8, 15));
        calendar.setSelectedEndDate(at(2026, 12, 18, 8, 15));
        // Puts the keyboard's day on the start of the selected range, the 14th, as checked below.
        calendar.resetCursor();
        MonthGridModel december;
        december.setFirstDayOfWeek(Qt::Monday);
        december.setMonth(calendar.month(0).start);
        // Both grids hold a pointer to the same calendar. It is declared before them and so is
        // destroyed after them.
        december.setCalendar(&calendar);
        MonthGridModel january;
        january.setFirstDayOfWeek(Qt::Monday);
        january.setMonth(calendar.month(1).start);
        january.setCalendar(&calendar);
        QCOMPARE(december.monthStart(), at(2026, 12, 1));

        // Goes through rowOfDay() because the grid may open with days of the month before. This
        // December starts on a Tuesday, so row 0 is 30 November and the 14th is row 14.
        auto dayOf = [](const MonthGridModel &model, int dayOfMonth) {
            return model.data(model.index(model.rowOfDay(dayOfMonth)), MonthGridModel::DayRole)
                .value<CalendarDay>();
        };
        auto isCursor = [](const MonthGridModel &model, int dayOfMonth) {
            return model.data(model.index(model.rowOfDay(dayOfMonth)), MonthGridModel::IsCursorRole)
                .toBool();
        };
        QVERIFY(dayOf(december, 14).isSelected);
        QVERIFY(dayOf(december, 16).inBand);
        QCOMPARE(dayOf(december, 16).text, u"16"_s);
        QVERIFY(isCursor(december, 14));
        // A day of November that fills the first week draws nothing.
        QCOMPARE(december.data(december.index(0), MonthGridModel::DayRole).value<CalendarDay>(),
                 CalendarDay());

        // Unfolds the reported row ranges into days of the month, for signals that name the given
        // role. Duplicates are kept, so a row reported twice shows up as a day too many, and
        // sorting makes the order of the signals irrelevant.
        auto changedDays = [](const QSignalSpy &spy, const MonthGridModel &model, int role) {
            QList<int> days;
            for (const auto &signal : spy) {
                const auto first = signal.at(0).value<QModelIndex>();
                const auto last = signal.at(1).value<QModelIndex>();
                // A signal with an empty role list, by which Qt means that any role may have
                // changed, is skipped here too.
                if (!signal.at(2).value<QList<int>>().contains(role))
                    continue;
                for (int row = first.row(); row <= last.row(); ++row)
                    days.append(model.data(model.index(row), MonthGridModel::DateRole)
                                    .toDateTime()
                                    .date()
                                    .day());
            }
            std::sort(days.begin(), days.end());
            return days;
        };
        // The spies start after the set-up, so its own signals are not counted.
        QSignalSpy decemberRows(&december, &QAbstractItemModel::dataChanged);
        QSignalSpy januaryRows(&january, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&december, &QAbstractItemModel::modelReset);

        // A tap on the 20th starts over: the old range's days and the 20th change.
        QVERIFY(calendar.tap(2026, 12, 20));
        // The 19th is missing because it lies outside both the old range and the new start, and so
        // looks the same before and after.
        QCOMPARE(changedDays(decemberRows, december, MonthGridModel::DayRole),
                 (QList<int>{14, 15, 16, 17, 18, 20}));
        QVERIFY(dayOf(december, 20).isSelected);
        QVERIFY(!dayOf(december, 16).inBand);
        // The tap changed no day of January, so that grid must stay silent although it shares the
        // calendar.
        QCOMPARE(januaryRows.size(), 0);

        // The keyboard's day moves: its old and new rows, and nothing else.
        decemberRows.clear();
        // The tap left the keyboard's day on the 14th, so one step forward touches the rows of the
        // 14th and 15th.
        calendar.moveCursor(1);
        QCOMPARE(changedDays(decemberRows, december, MonthGridModel::IsCursorRole),
                 (QList<int>{14, 15}));
        // Moving the keyboard's day changes no day's look, so the day role must not be reported
        // with it.
        QCOMPARE(changedDays(decemberRows, december, MonthGridModel::DayRole), QList<int>());
        QVERIFY(isCursor(december, 15));
        // 21 days after 15 December is 5 January, so the mark leaves one grid and appears in the
        // other.
        calendar.moveCursor(21);
        QVERIFY(!isCursor(december, 15));
        QVERIFY(isCursor(january, 5));
        // Every change above came as row updates; a reset would make a view rebuild all its cells.
        QCOMPARE(resets.size(), 0);
    }

    // Where a clock change skips midnight, that day keeps its place in the grid from the
    // first moment after the skipped hour: on a zone's own clock and on the device's, the
    // month shows every day once, in order, also when the skipped midnight is its first.
    void gridDaysWhereMidnightIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("skipped");
        QTest::newRow("Santiago") << "America/Santiago"_ba << QDate(2026, 9, 6);
        QTest::newRow("Havana") << "America/Havana"_ba << QDate(2027, 3, 14);
        QTest::newRow("Beirut") << "Asia/Beirut"_ba << QDate(2027, 3, 28);
        // Here the missing midnight is the month's own first moment, so the start of the month has
        // to move to 01:00 as well.
        QTest::newRow("Asuncion, on the 1st") << "America/Asuncion"_ba << QDate(2023, 10, 1);
    }
    void gridDaysWhereMidnightIsSkipped()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, skipped);
        const QTimeZone timeZone(zone);
        // The zones come from the system's time zone data; if one is not known there, the test
        // stops here instead of checking nonsense.
        QVERIFY(timeZone.isValid());
        // The fixture: that midnight does not exist there.
        QVERIFY(!QDateTime(skipped, QTime(0, 0), timeZone).isValid());
        const QDate first(skipped.year(), skipped.month(), 1);

        for (int weekStart : {0, 1}) {
            // Starts from noon on the 15th, well away from the clock change, so the function has
            // to find the first moment itself. For Asuncion that is 01:00 on 1 October.
            const QDateTime monthStart =
                calendar::firstDayOfMonth(QDateTime(first.addDays(14), QTime(12, 0), timeZone));
            QVERIFY(monthStart.isValid());
            const QList<QDateTime> days =
                calendar::gridDays(monthStart, weekStartFromLocaleDay(weekStart));
            const QString faults = faultsOfGrid(days, monthStart);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
            for (const QDateTime &day : days) {
                // The clocks jump from 00:00 to 01:00, so the day begins at 01:00; the other days
                // are judged by faultsOfGrid alone.
                if (day.date() == skipped)
                    QCOMPARE(day.time(), QTime(1, 0));
            }
        }

        // The range calendar on a device in that zone: the month's first moment exists, and
        // every day of the month has its cell.
        const DeviceZone device(zone);
        // The same check without a zone argument shows that the device's local time really follows
        // the new setting.
        QVERIFY(!QDateTime(skipped, QTime(0, 0)).isValid());
        // Created after the zone was switched, and destroyed before the old one returns, so the
        // calendar works under one zone throughout.
        DateCalendarModel calendar;
        calendar.setNow(QDateTime(first, QTime(12, 0)));
        const CalendarMonth month = calendar.month(0);
        QCOMPARE(QDate(month.year, month.month, 1), first);
        QVERIFY(month.start.isValid());
        MonthGridModel grid;
        grid.setFirstDayOfWeek(Qt::Monday);
        // The calendar is joined before the month is set, the reverse of the test above, so the
        // model has to cope with either order.
        grid.setCalendar(&calendar);
        grid.setMonth(month.start);
        QList<QDateTime> days;
        for (int row = 0; row < grid.rowCount(); ++row)
            days.append(grid.data(grid.index(row), MonthGridModel::DateRole).toDateTime());
        const QString faults = faultsOfGrid(days, grid.monthStart());
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        for (int day = 1; day <= first.daysInMonth(); ++day) {
            // A negative row means that the day has no cell, and the message then names the day.
            const int row = grid.rowOfDay(day);
            QVERIFY2(row >= 0, qPrintable(QString::number(day)));
            QCOMPARE(grid.data(grid.index(row), MonthGridModel::DayRole).value<CalendarDay>().text,
                     QString::number(day));
        }
    }

    // An invalid date gives an empty list and an empty model, not a grid for some default month.
    void invalidMonthHasNoGrid()
    {
        QVERIFY(calendar::gridDays(QDateTime(), Qt::Monday).isEmpty());
        MonthGridModel model;
        model.setMonth(QDateTime());
        QCOMPARE(model.rowCount(), 0);
    }

    // The start is always the first result, whatever its time. After it come the daily matches
    // that lie before the end; a match exactly on the end is left out.
    void matchingDates_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QTime>("time"); // invalid: the start's own time (dailyDates)
        QTest::addColumn<QList<QDateTime>>("expected");
        // The 13th at 10:30 is the end itself, so the list stops at the 12th.
        QTest::newRow("daily at the start's time")
            << at(2025, 3, 10, 10, 30) << at(2025, 3, 13, 10, 30) << QTime()
            << QList<QDateTime>{at(2025, 3, 10, 10, 30), at(2025, 3, 11, 10, 30),
                                at(2025, 3, 12, 10, 30)};
        // One second past midnight is enough to bring in the 12th, the counterpart of the row
        // above.
        QTest::newRow("end just after a match keeps it")
            << at(2025, 3, 10) << at(2025, 3, 12, 0, 0, 1) << QTime()
            << QList<QDateTime>{at(2025, 3, 10), at(2025, 3, 11), at(2025, 3, 12)};
        // Start and end are equal, so no later match fits, yet the start itself is still returned.
        QTest::newRow("empty interval still gives its start")
            << at(2025, 3, 10, 8) << at(2025, 3, 10, 8) << QTime()
            << QList<QDateTime>{at(2025, 3, 10, 8)};
        QTest::newRow("across the year end")
            << at(2024, 12, 30, 12) << at(2025, 1, 2, 12) << QTime()
            << QList<QDateTime>{at(2024, 12, 30, 12), at(2024, 12, 31, 12), at(2025, 1, 1, 12)};
        // 09:00 is still to come on the first day, so the 10th appears twice, at 08:00 and at
        // 09:00. The match on the 12th would fall after the end at midnight.
        QTest::newRow("other time: same day first when later")
            << at(2025, 3, 10, 8) << at(2025, 3, 12) << QTime(9, 0)
            << QList<QDateTime>{at(2025, 3, 10, 8), at(2025, 3, 10, 9), at(2025, 3, 11, 9)};
        // 09:00 has passed by the 10:00 start, so matching begins on the 11th; 09:00 on the 12th
        // is the end and is left out.
        QTest::newRow("other time: next day when earlier")
            << at(2025, 3, 10, 10) << at(2025, 3, 12, 9) << QTime(9, 0)
            << QList<QDateTime>{at(2025, 3, 10, 10), at(2025, 3, 11, 9)};
        QTest::newRow("leap February")
            << at(2024, 2, 28) << at(2024, 3, 2) << QTime()
            << QList<QDateTime>{at(2024, 2, 28), at(2024, 2, 29), at(2024, 3, 1)};
    }
    void matchingDates()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QTime, time);
        QFETCH(QList<QDateTime>, expected);
        const DateInterval interval{start, end};
        // One table serves both functions: a row with an invalid time goes to dailyDates, which
        // repeats the start's own time.
        QCOMPARE(time.isValid() ? calendar::matchingDates(interval, time)
                                : calendar::dailyDates(interval),
                 expected);
    }

    // The view's bottom is reached at content height less view height, here 2000 - 844 = 1156. An
    // offset of 0 or less is the top.
    void scrollReport_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("contentHeight");
        QTest::addColumn<double>("viewHeight");
        QTest::addColumn<QDateTime>("firstMonth"); // invalid: no months
        QTest::addColumn<QStringList>("expected");
        // Built in UTC, so the expected text is the same in whatever zone the test runs.
        const QDateTime jan15 = QDateTime(QDate(2025, 1, 15), QTime(10, 30), Qt::UTC);
        const QString bottom = u"User has reached the bottom of the ScrollView. "_s;
        QTest::newRow("exactly at the top")
            << 0.0 << 2000.0 << 844.0 << jan15
            << QStringList{u"offset: 0.0"_s, u"height: 2000.0"_s,
                           u"User has reached the top of the ScrollView."_s};
        QTest::newRow("pulled below the top")
            << -12.5 << 2000.0 << 844.0 << jan15
            << QStringList{u"offset: -12.5"_s, u"height: 2000.0"_s,
                           u"User has reached the top of the ScrollView."_s};
        QTest::newRow("in between")
            << 100.25 << 2000.0 << 844.0 << jan15
            << QStringList{u"offset: 100.25"_s, u"height: 2000.0"_s, u"not reached."_s};
        // Half a unit before 1156 is still in between, while the next row, at exactly 1156, is the
        // bottom.
        QTest::newRow("just short of the bottom")
            << 1155.5 << 2000.0 << 844.0 << jan15
            << QStringList{u"offset: 1155.5"_s, u"height: 2000.0"_s, u"not reached."_s};
        // The bottom names the month after the first listed one, at the entry's own time.
        QTest::newRow("exactly at the bottom")
            << 1156.0 << 2000.0 << 844.0 << jan15
            << QStringList{u"offset: 1156.0"_s, u"height: 2000.0"_s,
                           bottom + u"2025-02-15 10:30:00 +0000"_s};
        // February 2025 has no 31st, so the month after 31 January ends up on the 28th.
        QTest::newRow("month after 31 January is clamped")
            << 1200.0 << 2000.0 << 844.0 << QDateTime(QDate(2025, 1, 31), QTime(0, 0), Qt::UTC)
            << QStringList{u"offset: 1200.0"_s, u"height: 2000.0"_s,
                           bottom + u"2025-02-28 00:00:00 +0000"_s};
        QTest::newRow("bottom across the year end")
            << 1200.0 << 2000.0 << 844.0 << QDateTime(QDate(2025, 12, 1), QTime(0, 0), Qt::UTC)
            << QStringList{u"offset: 1200.0"_s, u"height: 2000.0"_s,
                           bottom + u"2026-01-01 00:00:00 +0000"_s};
        // 300 - 844 is negative, so an offset as small as 0.5 already lies past the bottom.
        QTest::newRow("short content: any positive offset is the bottom")
            << 0.5 << 300.0 << 844.0 << jan15
            << QStringList{u"offset: 0.5"_s, u"height: 300.0"_s,
                           bottom + u"2025-02-15 10:30:00 +0000"_s};
        // The offset is at the bottom, but with no month to take a date from the edge line is
        // dropped entirely.
        QTest::newRow("no months: bottom writes two lines")
            << 5.0 << 0.0 << 844.0 << QDateTime()
            << QStringList{u"offset: 5.0"_s, u"height: 0.0"_s};
        // A month on is 15 February 01:00 at +02:00, which is 23:00 UTC on the 14th, so the
        // printed day differs from the entry's.
        QTest::newRow("instants print in UTC")
            << 1200.0 << 2000.0 << 844.0
            << QDateTime(QDate(2025, 1, 15), QTime(1, 0), QTimeZone(2 * 3600))
            << QStringList{u"offset: 1200.0"_s, u"height: 2000.0"_s,
                           bottom + u"2025-02-14 23:00:00 +0000"_s};
    }
    void scrollReport()
    {
        QFETCH(double, offset);
        QFETCH(double, contentHeight);
        QFETCH(double, viewHeight);
        QFETCH(QDateTime, firstMonth);
        QFETCH(QStringList, expected);
        // Console lines keep ASCII digits whatever the device's language.
        const QLocale previous;
        // This locale writes numbers with Arabic-Indic digits, so any formatting that went through
        // the default locale would show in the lines.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QStringList lines =
            calendar::scrollReport(offset, contentHeight, viewHeight,
                                   firstMonth.isValid() ? std::optional(firstMonth) : std::nullopt);
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the Arabic locale to the tests that follow.
        QLocale::setDefault(previous);
        QCOMPARE(lines, expected);
    }

    // Whole values get ".0", fractions keep the shortest digits that read back as the same double,
    // and values in exponent form are left without a point.
    void consoleNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        // The sign of a negative zero is kept. Comparing text shows this, whereas comparing the
        // numbers would not, since -0.0 equals 0.0.
        QTest::newRow("negative zero") << -0.0 << u"-0.0"_s;
        QTest::newRow("whole") << 1234.0 << u"1234.0"_s;
        QTest::newRow("fraction") << 20.333333333333332 << u"20.333333333333332"_s;
        // The sum of 0.1 and 0.2 is not the double nearest to 0.3, so it must not be shortened to
        // "0.3".
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        // Has an exponent and no point, and must not become "1e-05.0".
        QTest::newRow("tiny") << 0.00001 << u"1e-05"_s;
        QTest::newRow("huge") << 1e16 << u"1e+16"_s;
    }
    void consoleNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(calendar::consoleNumber(value), expected);
    }
};

// A main without a GUI application is enough, as only models and plain functions are used and
// nothing is drawn.
QTEST_GUILESS_MAIN(TestMonthList)
#include "tst_monthlist.moc"
