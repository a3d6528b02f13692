#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Date arithmetic of the date-range calendar. Everything here works on the Gregorian calendar
// (QDate's own), whatever the device's locale, so that the days shown, the days stored and the
// days sent agree.
namespace tarvo::calendar {

// The first and last column of a week row, for the week that starts on `firstDayOfWeek`.
int columnOf(QDate date, Qt::DayOfWeek firstDayOfWeek);

struct EdgeFlags
{
    bool isMonday = false;
    bool isSunday = false;
    bool isFirstDayOfMonth = false;
    bool isLastDayOfMonth = false;
};
EdgeFlags calendarEdgeFlags(QDate date);

// "2027-1" for January 2027: year and month without leading zeros.
QString yearMonthKey(QDate date);

// The months offered: from the month of `now` through the month one year later.
struct VisibleRange
{
    QDateTime start;
    QDateTime end;
    QDate firstMonth; // day 1 of the first month
    int monthCount = 0;
};
VisibleRange visibleRange(const QDateTime &now);

// The layout of one month as a grid of whole week rows; days outside the month stay blank.
struct MonthLayout
{
    int year = 0;
    int month = 0;
    int leadingBlanks = 0; // empty cells before day 1
    int dayCount = 0;
    int weekCount = 0;
};
MonthLayout monthLayout(QDate anyDayOfMonth, Qt::DayOfWeek firstDayOfWeek);

// How a day cell looks, the first that applies.
enum class DayLook {
    Endpoint, // start or end of the range: tinted disc, white number
    Inside,   // strictly inside the range: black number over the band
    Past,     // before today: faint grey number
    Normal,   // tinted number
};

struct DayState
{
    bool isPast = false;
    bool isStart = false;
    bool isEnd = false;
    bool isInside = false;
    DayLook look() const;
};
DayState dayState(QDate day, QDate today, std::optional<QDate> start, std::optional<QDate> end);

// The selection that the calendar edits; the panel owns it.
struct Selection
{
    QDateTime selected;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};

// A tap on `day`. A day before `today` changes nothing and returns false. The first tap, and
// any tap after a complete range, starts a new range; a tap before the start moves the start;
// any other tap ends the range (the start day itself gives a one-day range).
bool applyTap(Selection &selection, QDate day, QDate today);

// Corners as RoundedCorner takes them (components/Corners.h).
enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

enum class BandRadius {
    None,
    Cap, // the range's ends: fully round
    Row, // week-row and month ends
};

// The band piece behind one day of a range.
struct BandSegment
{
    QDate date;
    int column = 0;
    int corners = 0;
    BandRadius radius = BandRadius::None;
};

// The pieces behind the days start..end (inclusive), in date order. Ends of week rows follow
// the week that starts on `firstDayOfWeek`; each month is its own grid, so the last day of a
// month and the first of the next close and open the band too. The range's own ends are round
// all round on a Sunday start or a Monday end (and at a month's end or start), whichever day
// the week starts on.
QList<BandSegment> bandSegments(QDate start, QDate end, Qt::DayOfWeek firstDayOfWeek);

} // namespace tarvo::calendar
