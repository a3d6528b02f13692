#pragma once

#include "DateCalendarModel.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The days of one month of the month-list calendar as whole weeks: each row a date (the first
// moment of its day) and whether it belongs to the month, so that the view can pick the
// delegate that draws it. `limit` cuts the list short, for a header row of one week.
// Given the date-range calendar's state (`calendar`), each day of the month also carries its
// look and whether the keyboard is on it; when the selection or the cursor changes, the rows
// whose day looks different report it through dataChanged().
class MonthGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // Any instant of the month to lay out.
    Q_PROPERTY(QDateTime month READ month WRITE setMonth NOTIFY monthChanged)
    // The week's first day, Sunday as 0 or 7 (as QML's Locale gives it) or Monday to Saturday.
    Q_PROPERTY(
        int firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek NOTIFY firstDayOfWeekChanged)
    // At most this many rows; negative for all of them.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(QDateTime monthStart READ monthStart NOTIFY layoutChanged)
    // The number of grid days before `limit` applies.
    Q_PROPERTY(int gridDayCount READ gridDayCount NOTIFY layoutChanged)
    Q_PROPERTY(int count READ count NOTIFY layoutChanged)
    Q_PROPERTY(
        tarvo::DateCalendarModel *calendar READ calendar WRITE setCalendar NOTIFY calendarChanged)

public:
    enum Role { DateRole = Qt::UserRole + 1, InMonthRole, DayRole, DayOfMonthRole, IsCursorRole };

    explicit MonthGridModel(QObject *parent = nullptr);

    QDateTime month() const { return m_month; }
    void setMonth(const QDateTime &month);
    int firstDayOfWeek() const { return m_firstDayOfWeek; }
    void setFirstDayOfWeek(int day);
    int limit() const { return m_limit; }
    void setLimit(int limit);

    QDateTime monthStart() const { return m_monthStart; }
    int gridDayCount() const { return int(m_days.size()); }
    int count() const { return rowCount(); }
    DateCalendarModel *calendar() const { return m_calendar; }
    void setCalendar(DateCalendarModel *calendar);

    // The row of the month's day `dayOfMonth`, or -1.
    Q_INVOKABLE int rowOfDay(int dayOfMonth) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void monthChanged();
    void firstDayOfWeekChanged();
    void limitChanged();
    void layoutChanged();
    void calendarChanged();

private:
    void rebuild();
    // The looks and the cursor row afresh; with `report`, dataChanged() for the rows that moved.
    void refreshDays(bool report);
    int cursorRow() const;

    QDateTime m_month;
    int m_firstDayOfWeek;
    int m_limit = -1;
    QDateTime m_monthStart;
    QList<QDateTime> m_days;
    QPointer<DateCalendarModel> m_calendar;
    QList<CalendarDay> m_looks;
    int m_cursorRow = -1;
};

} // namespace tarvo
