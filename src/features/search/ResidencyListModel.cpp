/*
 * Keeps two lists, the full set of countries and the rows that match the searched text, and serves
 * the rows to item views. A change in the configuration's response replaces the full set, a new
 * text leaves it alone, and both paths end in the same refilter, which rebuilds the rows inside a
 * model reset.
 */
#include "ResidencyListModel.h"

#include "shell/ConfigViewModel.h"

namespace tarvo {

ResidencyListModel::ResidencyListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QList<Country> ResidencyListModel::filtered(const QList<Country> &countries, const QString &text)
{
    if (text.isEmpty())
        return countries;
    const QString needle = text.toLower();
    QList<Country> result;
    for (const Country &country : countries) {
        if (country.name.toLower().contains(needle)
            || country.countryCode.toLower().contains(needle))
            result.append(country);
    }
    return result;
}

void ResidencyListModel::setConfig(ConfigViewModel *config)
{
    if (config == m_config)
        return;
    // Otherwise the former configuration would go on replacing the countries after another has
    // taken its place.
    if (m_config)
        disconnect(m_config, nullptr, this, nullptr);
    m_config = config;
    if (m_config) {
        connect(m_config, &ConfigViewModel::configResponseChanged, this,
                [this] { setCountries(m_config->countries()); });
    }
    // Filled at once, since the configuration may already hold its countries; a null one empties
    // the list.
    setCountries(m_config ? m_config->countries() : QList<Country>());
    Q_EMIT configChanged();
}

void ResidencyListModel::setSearchedText(const QString &text)
{
    if (text == m_searchedText)
        return;
    m_searchedText = text;
    refilter();
    Q_EMIT searchedTextChanged();
}

void ResidencyListModel::setCountries(const QList<Country> &countries)
{
    m_countries = countries;
    refilter();
}

Country ResidencyListModel::at(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Country();
}

void ResidencyListModel::refilter()
{
    // Taken before the reset, so that countChanged goes out only for a different number; five rows
    // swapped for five others show through the reset alone.
    const int before = count();
    beginResetModel();
    m_rows = filtered(m_countries, m_searchedText);
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

int ResidencyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ResidencyListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Country &country = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return country.name;
    case CountryCodeRole:
        return country.countryCode;
    default:
        return {};
    }
}

QHash<int, QByteArray> ResidencyListModel::roleNames() const
{
    return {{NameRole, "name"}, {CountryCodeRole, "countryCode"}};
}

} // namespace tarvo
