#pragma once

#include "models/booking/CostsRecords.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The rows of a list of extras for the steppers: each extra with its unit price, quantity and
// whether its quantity may still go up. Changing quantities moves the rows in place; another
// set of extras replaces them.
class ExtrasListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read the extras of a SelectionViewModel.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        CodeRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        UnitPriceRole,
        QuantityRole,
        MaxQuantityRole,
        CanIncreaseRole,
        CanDecreaseRole,
        IsMileagePlanRole,
        ExtraRole,
    };
    Q_ENUM(Role)

    explicit ExtrasListModel(QObject *parent = nullptr);

    const QList<Extra> &extras() const { return m_extras; }
    void setExtras(const QList<Extra> &extras);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Extra> m_extras;
};

} // namespace tarvo
