#pragma once

#include "ResultsViewModel.h"
#include "shell/ConfigRecords.h"
#include "shell/ConfigViewModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The currencies of the configuration, in its order, as rows of the currency list, and the
// currency the results header names: the one picked, else the configured currency of the
// answer's search, else none (empty code and name).
class CurrencyListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvo::ConfigViewModel *config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(tarvo::ResultsViewModel *results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(tarvo::Currency shownCurrency READ shownCurrency NOTIFY shownCurrencyChanged)
    Q_PROPERTY(QString shownLabel READ shownLabel NOTIFY shownCurrencyChanged)
    // The row of the shown currency, -1 when it is none of the list's.
    Q_PROPERTY(int shownRow READ shownRow NOTIFY shownCurrencyChanged)

public:
    enum Roles { CurrencyRole = Qt::UserRole + 1, CodeRole, NameRole, LabelRole };

    explicit CurrencyListModel(QObject *parent = nullptr);

    ConfigViewModel *config() const { return m_config; }
    void setConfig(ConfigViewModel *config);
    ResultsViewModel *results() const { return m_results; }
    void setResults(ResultsViewModel *results);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Currency shownCurrency() const;
    QString shownLabel() const { return label(shownCurrency()); }
    int shownRow() const;

    // "Euro (EUR)", through the host's table; the name or the code alone when the other is
    // empty, and empty when both are.
    static QString label(const Currency &currency);

Q_SIGNALS:
    void configChanged();
    void resultsChanged();
    void countChanged();
    void shownCurrencyChanged();

private:
    void reload();

    QPointer<ConfigViewModel> m_config;
    QPointer<ResultsViewModel> m_results;
    QList<Currency> m_currencies;
};

} // namespace tarvo
