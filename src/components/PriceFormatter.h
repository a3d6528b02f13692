#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// A short price text: the symbol, then the amount with two decimals as printf writes it, without
// trailing zeros and without a trailing point ("€12.5", "€12", "€12.05"). Always a decimal
// point and no grouping, whatever the traveller's locale.
QString formattedPrice(const QString &symbol, double amount);

// The symbol, then the amount with exactly two decimals as printf writes it ("€12.50"), with a
// decimal point and no grouping whatever the locale.
QString twoDecimalPrice(const QString &symbol, double amount);

// QML reaches formattedPrice() as PriceFormatter.formattedPrice(symbol, amount), and
// twoDecimalPrice() alike.
class PriceFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PriceFormatter *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString formattedPrice(const QString &symbol, double amount) const
    {
        return tarvo::formattedPrice(symbol, amount);
    }
    Q_INVOKABLE QString twoDecimalPrice(const QString &symbol, double amount) const
    {
        return tarvo::twoDecimalPrice(symbol, amount);
    }

private:
    PriceFormatter() = default;
};

} // namespace tarvo
