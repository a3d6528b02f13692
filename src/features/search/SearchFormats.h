#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// Texts of the search form that are data, not language: they are written in Gregorian ASCII
// digits whatever the device's locale, so what the form shows is what a search sends.
class SearchFormats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList timeSlots READ timeSlotList CONSTANT)

public:
    explicit SearchFormats(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The 48 half-hour slots "00:00", "00:30", …, "23:30".
    static QStringList timeSlots();
    // "dd/MM" of the local calendar day of `date`; empty for an invalid date.
    static QString dayMonth(const QDateTime &date);

    QStringList timeSlotList() const { return timeSlots(); }
    Q_INVOKABLE QString dayMonthText(const QDateTime &date) const { return dayMonth(date); }
};

} // namespace tarvo
