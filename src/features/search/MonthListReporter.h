#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// Writes where the month list stands, on every change of its scroll offset, to standard output.
class MonthListReporter : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // `months` is the list the calendar shows; only its first entry is read.
    Q_INVOKABLE void report(double offset, double contentHeight, double viewHeight,
                            const QVariantList &months) const;
};

} // namespace tarvo
