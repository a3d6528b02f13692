/*
 * Fills in the checkout's driver form through mouse and key events sent to the harness's window.
 * Key strokes go to whichever item has focus, so each text depends on the tap or Return before it.
 */
#include "DriverTyping.h"

#include "QuickHarness.h"

#include "features/checkout/DriverDetailsForm.h"

#include <QQuickItem>
#include <QTest>

namespace tarvo::test {

namespace {

void click(QuickHarness &harness, QPointF at)
{
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, at.toPoint());
}

void tapField(QuickHarness &harness, DriverDetailsField which)
{
    QQuickItem *field =
        QuickHarness::findItem(harness.window().contentItem(),
                               QStringLiteral("driverField_") + QString::number(int(which)));
    // With no visible field nothing is tapped, and text typed next goes to whatever still has
    // focus.
    if (!field)
        return;
    QuickHarness::scrollIntoView(field);
    // Events run before the centre is taken, so the click uses the position after scrolling.
    QTest::qWait(30);
    click(harness, QuickHarness::centreOf(field));
}

void type(QuickHarness &harness, const QString &text)
{
    // Only Latin-1 characters can be typed; toLatin1() turns others into 0.
    for (const QChar c : text)
        QTest::keyClick(&harness.window(), c.toLatin1());
}

void next(QuickHarness &harness)
{
    QTest::keyClick(&harness.window(), Qt::Key_Return);
}

} // namespace

void typeDriver(QuickHarness &harness)
{
    tapField(harness, DriverDetailsField::FirstName);
    type(harness, QStringLiteral("Anne"));
    next(harness);
    type(harness, QStringLiteral("Byrne"));
    next(harness);
    type(harness, QStringLiteral("anne@example.ie"));
    next(harness);
    type(harness, QStringLiteral("871234567"));
    tapField(harness, DriverDetailsField::DialingCode);
    type(harness, QStringLiteral("353"));
    tapField(harness, DriverDetailsField::FlightDetail);
    type(harness, QStringLiteral("EI 123"));
    tapBesideDriverForm(harness);
}

void tapBesideDriverForm(QuickHarness &harness)
{
    QQuickItem *title = QuickHarness::findItem(harness.window().contentItem(),
                                               QStringLiteral("driverDetailsTitle"));
    if (!title)
        return;
    QuickHarness::scrollIntoView(title);
    QTest::qWait(30);
    // Two pixels inside the title's right edge, at half its height.
    click(harness, title->mapToScene(QPointF(title->width() - 2, title->height() / 2)));
}

} // namespace tarvo::test
