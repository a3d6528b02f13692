#pragma once

#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsViewModel.h"
#include "features/summary/SummaryRecords.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The price breakdown of the checkout: the chosen car, its totals and base price, the chosen
// bundle and the extras taken. It has no total: the price block below the consent shows it.
RentalCostsSummary checkoutCostsSummary(const SelectionViewModel &selection);

// What the checkout screen composes at run time. QML reaches it as the singleton
// CheckoutDisplay.
class CheckoutDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static CheckoutDisplay *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE tarvo::RentalCostsSummary
    rentalCostsSummary(tarvo::SelectionViewModel *selection) const;
    // "Pay later for 7 days": the chosen car's rental days, 0 without a car.
    Q_INVOKABLE QString payLaterLabel(tarvo::SelectionViewModel *selection) const;
    // The rental's total as the short price text, "" when it cannot be computed.
    Q_INVOKABLE QString totalPriceText(tarvo::SelectionViewModel *selection) const;
    // The chosen car at the place and dates of the search that found it, the same whichever
    // search found it again (each search names its offers anew); "" without a car or a search.
    Q_INVOKABLE static QString carKey(const tarvo::ResultsViewModel *results,
                                      const tarvo::SelectionViewModel *selection);

private:
    CheckoutDisplay() = default;
};

} // namespace tarvo
