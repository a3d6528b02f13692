/*
 * Serves the day cells of one month as a flat list: each cell's date, its look and whether the
 * keyboard cursor is on it. A new month or week start goes through rebuild(), which lays out the
 * dates and resets the model. The attached calendar's signals go through refreshDays(), which
 * recomputes the looks and reports only rows that differ. Without a calendar the dates remain,
 * with default looks and no cursor.
 */
#include "MonthGridModel.h"

#include "MonthListLogic.h"

#include <QLocale>

#include <utility>

namespace tarvo {

MonthGridModel::MonthGridModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_firstDayOfWeek(QLocale().firstDayOfWeek())
{
}

void MonthGridModel::setMonth(const QDateTime &month)
{
    // QDateTime equality compares instants, and one instant can fall on different dates in UTC and
    // in local time, so the time spec is compared too.
    if (month == m_month && month.timeSpec() == m_month.timeSpec())
        return;
    m_month = month;
    rebuild();
    Q_EMIT monthChanged();
}

// The calendar rounds its band pieces by its own week start, so the two must match for the round
// corners to fall at the row ends.
void MonthGridModel::setFirstDayOfWeek(int day)
{
    if (day == m_firstDayOfWeek)
        return;
    m_firstDayOfWeek = day;
    rebuild();
    Q_EMIT firstDayOfWeekChanged();
}

void MonthGridModel::setLimit(int limit)
{
    if (limit == m_limit)
        return;
    beginResetModel();
    m_limit = limit;
    endResetModel();
    Q_EMIT limitChanged();
    Q_EMIT layoutChanged();
}

int MonthGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int all = int(m_days.size());
    return m_limit < 0 ? all : std::min(all, m_limit);
}

QVariant MonthGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QDateTime &date = m_days.at(index.row());
    switch (role) {
    case DateRole:
        return date;
    case InMonthRole:
        return calendar::isSameMonth(date, m_monthStart);
    case DayRole:
        return QVariant::fromValue(index.row() < m_looks.size() ? m_looks.at(index.row())
                                                                : CalendarDay());
    case DayOfMonthRole:
        return date.date().day();
    case IsCursorRole:
        return index.row() == m_cursorRow;
    default:
        return {};
    }
}

QHash<int, QByteArray> MonthGridModel::roleNames() const
{
    return {{DateRole, "date"},
            {InMonthRole, "inMonth"},
            {DayRole, "day"},
            {DayOfMonthRole, "dayOfMonth"},
            {IsCursorRole, "isCursor"}};
}

void MonthGridModel::setCalendar(DateCalendarModel *calendar)
{
    if (calendar == m_calendar)
        return;
    // Otherwise the old calendar's signals would keep refreshing a grid that no longer reads from
    // it.
    if (m_calendar)
        disconnect(m_calendar, nullptr, this, nullptr);
    beginResetModel();
    m_calendar = calendar;
    refreshDays(false);
    endResetModel();
    if (m_calendar) {
        connect(m_calendar, &DateCalendarModel::revisionChanged, this,
                [this] { refreshDays(true); });
        connect(m_calendar, &DateCalendarModel::cursorChanged, this, [this] { refreshDays(true); });
    }
    Q_EMIT calendarChanged();
}

int MonthGridModel::rowOfDay(int dayOfMonth) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QDate date = m_days.at(row).date();
        // The day number alone could match a neighbouring month's cell, such as a 30th shown
        // before day 1.
        if (date.day() == dayOfMonth && calendar::isSameMonth(m_days.at(row), m_monthStart))
            return row;
    }
    return -1;
}

int MonthGridModel::cursorRow() const
{
    if (!m_calendar)
        return -1;
    const QDate cursor = m_calendar->cursorDay();
    // rowOfDay() knows only day numbers, so a cursor on 5 March would otherwise mark 5 April in
    // April's grid.
    if (cursor.year() != m_monthStart.date().year()
        || cursor.month() != m_monthStart.date().month())
        return -1;
    return rowOfDay(cursor.day());
}

void MonthGridModel::refreshDays(bool report)
{
    QList<CalendarDay> looks;
    looks.reserve(m_days.size());
    for (const QDateTime &moment : std::as_const(m_days)) {
        const QDate date = moment.date();
        looks.append(m_calendar && calendar::isSameMonth(moment, m_monthStart)
                         ? m_calendar->day(date.year(), date.month(), date.day())
                         : CalendarDay());
    }
    // The old row and looks are kept for the comparison below; the members are already new when a
    // view reads them back.
    const int oldCursor = std::exchange(m_cursorRow, cursorRow());
    const QList<CalendarDay> old = std::exchange(m_looks, looks);
    if (!report)
        return;
    const QList<int> lookRoles{DayRole};
    for (int row = 0; row < rowCount(); ++row) {
        if (row < old.size() && old.at(row) == m_looks.at(row))
            continue;
        Q_EMIT dataChanged(index(row), index(row), lookRoles);
    }
    if (oldCursor != m_cursorRow) {
        const QList<int> cursorRoles{IsCursorRole};
        // Both the row left and the row entered change; -1 stands for a cursor outside this grid
        // and is skipped.
        for (int row : {oldCursor, m_cursorRow}) {
            if (row >= 0 && row < rowCount())
                Q_EMIT dataChanged(index(row), index(row), cursorRoles);
        }
    }
}

void MonthGridModel::rebuild()
{
    beginResetModel();
    m_monthStart = calendar::firstDayOfMonth(m_month);
    m_days = calendar::gridDays(m_monthStart, calendar::weekStartFromLocaleDay(m_firstDayOfWeek));
    // Needs the new m_monthStart and m_days, and reports nothing itself because the reset makes
    // views read every row again.
    refreshDays(false);
    endResetModel();
    Q_EMIT layoutChanged();
}

} // namespace tarvo
