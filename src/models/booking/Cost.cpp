#include "Cost.h"

namespace tarvo {

namespace {

// An absent or null amount, currency or symbol leaves 0.0 and empty texts.
constexpr auto kCostFields = json::fields(
    json::tolerant("amount", &Cost::amount), json::optional("fromAmount", &Cost::fromAmount),
    json::tolerant("currency", &Cost::currency), json::tolerant("symbol", &Cost::symbol),
    json::optional("zero", &Cost::zero), json::optional("fromCurrency", &Cost::fromCurrency),
    json::optional("fromSymbol", &Cost::fromSymbol), json::optional("rate", &Cost::rate));

} // namespace

Cost Cost::fromJson(const json::Object &o)
{
    return json::readFields<Cost>(o, kCostFields);
}

QJsonObject Cost::toJson() const
{
    return json::writeFields(*this, kCostFields);
}

} // namespace tarvo
