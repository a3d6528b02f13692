#pragma once

#include "ResultsViewModel.h"
#include "models/availability/Vehicle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// Texts of a car card and its feature chips, worked out from a Vehicle, and the sample car the
// loading placeholders show. QML reaches it as the singleton ResultsDisplay.
class ResultsDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tarvo::Vehicle sampleVehicle READ sampleVehicle CONSTANT)

public:
    static ResultsDisplay *create(QQmlEngine *, QJSEngine *);

    // A count the service sends as text ("4"); a fraction is cut to its whole part. None for
    // text that is no finite number.
    static std::optional<qint64> wholeNumber(const QString &text);

    static Vehicle sampleVehicle() { return Vehicle::sample(); }

    // "4 doors" / "5 seats"; empty when the count is not a number.
    Q_INVOKABLE static QString doorsLabel(const tarvo::Vehicle &vehicle);
    Q_INVOKABLE static QString seatsLabel(const tarvo::Vehicle &vehicle);
    // Follows isManual alone, whatever the transmission text says.
    Q_INVOKABLE static QString transmissionLabel(const tarvo::Vehicle &vehicle);
    Q_INVOKABLE static bool hasFuelType(const tarvo::Vehicle &vehicle);
    // "or similar" and the size when the car stands for its class; empty otherwise.
    Q_INVOKABLE static QString orSimilarLine(const tarvo::Vehicle &vehicle);
    // The first price, symbol then amount with exactly two decimals and a point whatever the
    // locale ("€45.00"); "0.00" for a car without a price; empty for an amount that is no
    // finite number.
    Q_INVOKABLE static QString priceText(const tarvo::Vehicle &vehicle);
    // The rate reference of the first price: the offer's cost id; empty when there is none.
    Q_INVOKABLE static QString costId(const tarvo::Vehicle &vehicle);
    // The search's availability reference of the results' answer; empty without an answer.
    Q_INVOKABLE static QString referenceAvail(const tarvo::ResultsViewModel *results);

private:
    ResultsDisplay() = default;
};

} // namespace tarvo
