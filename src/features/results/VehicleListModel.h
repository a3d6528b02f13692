#pragma once

#include "models/availability/VehicleResponse.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The offers a list shows. A delegate reads its offer as a `Vehicle` (role "vehicle"), built
// only when the delegate asks, so a long list costs nothing until it is scrolled to.
class VehicleListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by ResultsViewModel.filteredVehicles")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { VehicleRole = Qt::UserRole + 1, NameRole };

    explicit VehicleListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_vehicles.size()); }
    const QList<VehicleResponse> &vehicles() const { return m_vehicles; }
    void setVehicles(QList<VehicleResponse> vehicles);

    // The offer at `row` as a Vehicle, for the screens that act on a choice.
    Q_INVOKABLE QVariant vehicleAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<VehicleResponse> m_vehicles;
};

} // namespace tarvo
