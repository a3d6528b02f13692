#pragma once

#include "models/availability/Location.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The found places of one kind, in the order the service gave them.
struct LocationGroup
{
    LocationTypes kind = LocationTypes::district;
    QList<Location> locations;
};

// The found places grouped by kind for the location list, the groups in the fixed order of the
// kinds (airports first): each group is a title row followed by one row per place, in the
// service's order.
class LocationGroupsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view model provides the groups")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        IsHeaderRole,
        TitleRole,
        NameRole,
        AddressRole,
        LocationIdRole,
    };

    explicit LocationGroupsModel(QObject *parent = nullptr);

    // The kind a place is filed under: its `type` when that names a kind exactly, otherwise
    // district (also when it has no type).
    static LocationTypes groupKind(const Location &location);
    // Non-empty groups only, in the fixed order of the kinds.
    static QList<LocationGroup> group(const QList<Location> &locations);

    // The title of the group that row `row` belongs to (the title that stays pinned while the
    // group scrolls under it); empty outside the list.
    Q_INVOKABLE QString groupTitleAt(int row) const;
    // A group's title: the kind's heading with each word capitalised.
    static QString sectionTitle(LocationTypes kind);
    // Each word's first letter upper case, the others lower case, whatever the locale.
    static QString capitalized(const QString &text);

    void setLocations(const QList<Location> &locations);
    const QList<LocationGroup> &groups() const { return m_groups; }
    // The place on row `row`; none on a title row.
    std::optional<Location> locationAt(int row) const;
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        LocationTypes kind;
        std::optional<Location> location; // none: the group's title
    };
    QList<LocationGroup> m_groups;
    QList<Row> m_rows;
};

} // namespace tarvo
