#include "MonthListLogic.h"

#include "CalendarLogic.h"

#include <QTimeZone>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::calendar {

namespace {

// `day` at `time` on the clock that `like` is read on. Only a fixed offset is passed on: Qt
// warns of any offset given with local time, which in every zone away from UTC is non-zero.
QDateTime onClockOf(QDate day, QTime time, const QDateTime &like)
{
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime(day, time, like.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime(day, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    default:
        return QDateTime(day, time, like.timeSpec());
    }
}

// `day` at `time` on the clock of `like`; where a clock change skips that time, the first
// moment after the skipped stretch on the same day (midnight skipped gives 01:00). Invalid
// only for a day that the clock skips whole.
QDateTime existingOnClockOf(QDate day, QTime time, const QDateTime &like)
{
    const QDateTime exact = onClockOf(day, time, like);
    if (exact.isValid())
        return exact;
    // Clock changes fall on whole minutes; the skipped stretch is a few hours at most.
    const int from = time.msecsSinceStartOfDay() / 60000 + 1;
    for (int minute = from; minute < 24 * 60; ++minute) {
        const QDateTime later =
            onClockOf(day, QTime::fromMSecsSinceStartOfDay(minute * 60000), like);
        if (later.isValid())
            return later;
    }
    return {};
}

QDateTime readOnClockOf(const QDateTime &date, const QDateTime &like)
{
    if (like.timeSpec() == Qt::TimeZone)
        return date.toTimeZone(like.timeZone());
    if (like.timeSpec() == Qt::OffsetFromUTC)
        return date.toOffsetFromUtc(like.offsetFromUtc());
    return date.toTimeSpec(like.timeSpec());
}

} // namespace

QDateTime startOfDayOnClockOf(QDate day, const QDateTime &like)
{
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return day.startOfDay(like.timeZone());
    case Qt::OffsetFromUTC:
        return day.startOfDay(Qt::OffsetFromUTC, like.offsetFromUtc());
    default:
        return day.startOfDay(like.timeSpec());
    }
}

Qt::DayOfWeek weekStartFromLocaleDay(int day)
{
    if (day == 0)
        return Qt::Sunday;
    if (day < Qt::Monday || day > Qt::Sunday)
        return Qt::Monday;
    return Qt::DayOfWeek(day);
}

QDateTime firstDayOfMonth(const QDateTime &date)
{
    if (!date.isValid())
        return date;
    const QDate day = date.date();
    const QDateTime first = startOfDayOnClockOf(QDate(day.year(), day.month(), 1), date);
    return first.isValid() ? first : date;
}

QList<QDateTime> gridDays(const QDateTime &monthStart, Qt::DayOfWeek firstDayOfWeek)
{
    const MonthLayout layout = monthLayout(monthStart.date(), firstDayOfWeek);
    if (!monthStart.isValid() || layout.weekCount == 0)
        return {};
    const QDate firstGridDay = QDate(layout.year, layout.month, 1).addDays(-layout.leadingBlanks);
    const DateInterval weeks{
        startOfDayOnClockOf(firstGridDay, monthStart),
        startOfDayOnClockOf(firstGridDay.addDays(7 * layout.weekCount), monthStart)};
    if (!weeks.start.isValid() || !weeks.end.isValid())
        return {};
    return dailyDates(weeks);
}

QList<QDateTime> dailyDates(const DateInterval &interval)
{
    return matchingDates(interval, interval.start.time());
}

QList<QDateTime> matchingDates(const DateInterval &interval, QTime timeOfDay)
{
    QList<QDateTime> dates{interval.start};
    if (!interval.start.isValid() || !interval.end.isValid() || !timeOfDay.isValid())
        return dates;
    const QDate lastDay = readOnClockOf(interval.end, interval.start).date();
    for (QDate day = interval.start.date(); day <= lastDay; day = day.addDays(1)) {
        // A day whose time is skipped by a clock change still has its date, a little later.
        const QDateTime candidate = existingOnClockOf(day, timeOfDay, interval.start);
        if (!candidate.isValid())
            continue;
        if (candidate <= interval.start)
            continue;
        if (candidate >= interval.end)
            break;
        dates.append(candidate);
    }
    return dates;
}

bool isSameMonth(const QDateTime &date, const QDateTime &monthStart)
{
    if (!date.isValid() || !monthStart.isValid())
        return false;
    const QDate a = readOnClockOf(date, monthStart).date();
    const QDate b = monthStart.date();
    return a.year() == b.year() && a.month() == b.month();
}

std::optional<QDateTime> monthAfter(const QDateTime &date)
{
    const QDateTime next = date.addMonths(1);
    if (!next.isValid())
        return std::nullopt;
    return next;
}

ScrollEdge scrollEdge(double offset, double contentHeight, double viewHeight)
{
    if (offset <= 0)
        return ScrollEdge::Top;
    if (offset >= contentHeight - viewHeight)
        return ScrollEdge::Bottom;
    return ScrollEdge::Neither;
}

QStringList scrollReport(double offset, double contentHeight, double viewHeight,
                         std::optional<QDateTime> firstMonth)
{
    QStringList lines{u"offset: "_s + consoleNumber(offset),
                      u"height: "_s + consoleNumber(contentHeight)};
    switch (scrollEdge(offset, contentHeight, viewHeight)) {
    case ScrollEdge::Top:
        lines.append(u"User has reached the top of the ScrollView."_s);
        break;
    case ScrollEdge::Bottom:
        if (firstMonth) {
            if (const auto next = monthAfter(*firstMonth))
                lines.append(u"User has reached the bottom of the ScrollView. "_s
                             + consoleDate(*next));
        }
        break;
    case ScrollEdge::Neither:
        lines.append(u"not reached."_s);
        break;
    }
    return lines;
}

QString consoleNumber(double value)
{
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Plain decimals for everyday magnitudes, exponent form for the very small and very large.
    const bool plain =
        !std::isfinite(value) || magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const auto result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (plain && std::isfinite(value) && !text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString consoleDate(const QDateTime &date)
{
    // QDateTime::toString with a format spells digits and names the C locale's way.
    return date.toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u" +0000"_s;
}

} // namespace tarvo::calendar
