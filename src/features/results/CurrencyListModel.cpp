/*
 * Serves the configuration's currencies as list rows and works out which currency the results
 * header names. The rows are a copy held in m_currencies, which reload() replaces when the
 * configuration view model reports a new response. The shown currency is not stored:
 * shownCurrency() derives it on each call from the picked currency, the answer or criteria of the
 * results view model, and the rows. A change in any of those inputs therefore has to emit
 * shownCurrencyChanged, which the shown label and row depend on too.
 */
#include "CurrencyListModel.h"

#include "ResultsViewModel.h"
#include "shell/ConfigViewModel.h"
#include "shell/Localized.h"

using namespace Qt::StringLiterals;

namespace tarvo {

CurrencyListModel::CurrencyListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CurrencyListModel::setConfig(ConfigViewModel *config)
{
    if (config == m_config)
        return;
    if (m_config)
        disconnect(m_config, nullptr, this, nullptr);
    m_config = config;
    if (m_config)
        connect(m_config, &ConfigViewModel::configResponseChanged, this,
                &CurrencyListModel::reload);
    // Reloading before configChanged is emitted means its handlers already find the rows of the
    // new configuration; a null config leaves the list empty.
    reload();
    Q_EMIT configChanged();
}

void CurrencyListModel::setResults(ResultsViewModel *results)
{
    if (results == m_results)
        return;
    if (m_results)
        disconnect(m_results, nullptr, this, nullptr);
    m_results = results;
    if (m_results) {
        connect(m_results, &ResultsViewModel::selectedCurrencyChanged, this,
                &CurrencyListModel::shownCurrencyChanged);
        // The answer and the search criteria each decide the code that shownCurrency() looks for,
        // so a change in either is passed on like a new pick.
        connect(m_results, &ResultsViewModel::availResponseChanged, this,
                &CurrencyListModel::shownCurrencyChanged);
        connect(m_results, &ResultsViewModel::searchCriteriaChanged, this,
                &CurrencyListModel::shownCurrencyChanged);
    }
    Q_EMIT resultsChanged();
    Q_EMIT shownCurrencyChanged();
}

void CurrencyListModel::reload()
{
    QList<Currency> currencies;
    if (m_config && m_config->configResponse())
        currencies = m_config->configResponse()->currencies;
    // An equal list leaves without a model reset, so attached views keep their delegates and
    // scroll position.
    if (currencies == m_currencies)
        return;
    // The sizes are compared here because the move below overwrites the old list.
    const bool countChanges = currencies.size() != m_currencies.size();
    beginResetModel();
    m_currencies = std::move(currencies);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
    Q_EMIT shownCurrencyChanged();
}

int CurrencyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_currencies.size());
}

QVariant CurrencyListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Currency &currency = m_currencies[index.row()];
    switch (role) {
    case CurrencyRole:
        return QVariant::fromValue(currency);
    case CodeRole:
        return currency.code;
    case NameRole:
        return currency.name;
    case LabelRole:
    case Qt::DisplayRole:
        return label(currency);
    default:
        return {};
    }
}

QHash<int, QByteArray> CurrencyListModel::roleNames() const
{
    return {
        {CurrencyRole, "currency"}, {CodeRole, "code"}, {NameRole, "name"}, {LabelRole, "label"}};
}

Currency CurrencyListModel::shownCurrency() const
{
    if (!m_results)
        return {};
    const std::optional<Currency> &selected = m_results->selectedCurrency();
    // The prices shown are in the answer's currency, whatever was picked since: a later search
    // from the panel asks in its own, and a repeat in the picked one may have failed. Without
    // an answer, the currency the last search asked for.
    QString code;
    if (m_results->availResponse())
        code = m_results->availResponse()->selection.currencyCode;
    else if (m_results->searchCriteria())
        code = m_results->searchCriteria()->currencyCode;
    else
        return selected.value_or(Currency());
    // The picked currency is returned even when the configuration does not list it. With EUR
    // picked and an answer in USD, the USD entry is looked up among the rows instead.
    if (selected && selected->code == code)
        return *selected;
    for (const Currency &currency : m_currencies)
        if (currency.code == code)
            return currency;
    return {};
}

int CurrencyListModel::shownRow() const
{
    const Currency shown = shownCurrency();
    if (shown.code.isEmpty())
        return -1;
    // Rows are matched by code alone, so a picked currency that the list lacks gives -1 although
    // shownCurrency() names it.
    for (qsizetype row = 0; row < m_currencies.size(); ++row) {
        if (m_currencies.at(row).code == shown.code)
            return int(row);
    }
    return -1;
}

QString CurrencyListModel::label(const Currency &currency)
{
    // Brackets around nothing tell the traveller nothing: a missing half is left out.
    if (currency.code.isEmpty())
        return currency.name;
    if (currency.name.isEmpty())
        return currency.code;
    return Localized::format(Localized::hostText(u"%@ (%@)"_s), {currency.name, currency.code});
}

} // namespace tarvo
