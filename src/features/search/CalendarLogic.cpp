/*
 * Computes the dates behind a range-picking calendar: which months to lay out, where each day
 * falls in its week, how a tap changes the selection and how the band over a chosen range is
 * rounded. The functions keep no state between calls; applyTap alone changes something, the
 * selection handed to it. Columns everywhere come from columnOf, so one first day of the week must
 * be used for both grid and band.
 */
#include "CalendarLogic.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::calendar {

int columnOf(QDate date, Qt::DayOfWeek firstDayOfWeek)
{
    // Adding 7 keeps the remainder from going negative. With Sunday (7) first, Monday (1) gives (1
    // - 7 + 7) % 7 = 1; with Monday first, Sunday gives 13 % 7 = 6.
    return (date.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
}

EdgeFlags calendarEdgeFlags(QDate date)
{
    EdgeFlags flags;
    if (!date.isValid())
        return flags;
    flags.isMonday = date.dayOfWeek() == Qt::Monday;
    flags.isSunday = date.dayOfWeek() == Qt::Sunday;
    flags.isFirstDayOfMonth = date.day() == 1;
    flags.isLastDayOfMonth = date.day() == date.daysInMonth();
    return flags;
}

QString yearMonthKey(QDate date)
{
    // The month is not padded, so keys serve for equality and would not sort by date as text.
    return QString::number(date.year()) + u'-' + QString::number(date.month());
}

VisibleRange visibleRange(const QDateTime &now)
{
    VisibleRange range;
    range.start = now;
    range.end = now.addYears(1);
    const QDate first = now.date();
    const QDate last = range.end.date();
    range.firstMonth = QDate(first.year(), first.month(), 1);
    // Both end months count: March to the next March is 12 + 0 + 1 = 13.
    range.monthCount = (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
    return range;
}

MonthLayout monthLayout(QDate anyDayOfMonth, Qt::DayOfWeek firstDayOfWeek)
{
    MonthLayout layout;
    if (!anyDayOfMonth.isValid())
        return layout;
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    layout.year = first.year();
    layout.month = first.month();
    layout.leadingBlanks = columnOf(first, firstDayOfWeek);
    layout.dayCount = first.daysInMonth();
    // Rounds up to whole weeks: 5 blanks and 31 days give 42 / 7 = 6 rows.
    layout.weekCount = (layout.leadingBlanks + layout.dayCount + 6) / 7;
    return layout;
}

DayLook DayState::look() const
{
    // The order decides: a start that is already past still looks like an endpoint.
    if (isStart || isEnd)
        return DayLook::Endpoint;
    if (isInside)
        return DayLook::Inside;
    if (isPast)
        return DayLook::Past;
    return DayLook::Normal;
}

DayState dayState(QDate day, QDate today, std::optional<QDate> start, std::optional<QDate> end)
{
    DayState state;
    state.isPast = day < today;
    state.isStart = start && *start == day;
    state.isEnd = end && *end == day;
    // Half-open: the start day counts as inside, the end day does not, and a one-day range has no
    // inside.
    state.isInside = start && end && *start <= day && day < *end;
    return state;
}

bool applyTap(Selection &selection, QDate day, QDate today)
{
    if (!day.isValid() || day < today)
        return false;
    // The day as the calendar forms it: its first moment, in local time.
    const QDateTime date = day.startOfDay();
    // A complete range is never adjusted: with 10 to 14 chosen, a tap on 12 starts over from 12
    // with no end.
    if (!selection.start || (selection.start && selection.end)) {
        selection.start = date;
        selection.end.reset();
    } else if (day < selection.start->date()) {
        selection.start = date;
    } else {
        // The start day itself lands here too, so tapping it twice makes a one-day range.
        selection.end = date;
    }
    selection.selected = date;
    return true;
}

QList<BandSegment> bandSegments(QDate start, QDate end, Qt::DayOfWeek firstDayOfWeek)
{
    QList<BandSegment> segments;
    if (!start.isValid() || !end.isValid() || end < start)
        return segments;

    int minColumn = 6;
    int maxColumn = 0;
    // The first and last range day of each month the range touches.
    QHash<QString, std::pair<QDate, QDate>> monthEnds;
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        const int column = columnOf(d, firstDayOfWeek);
        minColumn = std::min(minColumn, column);
        maxColumn = std::max(maxColumn, column);
        auto &ends = monthEnds[yearMonthKey(d)];
        // A new entry holds invalid dates, which marks the month's first visit; the last day is
        // simply overwritten as the walk goes forward.
        if (!ends.first.isValid())
            ends.first = d;
        ends.second = d;
        segments.append({d, column, 0, BandRadius::None});
    }

    for (qsizetype i = 0; i < segments.size(); ++i) {
        BandSegment &s = segments[i];
        const auto &ends = monthEnds.value(yearMonthKey(s.date));
        const bool isFirstOfMonth = s.date == ends.first;
        const bool isLastOfMonth = s.date == ends.second;
        if (i == 0) {
            // A start on a Sunday or on its month's last day is round all round; which
            // weekday closes a row on screen does not change that.
            const EdgeFlags flags = calendarEdgeFlags(start);
            s.radius = BandRadius::Cap;
            s.corners =
                flags.isSunday || flags.isLastDayOfMonth ? AllCorners : TopLeft | BottomLeft;
        } else if (i == segments.size() - 1) {
            // Likewise an end on a Monday or on its month's first day.
            const EdgeFlags flags = calendarEdgeFlags(end);
            s.radius = BandRadius::Cap;
            s.corners =
                flags.isMonday || flags.isFirstDayOfMonth ? AllCorners : TopRight | BottomRight;
        } else if (s.column == minColumn || isFirstOfMonth) {
            s.radius = BandRadius::Row;
            s.corners = TopLeft | BottomLeft;
        } else if (s.column == maxColumn || isLastOfMonth) {
            s.radius = BandRadius::Row;
            s.corners = TopRight | BottomRight;
        }
    }
    return segments;
}

} // namespace tarvo::calendar
