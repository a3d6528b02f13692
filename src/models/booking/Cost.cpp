#include "Cost.h"

using namespace Qt::StringLiterals;

namespace tarvo {

Cost Cost::fromJson(const json::Object &o)
{
    Cost c;
    c.amount = o.value<double>("amount", 0.0);
    c.fromAmount = o.optional<double>("fromAmount");
    c.currency = o.value<QString>("currency", QString());
    c.symbol = o.value<QString>("symbol", QString());
    c.zero = o.optional<bool>("zero");
    c.fromCurrency = o.optional<QString>("fromCurrency");
    c.fromSymbol = o.optional<QString>("fromSymbol");
    c.rate = o.optional<qint64>("rate");
    return c;
}

QJsonObject Cost::toJson() const
{
    return json::ObjectWriter()
        .put("amount"_L1, amount)
        .put("fromAmount"_L1, fromAmount)
        .put("currency"_L1, currency)
        .put("symbol"_L1, symbol)
        .put("zero"_L1, zero)
        .put("fromCurrency"_L1, fromCurrency)
        .put("fromSymbol"_L1, fromSymbol)
        .put("rate"_L1, rate)
        .object();
}

} // namespace tarvo
