#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// Date arithmetic and scroll-edge rules of the month-list calendar. Gregorian (QDate's own)
// whatever the device's locale; instants keep the time zone of the date they come from, so a
// month is cut where its caller's clock says it begins.
namespace tarvo::calendar {

// A half-open span of time: from `start` up to, not including, `end`.
struct DateInterval
{
    QDateTime start;
    QDateTime end;
};

// The first moment of `day` on the clock that `like` is read on (its zone, offset or local
// time); invalid for a day that clock skips whole.
QDateTime startOfDayOnClockOf(QDate day, const QDateTime &like);

// Locale week starts count Sunday as 0 (QML Locale) or 7 (Qt::DayOfWeek); both mean Sunday.
// Anything outside 0..7 falls back to Monday.
Qt::DayOfWeek weekStartFromLocaleDay(int day);

// The first moment of `date`'s month; `date` itself when that moment cannot be formed.
QDateTime firstDayOfMonth(const QDateTime &date);

// One date per day of the whole weeks (starting on `firstDayOfWeek`) that cover the month of
// `monthStart`, each at the first moment of its day: 28, 35 or 42 dates, empty for an invalid
// date.
QList<QDateTime> gridDays(const QDateTime &monthStart, Qt::DayOfWeek firstDayOfWeek);

// One date per day from the interval's start to before its end, at the start's time of day.
QList<QDateTime> dailyDates(const DateInterval &interval);

// The interval's start, then every later instant whose time of day is `timeOfDay` and that
// lies before the interval's end. A time that a clock change skips moves on to the next time
// that exists.
QList<QDateTime> matchingDates(const DateInterval &interval, QTime timeOfDay);

// Whether `date` lies in the month of `monthStart`, read on `monthStart`'s clock.
bool isSameMonth(const QDateTime &date, const QDateTime &monthStart);

// `date` moved on by one month, the day clamped to the shorter month (31 January gives the
// last day of February); none for an invalid date.
std::optional<QDateTime> monthAfter(const QDateTime &date);

enum class ScrollEdge { Top, Bottom, Neither };

// Where a list scrolled by `offset` (0 at the top, negative when pulled below it) stands, for
// content `contentHeight` high in a view `viewHeight` high. Content shorter than the view is
// at its bottom for every positive offset.
ScrollEdge scrollEdge(double offset, double contentHeight, double viewHeight);

// The console lines written for one offset change: the offset, the content height, then the
// edge line. The bottom line names the month after the first listed month; without one (no
// months, or a month that cannot be advanced) the bottom case writes no third line.
QStringList scrollReport(double offset, double contentHeight, double viewHeight,
                         std::optional<QDateTime> firstMonth);

// Numbers and instants as the console lines spell them: "0.0", "1234.5", "-12.25";
// "2025-02-15 09:30:00 +0000" (UTC). ASCII digits in any locale.
QString consoleNumber(double value);
QString consoleDate(const QDateTime &date);

} // namespace tarvo::calendar
