#include "FilterOptionsModel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

FilterOptionsModel::FilterOptionsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int FilterOptionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FilterOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case CategoryRole:
        return row.category;
    case CategoryTitleRole:
        return row.categoryTitle;
    case PositionRole:
        return row.position;
    case Qt::DisplayRole:
    case TitleRole:
        return row.option.option;
    case LowestPriceRole:
        return row.option.lowestPrice;
    case AvailableRole:
        return row.option.isAvailable;
    case TickedRole:
        return row.ticked;
    }
    return {};
}

QHash<int, QByteArray> FilterOptionsModel::roleNames() const
{
    return {{CategoryRole, "category"},
            {CategoryTitleRole, "categoryTitle"},
            {PositionRole, "position"},
            {TitleRole, "title"},
            {LowestPriceRole, "lowestPrice"},
            {AvailableRole, "available"},
            {TickedRole, "ticked"}};
}

bool FilterOptionsModel::isTicked(const QString &category, const QString &option) const
{
    const auto ticked = m_ticks.constFind(category);
    return ticked != m_ticks.cend() && ticked->contains(option);
}

template<typename F>
void FilterOptionsModel::updateRows(const QList<int> &roles, F &&changes)
{
    int first = -1;
    for (int i = 0; i <= int(m_rows.size()); ++i) {
        const bool changed = i < int(m_rows.size()) && changes(m_rows[i]);
        if (changed && first < 0)
            first = i;
        if (!changed && first >= 0) {
            Q_EMIT dataChanged(index(first), index(i - 1), roles);
            first = -1;
        }
    }
}

void FilterOptionsModel::setRows(const QHash<QString, QList<FilterOptionRow>> &rows)
{
    QStringList keys = rows.keys();
    std::sort(keys.begin(), keys.end());

    // The same options in the same order: only availability and prices move.
    qsizetype total = 0;
    for (const QString &key : keys)
        total += rows.value(key).size();
    bool sameOptions = total == m_rows.size();
    for (qsizetype i = 0, k = 0; sameOptions && k < keys.size(); ++k) {
        for (const FilterOptionRow &option : rows.value(keys[k])) {
            const Row &row = m_rows.at(i++);
            if (row.category != keys[k] || row.option.option != option.option) {
                sameOptions = false;
                break;
            }
        }
    }
    if (sameOptions) {
        qsizetype k = 0;
        int position = 0;
        updateRows({LowestPriceRole, AvailableRole}, [&](Row &row) {
            if (row.category != keys[k]) {
                while (row.category != keys[k])
                    ++k;
                position = 0;
            }
            const FilterOptionRow &next = rows.value(keys[k]).at(position++);
            if (row.option == next)
                return false;
            row.option = next;
            return true;
        });
        return;
    }

    beginResetModel();
    m_rows.clear();
    m_rows.reserve(total);
    for (const QString &key : keys) {
        const auto category = filterCategoryFromRawValue(key);
        const QString heading = category ? title(*category) : key;
        int position = 0;
        for (const FilterOptionRow &option : rows.value(key))
            m_rows.append({key, heading, position++, option, isTicked(key, option.option)});
    }
    endResetModel();
}

void FilterOptionsModel::setTicks(const FilterSelection &ticks)
{
    m_ticks = ticks;
    updateRows({TickedRole}, [this](Row &row) {
        const bool ticked = isTicked(row.category, row.option.option);
        if (ticked == row.ticked)
            return false;
        row.ticked = ticked;
        return true;
    });
}

} // namespace tarvo
