#pragma once

#include "network/Json.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvo {

// A money value of the booking data. Every key is optional on the wire: an object without
// any of them is still a cost (0.0 in no currency); only a value of the wrong type fails.
struct Cost
{
    Q_GADGET
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QString currency MEMBER currency)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool hasFromAmount READ hasFromAmount)
    Q_PROPERTY(double fromAmount READ fromAmountValue)
    Q_PROPERTY(bool hasZero READ hasZero)
    Q_PROPERTY(bool zero READ zeroValue)
    Q_PROPERTY(QString fromCurrency READ fromCurrencyText)
    Q_PROPERTY(QString fromSymbol READ fromSymbolText)
    Q_PROPERTY(bool hasRate READ hasRate)
    Q_PROPERTY(qint64 rate READ rateValue)

public:
    double amount = 0.0;
    std::optional<double> fromAmount;
    QString currency;
    QString symbol;
    std::optional<bool> zero;
    std::optional<QString> fromCurrency;
    std::optional<QString> fromSymbol;
    std::optional<qint64> rate;

    bool hasFromAmount() const { return fromAmount.has_value(); }
    double fromAmountValue() const { return fromAmount.value_or(0.0); }
    bool hasZero() const { return zero.has_value(); }
    bool zeroValue() const { return zero.value_or(false); }
    QString fromCurrencyText() const { return fromCurrency.value_or(QString()); }
    QString fromSymbolText() const { return fromSymbol.value_or(QString()); }
    bool hasRate() const { return rate.has_value(); }
    qint64 rateValue() const { return rate.value_or(0); }

    static Cost fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Cost &, const Cost &) = default;
};

} // namespace tarvo
