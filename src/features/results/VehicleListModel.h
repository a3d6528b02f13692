#pragma once

#include "models/availability/VehicleResponse.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The offers a list shows. A delegate reads its offer as a `Vehicle` (role "vehicle"), built
// only when the delegate asks, so a long list costs nothing until it is scrolled to.
//
// The model holds the answer's offers as they are (shared with the answer, never copied) and
// the positions of the ones shown: a new list is a new list of positions, and the list it
// replaces is given up without a single offer being copied or destroyed on this thread.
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

    int count() const { return int(m_shown.size()); }
    // The offers shown, in the order shown (a copy: for the callers that keep them).
    QList<VehicleResponse> vehicles() const;
    // Shows every one of `vehicles`, in the order given.
    void setVehicles(QList<VehicleResponse> vehicles);
    // Shows the offers of `offers` at `shown`, in that order; every position must be in range.
    void setVehicles(QList<VehicleResponse> offers, QList<qsizetype> shown);

    // The offer at `row` as a Vehicle, for the screens that act on a choice.
    Q_INVOKABLE QVariant vehicleAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<VehicleResponse> m_offers;
    QList<qsizetype> m_shown;
};

} // namespace tarvo
