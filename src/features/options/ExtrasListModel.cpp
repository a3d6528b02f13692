/*
 * Presents a list of extras as model rows and keeps the views' rows alive while only their
 * contents change. setExtras() compares the new list with the held one by code: the same codes in
 * the same order update row by row, anything else resets the model. data() derives the stepper
 * flags from the extra at each request, so they follow its quantity.
 */
#include "ExtrasListModel.h"

#include "SelectionViewModel.h"

#include <algorithm>

namespace tarvo {

ExtrasListModel::ExtrasListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ExtrasListModel::setExtras(const QList<Extra> &extras)
{
    // The sizes are compared first because std::equal reads as many elements from the second list
    // as the first one has.
    const bool sameRows =
        extras.size() == m_extras.size()
        && std::equal(extras.cbegin(), extras.cend(), m_extras.cbegin(),
                      [](const Extra &a, const Extra &b) { return a.code == b.code; });
    if (!sameRows) {
        // Taken before the assignment, while the old size is still known. Going from codes A, B to
        // A, C resets without countChanged; going from A, B to A does both.
        const bool countChanges = extras.size() != m_extras.size();
        beginResetModel();
        m_extras = extras;
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype row = 0; row < extras.size(); ++row) {
        if (extras.at(row) == m_extras.at(row))
            continue;
        m_extras[row] = extras.at(row);
        // No roles are named, which tells views to refresh them all: a quantity going from 0 to 1
        // also changes canDecrease and may change canIncrease.
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
}

int ExtrasListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_extras.size());
}

QVariant ExtrasListModel::data(const QModelIndex &index, int role) const
{
    // Guards the at() below against invalid, foreign and out-of-range indexes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Extra &extra = m_extras.at(index.row());
    switch (role) {
    case CodeRole:
        return extra.code;
    case NameRole:
        return extra.text.name;
    case DescriptionRole:
        return extra.text.desc;
    case UnitPriceRole:
        return QVariant::fromValue(extra.extraPrice.cost);
    case QuantityRole:
        return extra.quantityValue();
    case MaxQuantityRole:
        return extra.maxQuantityValue();
    case CanIncreaseRole:
        return SelectionViewModel::canIncrease(extra);
    case CanDecreaseRole:
        return extra.quantityValue() > 0;
    case IsMileagePlanRole:
        return extra.isMileagePlanValue();
    case ExtraRole:
        return QVariant::fromValue(extra);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExtrasListModel::roleNames() const
{
    return {
        {CodeRole, "code"},
        {NameRole, "name"},
        {DescriptionRole, "description"},
        {UnitPriceRole, "unitPrice"},
        {QuantityRole, "quantity"},
        {MaxQuantityRole, "maxQuantity"},
        {CanIncreaseRole, "canIncrease"},
        {CanDecreaseRole, "canDecrease"},
        {IsMileagePlanRole, "isMileagePlan"},
        {ExtraRole, "extra"},
    };
}

} // namespace tarvo
