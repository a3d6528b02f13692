/*
 * Flattens the options of all filter groups into one list of rows and keeps their ticks, prices
 * and availability current. setRows() and setTicks() may come in either order: the ticks are kept
 * in m_ticks, new rows read them from there, and a later setTicks() goes over the existing rows.
 * Both make in-place changes through updateRows(), which reports them in runs; only a different
 * set or order of options resets the model.
 */
#include "FilterOptionsModel.h"

#include "shell/Localized.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

FilterOptionsModel::FilterOptionsModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // With no options given, this creates one heading row for each category, so the list is never
    // empty.
    setRows({});
    Localized::retellOnLanguageChange(this, {CategoryTitleRole});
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
    case CategoryTitleRole: {
        const auto category = filterCategoryFromRawValue(row.category);
        // setRows() accepts keys outside the known categories; such a group shows its key as the
        // heading.
        return category ? title(*category) : row.category;
    }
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
    case HasOptionRole:
        return row.hasOption;
    }
    return {};
}

QHash<int, QByteArray> FilterOptionsModel::roleNames() const
{
    return {{CategoryRole, "category"},       {CategoryTitleRole, "categoryTitle"},
            {PositionRole, "position"},       {TitleRole, "title"},
            {LowestPriceRole, "lowestPrice"}, {AvailableRole, "available"},
            {TickedRole, "ticked"},           {HasOptionRole, "hasOption"}};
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
    // The loop runs one step past the last row so that a run reaching the end is still reported.
    // With rows 1, 2 and 4 of five changed, it emits 1 to 2 and then 4 to 4.
    for (int i = 0; i <= int(m_rows.size()); ++i) {
        // The callback runs exactly once per row, in row order; setRows() relies on this to walk
        // its new list alongside.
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
    for (FilterCategories category : allFilterCategories)
        if (!rows.contains(rawValue(category)))
            keys.append(rawValue(category));
    // A QHash returns its keys in arbitrary order; sorting gives each pass the same group order,
    // such as "fuelPolicy" before "fuelType", and lets the comparison below match rows by
    // position.
    std::sort(keys.begin(), keys.end());

    QList<Row> next;
    for (const QString &key : keys) {
        const QList<FilterOptionRow> options = rows.value(key);
        if (options.isEmpty())
            next.append({key, 0, {}, false, false});
        int position = 0;
        for (const FilterOptionRow &option : options)
            next.append({key, position++, option, isTicked(key, option.option), true});
    }

    // The same options in the same order: only availability and prices move.
    const bool sameOptions = std::equal(
        next.cbegin(), next.cend(), m_rows.cbegin(), m_rows.cend(), [](const Row &a, const Row &b) {
            return a.category == b.category && a.hasOption == b.hasOption
                   && a.option.option == b.option.option;
        });
    if (sameOptions) {
        qsizetype i = 0;
        updateRows({LowestPriceRole, AvailableRole}, [&](Row &row) {
            // Both lists have equal length here, and the counter advances before the early return,
            // so the pairs stay aligned when a row is unchanged.
            const FilterOptionRow &option = next.at(i++).option;
            if (row.option == option)
                return false;
            row.option = option;
            return true;
        });
        return;
    }

    beginResetModel();
    m_rows = std::move(next);
    endResetModel();
}

void FilterOptionsModel::setTicks(const FilterSelection &ticks)
{
    // Stored first, because isTicked() reads m_ticks for the rows below.
    m_ticks = ticks;
    updateRows({TickedRole}, [this](Row &row) {
        // A row without an option has an empty option text; checking hasOption keeps it unticked
        // even if the selection contains an empty string.
        const bool ticked = row.hasOption && isTicked(row.category, row.option.option);
        if (ticked == row.ticked)
            return false;
        row.ticked = ticked;
        return true;
    });
}

} // namespace tarvo
