/*
 * Sorts found places into groups by kind and serves them to a view as one flat list of title rows
 * and place rows. The rows change only through setLocations(), which regroups the places, lays
 * each group out as a title followed by its places, and resets the model. Titles are worked out on
 * every read, so a language change needs no regrouping.
 */
#include "LocationGroupsModel.h"

#include "shell/Localized.h"

#include <QHash>

namespace tarvo {

LocationGroupsModel::LocationGroupsModel(QObject *parent)
    : QAbstractListModel(parent)
{
    Localized::retellOnLanguageChange(this, {TitleRole});
}

LocationTypes LocationGroupsModel::groupKind(const Location &location)
{
    return location.kind().value_or(LocationTypes::district);
}

QList<LocationGroup> LocationGroupsModel::group(const QList<Location> &locations)
{
    // The hash has no order of its own and only collects; the walk over allCases() sets the order
    // of the groups and skips kinds without places. Appending keeps the places of one kind in the
    // order given.
    QHash<int, QList<Location>> byKind;
    for (const Location &location : locations)
        byKind[int(groupKind(location))].append(location);
    QList<LocationGroup> groups;
    for (LocationTypes kind : locationTypes::allCases()) {
        const auto found = byKind.constFind(int(kind));
        if (found != byKind.cend())
            groups.append({kind, *found});
    }
    return groups;
}

QString LocationGroupsModel::sectionTitle(LocationTypes kind)
{
    return capitalized(locationTypes::subheadingTitle(kind));
}

QString LocationGroupsModel::groupTitleAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? sectionTitle(m_rows.at(row).kind) : QString();
}

QString LocationGroupsModel::capitalized(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        // A digit can open a word too, so "3RD" becomes "3rd". Any other character ends the word:
        // "o'hare" becomes "O'Hare".
        if (c.isLetterOrNumber()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return result;
}

void LocationGroupsModel::setLocations(const QList<Location> &locations)
{
    const int before = count();
    beginResetModel();
    m_groups = group(locations);
    m_rows.clear();
    for (const LocationGroup &g : std::as_const(m_groups)) {
        m_rows.append({g.kind, std::nullopt});
        for (const Location &location : g.locations)
            m_rows.append({g.kind, location});
    }
    endResetModel();
    // Title rows are counted as well: two airports and one district make five rows. A new list
    // with the same number of rows resets the model without this signal.
    if (count() != before)
        Q_EMIT countChanged();
}

std::optional<Location> LocationGroupsModel::locationAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).location : std::nullopt;
}

int LocationGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LocationGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return locationTypes::rawValue(row.kind);
    case IsHeaderRole:
        return !row.location.has_value();
    case TitleRole:
        return sectionTitle(row.kind);
    case NameRole:
        return row.location ? row.location->nameText() : QString();
    case AddressRole:
        return row.location ? row.location->addressText() : QString();
    case LocationIdRole:
        return row.location ? row.location->idText() : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> LocationGroupsModel::roleNames() const
{
    return {{KindRole, "kind"}, {IsHeaderRole, "isHeader"}, {TitleRole, "title"},
            {NameRole, "name"}, {AddressRole, "address"},   {LocationIdRole, "locationId"}};
}

} // namespace tarvo
