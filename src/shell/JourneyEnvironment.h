#pragma once

#include "features/checkout/CheckoutViewModel.h"
#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsViewModel.h"
#include "features/search/SearchViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "shell/ConfigViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The view models that screens hand on to the screens after them, in one typed object that
// each pushed screen takes as a required property. It owns none of them: each owner publishes
// its view model here and it lives as long as its owner keeps it, after which its slot reads
// null.
//
// Owners: the search panel publishes the configuration, the search and the results; the
// results screen the selection; the "Your rental" screen the costs that the later screens
// share; the journey's navigator the checkout view model, which it keeps while a screen reads
// it, while its booking is on its way and while that may have booked the car.
class JourneyEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvo::ConfigViewModel *config READ config WRITE setConfig NOTIFY configChanged)
    Q_PROPERTY(tarvo::SearchViewModel *search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(tarvo::ResultsViewModel *results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(tarvo::SelectionViewModel *selection READ selection WRITE setSelection NOTIFY
                   selectionChanged)
    Q_PROPERTY(tarvo::CostsViewModel *costs READ costs WRITE setCosts NOTIFY costsChanged)
    Q_PROPERTY(
        tarvo::CheckoutViewModel *checkout READ checkout WRITE setCheckout NOTIFY checkoutChanged)

public:
    explicit JourneyEnvironment(QObject *parent = nullptr);

    ConfigViewModel *config() const { return m_config; }
    void setConfig(ConfigViewModel *config);
    SearchViewModel *search() const { return m_search; }
    void setSearch(SearchViewModel *search);
    ResultsViewModel *results() const { return m_results; }
    void setResults(ResultsViewModel *results);
    SelectionViewModel *selection() const { return m_selection; }
    void setSelection(SelectionViewModel *selection);
    CostsViewModel *costs() const { return m_costs; }
    void setCosts(CostsViewModel *costs);
    CheckoutViewModel *checkout() const { return m_checkout; }
    void setCheckout(CheckoutViewModel *checkout);

Q_SIGNALS:
    void configChanged();
    void searchChanged();
    void resultsChanged();
    void selectionChanged();
    void costsChanged();
    void checkoutChanged();

private:
    template<typename T>
    void publish(QPointer<T> &slot, T *model, void (JourneyEnvironment::*changed)());

    QPointer<ConfigViewModel> m_config;
    QPointer<SearchViewModel> m_search;
    QPointer<ResultsViewModel> m_results;
    QPointer<SelectionViewModel> m_selection;
    QPointer<CostsViewModel> m_costs;
    QPointer<CheckoutViewModel> m_checkout;
};

} // namespace tarvo
