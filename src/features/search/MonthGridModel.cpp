#include "MonthGridModel.h"

#include "MonthListLogic.h"

#include <QLocale>

namespace tarvo {

MonthGridModel::MonthGridModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_firstDayOfWeek(QLocale().firstDayOfWeek())
{
}

void MonthGridModel::setMonth(const QDateTime &month)
{
    if (month == m_month && month.timeSpec() == m_month.timeSpec())
        return;
    m_month = month;
    rebuild();
    Q_EMIT monthChanged();
}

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
    default:
        return {};
    }
}

QHash<int, QByteArray> MonthGridModel::roleNames() const
{
    return {{DateRole, "date"}, {InMonthRole, "inMonth"}};
}

void MonthGridModel::rebuild()
{
    beginResetModel();
    m_monthStart = calendar::firstDayOfMonth(m_month);
    m_days = calendar::gridDays(m_monthStart, calendar::weekStartFromLocaleDay(m_firstDayOfWeek));
    endResetModel();
    Q_EMIT layoutChanged();
}

} // namespace tarvo
