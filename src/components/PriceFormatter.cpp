#include "PriceFormatter.h"

#include <QQmlEngine>
#include <QRegularExpression>

#include <charconv>
#include <iterator>
#include <system_error>

using namespace Qt::StringLiterals;

namespace tarvo {

QString twoDecimalPrice(const QString &symbol, double amount)
{
    // "%.2f" exactly as printf rounds it (QString::number rounds binary ties differently), but
    // in the "C" locale whatever LC_NUMERIC the host set: to_chars is printf without a locale.
    char digits[400]; // the longest double written with two decimals needs 312
    const auto [end, error] =
        std::to_chars(std::begin(digits), std::end(digits), amount, std::chars_format::fixed, 2);
    if (error != std::errc())
        return symbol;
    return symbol + QString::fromLatin1(digits, end - digits);
}

QString formattedPrice(const QString &symbol, double amount)
{
    QString text = twoDecimalPrice(symbol, amount);
    static const QRegularExpression trailingZeros(u"\\.?0+$"_s);
    return text.remove(trailingZeros);
}

PriceFormatter *PriceFormatter::create(QQmlEngine *, QJSEngine *)
{
    return new PriceFormatter;
}

} // namespace tarvo
