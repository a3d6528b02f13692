#pragma once

#include "shell/ConfigRecords.h"
#include "shell/ConfigViewModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The countries of the configuration that the residency selector lists, narrowed to those whose
// name or code contains the searched text.
class ResidencyListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvo::ConfigViewModel *config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(
        QString searchedText READ searchedText WRITE setSearchedText NOTIFY searchedTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, CountryCodeRole };

    explicit ResidencyListModel(QObject *parent = nullptr);

    // Lower-case substring match on the name, else on the code; nothing is trimmed. An empty
    // text keeps every country.
    static QList<Country> filtered(const QList<Country> &countries, const QString &text);

    ConfigViewModel *config() const { return m_config; }
    void setConfig(ConfigViewModel *config);
    QString searchedText() const { return m_searchedText; }
    void setSearchedText(const QString &text);
    void setCountries(const QList<Country> &countries);

    int count() const { return int(m_rows.size()); }
    Q_INVOKABLE tarvo::Country at(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void configChanged();
    void searchedTextChanged();
    void countChanged();

private:
    void refilter();

    QPointer<ConfigViewModel> m_config;
    QList<Country> m_countries;
    QList<Country> m_rows;
    QString m_searchedText;
};

} // namespace tarvo
