#pragma once

#include "CalendarLogic.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// One month of the calendar, as its grid needs it.
struct CalendarMonth
{
    Q_GADGET
    QML_VALUE_TYPE(calendarMonth)
    Q_PROPERTY(int year MEMBER year)
    Q_PROPERTY(int month MEMBER month)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int leadingBlanks MEMBER leadingBlanks)
    Q_PROPERTY(int dayCount MEMBER dayCount)
    Q_PROPERTY(int weekCount MEMBER weekCount)
    // The first moment of the month, for a MonthGridModel to lay it out.
    Q_PROPERTY(QDateTime start MEMBER start)

public:
    int year = 0;
    int month = 0;
    QDateTime start;
    QString title;
    int leadingBlanks = 0;
    int dayCount = 0;
    int weekCount = 0;
};

// One day cell: its number, its look and the band piece behind it.
struct CalendarDay
{
    Q_GADGET
    QML_VALUE_TYPE(calendarDay)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool isSelected MEMBER isSelected)
    Q_PROPERTY(bool isPast MEMBER isPast)
    Q_PROPERTY(int look MEMBER look)
    Q_PROPERTY(bool inBand MEMBER inBand)
    Q_PROPERTY(int bandCorners MEMBER bandCorners)
    Q_PROPERTY(int bandRadius MEMBER bandRadius)
    // The corner radius of a band piece that closes a week row or a month (caps are round).
    Q_PROPERTY(int bandCornerRadius MEMBER bandCornerRadius)

public:
    QString text;
    bool isSelected = false;
    bool isPast = false;
    int look = int(calendar::DayLook::Normal);
    bool inBand = false;
    int bandCorners = 0;
    int bandRadius = int(calendar::BandRadius::None);
    int bandCornerRadius = 0;

    friend bool operator==(const CalendarDay &, const CalendarDay &) = default;
};

class DateCalendarModel;

// The months the calendar offers, one row each under the role "month". The list follows the
// calendar's clock: when a new day starts a new month, the month gone leaves the top and the
// new one joins the end, so a list on screen never shows stale months.
class CalendarMonthList : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { MonthRole = Qt::UserRole + 1 };

    explicit CalendarMonthList(DateCalendarModel *calendar);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class DateCalendarModel;
    // Brings the rows in line with the calendar's months, `firstMonth` being the first month
    // the rows showed until now.
    void follow(QDate firstMonth);

    DateCalendarModel *m_calendar;
    // The rows shown: the calendar's month count once each change has been reported.
    int m_rows = 0;
};

// The date-range calendar's state: the months offered from today to a year ahead, the
// selection (pick-up day, drop-off day, last day tapped) and the look of every day. The
// selection outlives the sheet that shows it, so its owner keeps one of these.
class DateCalendarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectionChanged)
    Q_PROPERTY(QDateTime selectedStartDate READ selectedStartDate WRITE setSelectedStartDate NOTIFY
                   selectionChanged)
    Q_PROPERTY(QDateTime selectedEndDate READ selectedEndDate WRITE setSelectedEndDate NOTIFY
                   selectionChanged)
    Q_PROPERTY(bool hasStart READ hasStart NOTIFY selectionChanged)
    Q_PROPERTY(bool hasEnd READ hasEnd NOTIFY selectionChanged)
    Q_PROPERTY(int firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek NOTIFY layoutChanged)
    Q_PROPERTY(int monthCount READ monthCount NOTIFY layoutChanged)
    // The months offered, as a list model that follows the clock.
    Q_PROPERTY(tarvo::CalendarMonthList *months READ months CONSTANT)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY layoutChanged)
    // Bumped on every change that alters a day's look.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The day the keyboard is on, from today to the last day shown: the arrows move it, Space
    // and Return tap it. Its month's place in the list and its day of the month.
    Q_PROPERTY(int cursorMonthIndex READ cursorMonthIndex NOTIFY cursorChanged)
    Q_PROPERTY(int cursorDayOfMonth READ cursorDayOfMonth NOTIFY cursorChanged)

public:
    enum Look {
        Endpoint = int(calendar::DayLook::Endpoint),
        Inside = int(calendar::DayLook::Inside),
        Past = int(calendar::DayLook::Past),
        Normal = int(calendar::DayLook::Normal)
    };
    Q_ENUM(Look)
    enum Radius {
        NoRadius = int(calendar::BandRadius::None),
        CapRadius = int(calendar::BandRadius::Cap),
        RowRadius = int(calendar::BandRadius::Row)
    };
    Q_ENUM(Radius)

    explicit DateCalendarModel(QObject *parent = nullptr);

    QDateTime selectedDate() const { return m_selection.selected; }
    void setSelectedDate(const QDateTime &date);
    QDateTime selectedStartDate() const { return m_selection.start.value_or(QDateTime()); }
    void setSelectedStartDate(const QDateTime &date);
    QDateTime selectedEndDate() const { return m_selection.end.value_or(QDateTime()); }
    void setSelectedEndDate(const QDateTime &date);
    bool hasStart() const { return m_selection.start.has_value(); }
    bool hasEnd() const { return m_selection.end.has_value(); }
    const calendar::Selection &selection() const { return m_selection; }

    int firstDayOfWeek() const { return int(m_firstDayOfWeek); }
    void setFirstDayOfWeek(int day);

    // The clock the calendar reads; tests set it. Re-reading it refreshes the visible year, and
    // it is re-read by itself at the start of each day.
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    Q_INVOKABLE void refreshNow();
    CalendarMonthList *months() const { return m_months; }

    int monthCount() const { return m_range.monthCount; }
    QDateTime visibleStart() const { return m_range.start; }
    QDateTime visibleEnd() const { return m_range.end; }
    QStringList weekdayNames() const;
    int revision() const { return m_revision; }
    static constexpr int rowBandRadius() { return 12; }

    Q_INVOKABLE tarvo::CalendarMonth month(int index) const;
    Q_INVOKABLE tarvo::CalendarDay day(int year, int month, int day) const;
    // Returns whether the tap was taken (a day before today is not).
    Q_INVOKABLE bool tap(int year, int month, int day);

    QDate cursorDay() const { return m_cursor; }
    // Puts the cursor on `day`, kept between today and the last day shown.
    void setCursorDay(QDate day);
    int cursorMonthIndex() const;
    int cursorDayOfMonth() const { return m_cursor.day(); }
    // The cursor goes to the pick-up day, or to today when that has passed or is not chosen.
    Q_INVOKABLE void resetCursor();
    Q_INVOKABLE void moveCursor(int days) { setCursorDay(m_cursor.addDays(days)); }
    Q_INVOKABLE bool tapCursor() { return tap(m_cursor.year(), m_cursor.month(), m_cursor.day()); }

    // The month title in the device's language: full month name and the year.
    static QString monthTitle(int year, int month, const QLocale &locale);

Q_SIGNALS:
    void selectionChanged();
    void layoutChanged();
    void revisionChanged();
    void cursorChanged();

private:
    friend class CalendarMonthList;
    void selectionUpdated();
    void rebuildBand();
    void armDayTimer();

    calendar::Selection m_selection;
    // The locale the calendar speaks: the default locale as the kit last saw it. The names of
    // the months and of the days and the week's first day all come from it, so that a change of
    // the default locale reaches them together, at the language's next turn (see Localized).
    QLocale m_locale;
    Qt::DayOfWeek m_firstDayOfWeek;
    QDateTime m_now;
    calendar::VisibleRange m_range;
    QHash<QDate, calendar::BandSegment> m_band;
    int m_revision = 0;
    QDate m_cursor;
    CalendarMonthList *m_months;
    // Fires when the next day starts on the calendar's clock.
    QTimer m_dayTimer;
};

} // namespace tarvo
