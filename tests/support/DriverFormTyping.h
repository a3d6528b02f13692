#pragma once

#include "QuickHarness.h"

#include "features/checkout/DriverDetailsForm.h"

#include <QQuickItem>
#include <QString>
#include <QTest>

namespace tarvo::test {

// Types into the checkout's driver form as a traveller does, through the window's events.
class DriverFormTyping
{
public:
    explicit DriverFormTyping(QuickHarness &harness)
        : m_harness(harness)
    {
    }

    QQuickItem *item(const QString &name) const
    {
        return QuickHarness::findItem(m_harness.window().contentItem(), name);
    }
    QQuickItem *field(DriverDetailsField which) const
    {
        return item(QStringLiteral("driverField_") + QString::number(int(which)));
    }

    void tapField(DriverDetailsField which)
    {
        QQuickItem *target = field(which);
        QuickHarness::scrollIntoView(target);
        QTest::mouseClick(&m_harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(target));
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&m_harness.window(), c.toLatin1());
    }
    void key(Qt::Key key) { QTest::keyClick(&m_harness.window(), key); }
    // A tap on the screen beside the fields, which ends the editing.
    void tapBeside()
    {
        QQuickItem *title = item(QStringLiteral("driverDetailsTitle"));
        QuickHarness::scrollIntoView(title);
        const QPointF at = title->mapToScene(QPointF(title->width() - 2, title->height() / 2));
        QTest::mouseClick(&m_harness.window(), Qt::LeftButton, {}, at.toPoint());
    }

    // A valid driver: Return through the names and the e-mail, a tap into the dialing code and
    // the flight, and a tap beside the form at the end.
    void fillDriver()
    {
        tapField(DriverDetailsField::FirstName);
        type(QStringLiteral("Anne"));
        key(Qt::Key_Return);
        type(QStringLiteral("Byrne"));
        key(Qt::Key_Return);
        type(QStringLiteral("anne@example.ie"));
        key(Qt::Key_Return);
        type(QStringLiteral("871234567"));
        tapField(DriverDetailsField::DialingCode);
        type(QStringLiteral("353"));
        tapField(DriverDetailsField::FlightDetail);
        type(QStringLiteral("EI 123"));
        tapBeside();
    }

private:
    QuickHarness &m_harness;
};

} // namespace tarvo::test
