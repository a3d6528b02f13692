#include "VehicleListModel.h"

#include "models/availability/Vehicle.h"

namespace tarvo {

VehicleListModel::VehicleListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int VehicleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_vehicles.size());
}

QVariant VehicleListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VehicleResponse &offer = m_vehicles[index.row()];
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

void VehicleListModel::setVehicles(QList<VehicleResponse> vehicles)
{
    const bool countChanges = vehicles.size() != m_vehicles.size();
    beginResetModel();
    m_vehicles = std::move(vehicles);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QVariant VehicleListModel::vehicleAt(int row) const
{
    if (row < 0 || row >= m_vehicles.size())
        return {};
    return QVariant::fromValue(Vehicle(m_vehicles[row]));
}

} // namespace tarvo
