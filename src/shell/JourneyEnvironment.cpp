#include "JourneyEnvironment.h"

namespace tarvo {

JourneyEnvironment::JourneyEnvironment(QObject *parent)
    : QObject(parent)
{
}

template<typename T>
void JourneyEnvironment::publish(QPointer<T> &slot, T *model, void (JourneyEnvironment::*changed)())
{
    if (slot == model)
        return;
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = model;
    // The slot empties with its owner's screen; readers hear of it.
    if (model)
        connect(model, &QObject::destroyed, this, changed);
    Q_EMIT(this->*changed)();
}

void JourneyEnvironment::setConfig(ConfigViewModel *config)
{
    publish(m_config, config, &JourneyEnvironment::configChanged);
}

void JourneyEnvironment::setSearch(SearchViewModel *search)
{
    publish(m_search, search, &JourneyEnvironment::searchChanged);
}

void JourneyEnvironment::setResults(ResultsViewModel *results)
{
    publish(m_results, results, &JourneyEnvironment::resultsChanged);
}

void JourneyEnvironment::setSelection(SelectionViewModel *selection)
{
    publish(m_selection, selection, &JourneyEnvironment::selectionChanged);
}

void JourneyEnvironment::setCosts(CostsViewModel *costs)
{
    publish(m_costs, costs, &JourneyEnvironment::costsChanged);
}

void JourneyEnvironment::setCheckout(CheckoutViewModel *checkout)
{
    publish(m_checkout, checkout, &JourneyEnvironment::checkoutChanged);
}

} // namespace tarvo
