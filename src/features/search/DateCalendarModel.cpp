#include "DateCalendarModel.h"

#include "MonthListLogic.h"
#include "models/availability/SearchCriteria.h"
#include "shell/Localized.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// ICU's name of `locale`: its language and territory, and its script where the language is
// written otherwise there by default. ICU reads "sr_RS" as Serbian in Cyrillic; Serbian in Latin
// letters needs "sr_Latn_RS", which QLocale::name() would shorten to "sr_RS".
QString icuLocaleId(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return u"en_US_POSIX"_s;
    QString id = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale(locale.language(), locale.territory()).script())
        id += u'_' + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        id += u'_' + QLocale::territoryToCode(locale.territory());
    return id;
}

// A formatter of the locale's own form of a month and its year ("December 2026", "2026年12月",
// "2026. december"): ICU's best pattern for the skeleton "yMMMM", in the Gregorian calendar
// the days are counted in and with the year in the same ASCII digits as the day cells. Opening one
// costs far more than a title, so each thread keeps the one of the locale it was last asked for.
class MonthAndYearFormat
{
public:
    static UDateFormat *of(const QLocale &locale)
    {
        thread_local MonthAndYearFormat cached;
        const QString name = icuLocaleId(locale);
        if (!cached.m_format || cached.m_locale != name) {
            cached.m_format.reset(open(name.toLatin1() + "@calendar=gregorian;numbers=latn"));
            cached.m_locale = name;
        }
        return cached.m_format.get();
    }

private:
    static UDateFormat *open(const QByteArray &locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<UDateTimePatternGenerator, decltype(&udatpg_close)> generator(
            udatpg_open(locale.constData(), &status), &udatpg_close);
        if (U_FAILURE(status))
            return nullptr;
        static constexpr UChar skeleton[] = u"yMMMM";
        UChar pattern[64];
        const int32_t length = udatpg_getBestPattern(generator.get(), skeleton, -1, pattern,
                                                     int32_t(std::size(pattern)), &status);
        if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
            return nullptr;
        static constexpr UChar utc[] = u"UTC";
        UDateFormat *format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.constData(), utc, -1,
                                        pattern, length, &status);
        if (U_FAILURE(status)) {
            udat_close(format);
            return nullptr;
        }
        return format;
    }

    QString m_locale;
    std::unique_ptr<UDateFormat, decltype(&udat_close)> m_format{nullptr, &udat_close};
};

std::optional<QString> localizedMonthAndYear(int year, int month, const QLocale &locale)
{
    UDateFormat *format = MonthAndYearFormat::of(locale);
    if (!format)
        return std::nullopt;
    // Mid-month at noon, formatted on UTC: no offset can move it into another month.
    const QDateTime middle(QDate(year, month, 15), QTime(12, 0), Qt::UTC);
    UChar text[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_format(format, UDate(middle.toMSecsSinceEpoch()), text,
                                       int32_t(std::size(text)), nullptr, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    return QString::fromUtf16(text, length);
}

} // namespace

CalendarMonthList::CalendarMonthList(DateCalendarModel *calendar)
    : QAbstractListModel(calendar)
    , m_calendar(calendar)
{
}

int CalendarMonthList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant CalendarMonthList::data(const QModelIndex &index, int role) const
{
    if (role != MonthRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return QVariant::fromValue(m_calendar->month(index.row()));
}

QHash<int, QByteArray> CalendarMonthList::roleNames() const
{
    return {{MonthRole, "month"}};
}

void CalendarMonthList::follow(QDate firstMonth)
{
    const QDate newFirst = m_calendar->m_range.firstMonth;
    const int newCount = m_calendar->monthCount();
    const int gone =
        (newFirst.year() - firstMonth.year()) * 12 + newFirst.month() - firstMonth.month();
    // A clock that went back, or that jumped past every month shown, starts the list over.
    if (gone < 0 || gone >= m_rows) {
        beginResetModel();
        m_rows = newCount;
        endResetModel();
        return;
    }
    if (gone > 0) {
        beginRemoveRows({}, 0, gone - 1);
        m_rows -= gone;
        endRemoveRows();
    }
    if (newCount > m_rows) {
        beginInsertRows({}, m_rows, newCount - 1);
        m_rows = newCount;
        endInsertRows();
    } else if (newCount < m_rows) {
        beginRemoveRows({}, newCount, m_rows - 1);
        m_rows = newCount;
        endRemoveRows();
    }
    // The months that stay may still read differently (the week's first day, the language).
    if (newCount > 0)
        Q_EMIT dataChanged(index(0), index(newCount - 1), {MonthRole});
}

DateCalendarModel::DateCalendarModel(QObject *parent)
    : QObject(parent)
    , m_firstDayOfWeek(m_locale.firstDayOfWeek())
    , m_months(new CalendarMonthList(this))
{
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, &DateCalendarModel::refreshNow);
    m_now = SearchCriteria::now();
    m_range = calendar::visibleRange(m_now);
    m_months->m_rows = m_range.monthCount;
    armDayTimer();
    // The range the search panel offers before the traveller picks one: tomorrow to five
    // days ahead, at the current time of day.
    m_selection.selected = m_now;
    m_selection.start = m_now.addDays(1);
    m_selection.end = m_now.addDays(5);
    rebuildBand();
    resetCursor();
    // The months and the days of the week on screen take the names of the new language, and
    // the weeks start on its first day.
    connect(Localized::instance(), &Localized::revisionChanged, this, [this] {
        m_locale = QLocale();
        const Qt::DayOfWeek first = m_locale.firstDayOfWeek();
        if (first != m_firstDayOfWeek) {
            setFirstDayOfWeek(first);
            return;
        }
        m_months->follow(m_range.firstMonth);
        Q_EMIT layoutChanged();
    });
}

void DateCalendarModel::setSelectedDate(const QDateTime &date)
{
    if (date == m_selection.selected)
        return;
    m_selection.selected = date;
    Q_EMIT selectionChanged();
}

void DateCalendarModel::setSelectedStartDate(const QDateTime &date)
{
    const std::optional<QDateTime> value = date.isValid() ? std::optional(date) : std::nullopt;
    if (value == m_selection.start)
        return;
    m_selection.start = value;
    selectionUpdated();
}

void DateCalendarModel::setSelectedEndDate(const QDateTime &date)
{
    const std::optional<QDateTime> value = date.isValid() ? std::optional(date) : std::nullopt;
    if (value == m_selection.end)
        return;
    m_selection.end = value;
    selectionUpdated();
}

void DateCalendarModel::setFirstDayOfWeek(int day)
{
    if (day < Qt::Monday || day > Qt::Sunday || day == int(m_firstDayOfWeek))
        return;
    m_firstDayOfWeek = Qt::DayOfWeek(day);
    rebuildBand();
    m_months->follow(m_range.firstMonth);
    Q_EMIT layoutChanged();
    ++m_revision;
    Q_EMIT revisionChanged();
}

void DateCalendarModel::setNow(const QDateTime &now)
{
    const calendar::VisibleRange before = m_range;
    m_now = now;
    m_range = calendar::visibleRange(m_now);
    m_months->follow(before.firstMonth);
    armDayTimer();
    Q_EMIT layoutChanged();
    ++m_revision;
    Q_EMIT revisionChanged();
    setCursorDay(m_cursor);
}

void DateCalendarModel::setCursorDay(QDate day)
{
    const QDate today = m_now.date();
    const QDate last = m_range.firstMonth.addMonths(m_range.monthCount).addDays(-1);
    if (!day.isValid())
        day = today;
    day = std::clamp(day, today, std::max(today, last));
    if (day == m_cursor)
        return;
    m_cursor = day;
    Q_EMIT cursorChanged();
}

int DateCalendarModel::cursorMonthIndex() const
{
    const QDate first = m_range.firstMonth;
    return (m_cursor.year() - first.year()) * 12 + m_cursor.month() - first.month();
}

void DateCalendarModel::resetCursor()
{
    setCursorDay(m_selection.start ? m_selection.start->date() : m_now.date());
}

void DateCalendarModel::refreshNow()
{
    setNow(SearchCriteria::now());
}

void DateCalendarModel::armDayTimer()
{
    // A little past the next midnight, so that the clock reads the new day when it fires; at
    // most a day, in case the clock is changed meanwhile, and an hour when no midnight can be
    // found on the clock.
    const QDate tomorrow = m_now.date().addDays(1);
    const QDateTime nextDay = calendar::startOfDayOnClockOf(tomorrow, m_now);
    constexpr qint64 hour = 60 * 60 * 1000;
    const qint64 wait = nextDay.isValid() ? m_now.msecsTo(nextDay) + 1000 : hour;
    m_dayTimer.start(std::chrono::milliseconds(std::clamp<qint64>(wait, 1000, 24 * hour)));
}

QStringList DateCalendarModel::weekdayNames() const
{
    // A default locale changed since is noticed here too, and then reaches the names and the
    // first day together.
    Localized::readsLanguage();
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names.append(m_locale.standaloneDayName((int(m_firstDayOfWeek) - 1 + i) % 7 + 1,
                                                QLocale::ShortFormat));
    return names;
}

QString DateCalendarModel::monthTitle(int year, int month, const QLocale &locale)
{
    if (const std::optional<QString> title = localizedMonthAndYear(year, month, locale))
        return *title;
    return locale.standaloneMonthName(month, QLocale::LongFormat) + u' ' + QString::number(year);
}

CalendarMonth DateCalendarModel::month(int index) const
{
    CalendarMonth result;
    if (index < 0 || index >= m_range.monthCount)
        return result;
    const calendar::MonthLayout layout =
        calendar::monthLayout(m_range.firstMonth.addMonths(index), m_firstDayOfWeek);
    result.year = layout.year;
    result.month = layout.month;
    // Its first moment: midnight, or where a clock change skips midnight, the first moment
    // after it.
    result.start = QDate(layout.year, layout.month, 1).startOfDay();
    Localized::readsLanguage();
    result.title = monthTitle(layout.year, layout.month, m_locale);
    result.leadingBlanks = layout.leadingBlanks;
    result.dayCount = layout.dayCount;
    result.weekCount = layout.weekCount;
    return result;
}

CalendarDay DateCalendarModel::day(int year, int month, int dayOfMonth) const
{
    CalendarDay result;
    const QDate date(year, month, dayOfMonth);
    if (!date.isValid())
        return result;
    std::optional<QDate> start;
    std::optional<QDate> end;
    if (m_selection.start)
        start = m_selection.start->date();
    if (m_selection.end)
        end = m_selection.end->date();
    const calendar::DayState state = calendar::dayState(date, m_now.date(), start, end);
    result.text = QString::number(dayOfMonth);
    result.isSelected = state.isStart || state.isEnd;
    result.isPast = state.isPast;
    result.look = int(state.look());
    const auto band = m_band.constFind(date);
    if (band != m_band.cend()) {
        result.inBand = true;
        result.bandCorners = band->corners;
        result.bandRadius = int(band->radius);
        result.bandCornerRadius = band->radius == calendar::BandRadius::Row ? rowBandRadius() : 0;
    }
    return result;
}

bool DateCalendarModel::tap(int year, int month, int dayOfMonth)
{
    if (!calendar::applyTap(m_selection, QDate(year, month, dayOfMonth), m_now.date()))
        return false;
    selectionUpdated();
    return true;
}

void DateCalendarModel::selectionUpdated()
{
    rebuildBand();
    Q_EMIT selectionChanged();
    ++m_revision;
    Q_EMIT revisionChanged();
}

void DateCalendarModel::rebuildBand()
{
    m_band.clear();
    // The band shows only once both ends are chosen.
    if (!m_selection.start || !m_selection.end)
        return;
    const auto segments = calendar::bandSegments(m_selection.start->date(), m_selection.end->date(),
                                                 m_firstDayOfWeek);
    for (const auto &segment : segments)
        m_band.insert(segment.date, segment);
}

} // namespace tarvo
