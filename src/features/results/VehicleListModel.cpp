/*
 * Serves list rows through a layer of positions: a row picks a position, the position picks an
 * offer, and the offer becomes what the role asks for. New content arrives through setVehicles,
 * which tells views exactly which rows changed, or resets them when the offers are held in another
 * list.
 */
#include "VehicleListModel.h"

#include "models/availability/Vehicle.h"

#include <algorithm>
#include <numeric>

namespace tarvo {

VehicleListModel::VehicleListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int VehicleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant VehicleListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VehicleResponse &offer = m_offers[m_shown[index.row()]];
    switch (role) {
    case VehicleRole:
        return QVariant::fromValue(Vehicle(offer));
    case NameRole:
    case Qt::DisplayRole:
        return offer.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> VehicleListModel::roleNames() const
{
    return {{VehicleRole, "vehicle"}, {NameRole, "name"}};
}

QList<VehicleResponse> VehicleListModel::vehicles() const
{
    QList<VehicleResponse> shown;
    shown.reserve(m_shown.size());
    for (qsizetype position : m_shown)
        shown.append(m_offers[position]);
    return shown;
}

void VehicleListModel::setVehicles(QList<VehicleResponse> vehicles)
{
    QList<qsizetype> all(vehicles.size());
    // Three offers give positions 0, 1, 2.
    std::iota(all.begin(), all.end(), 0);
    setVehicles(std::move(vehicles), std::move(all));
}

void VehicleListModel::setVehicles(QList<VehicleResponse> offers, QList<qsizetype> shown)
{
    const qsizetype before = m_shown.size();
    const qsizetype after = shown.size();
    // With one shared payload, equal positions name the same offer, so the other branch can find
    // changed rows by comparing positions alone.
    if (!offers.isSharedWith(m_offers)) {
        beginResetModel();
        m_offers = std::move(offers);
        m_shown = std::move(shown);
        endResetModel();
    } else {
        // The same offers in another choice or order: the rows that stay keep their
        // delegates and only take their new offer, where it differs; a reset would have the
        // view build every visible card anew.
        if (after < before) {
            beginRemoveRows({}, int(after), int(before - 1));
            m_shown.resize(after);
            endRemoveRows();
        }
        qsizetype first = -1;
        // Runs one step past the common rows so that a run of changes reaching the end is still
        // announced. Going from 0, 1, 2, 3 to 0, 2, 1 removes row 3, rewrites rows 1 and 2, and
        // the extra step emits one dataChanged for both.
        for (qsizetype row = 0; row <= std::min(before, after); ++row) {
            const bool differs = row < std::min(before, after) && m_shown[row] != shown[row];
            if (differs) {
                m_shown[row] = shown[row];
                if (first < 0)
                    first = row;
            } else if (first >= 0) {
                Q_EMIT dataChanged(index(int(first)), index(int(row - 1)));
                first = -1;
            }
        }
        if (after > before) {
            beginInsertRows({}, int(before), int(after - 1));
            // The common rows already hold the new positions, so taking the whole list only adds
            // the rows just announced.
            m_shown = std::move(shown);
            endInsertRows();
        }
    }
    if (after != before)
        Q_EMIT countChanged();
}

QVariant VehicleListModel::vehicleAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return {};
    return QVariant::fromValue(Vehicle(m_offers[m_shown[row]]));
}

} // namespace tarvo
