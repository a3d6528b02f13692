// The host moves its StackView as it likes, with the kit's view as the README shows it, and the
// screens the host leaves under a confirmation stay out of the traveller's way: nothing prints,
// nothing stays locked, and the keyboard focus is where the traveller is.

#include "JourneyDriver.h"
#include "LogCapture.h"

#include "models/availability/SearchCriteria.h"

#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;
using standin::Fault;
using standin::FaultMode;
using test::Journey;

namespace {

// Any message QML prints about a file of the kit's (a TypeError, a binding gone wrong).
const QRegularExpression kQmlMessage(u"\\.qml(:\\d+)*:|TypeError"_s);

QStringList qmlMessages(const test::LogCapture &log)
{
    return log.lines().filter(kQmlMessage);
}

// Runs `code` on the host's StackView, as a host's own QML would.
void hostDoes(Journey &journey, const QString &code)
{
    QQmlExpression expression(qmlContext(journey.stack), journey.stack, code);
    expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
}

// Whether `item` is `ancestor` or lies inside it.
bool isWithin(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// Presses Tab (Shift+Tab `backwards`) until the control called `name` has the keyboard focus.
bool tabTo(Journey &journey, const QString &name, bool backwards = false)
{
    QQuickWindow &window = journey.harness.window();
    for (int presses = 0; presses < 60; ++presses) {
        QQuickItem *target = journey.item(name);
        if (target && window.activeFocusItem() == target)
            return true;
        QTest::keyClick(&window, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return false;
}

bool isBusy(Journey &journey)
{
    return journey.stack->property("busy").toBool();
}

// Whether all of `item` is on screen: visible, in the window and not scrolled out of sight.
bool wholeInSight(QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip() && !p->mapRectToScene(QRectF(0, 0, p->width(), p->height())).contains(box))
            return false;
    }
    return QRectF(QPointF(0, 0), item->window()->size()).contains(box);
}

} // namespace

class TestHostMoves : public QObject
{
    Q_OBJECT

    static std::unique_ptr<Journey> atProtectionOptions()
    {
        auto journey = std::make_unique<Journey>();
        const bool ready = journey->open(test::tarvoViewInStack) && journey->pickDublinAirport()
                           && journey->searchCars() && journey->viewDeal()
                           && journey->continueToProtection() && journey->harness.waitUntilStill();
        return ready ? std::move(journey) : nullptr;
    }

    static std::unique_ptr<Journey> atCheckout()
    {
        auto journey = atProtectionOptions();
        const bool ready = journey && journey->continueToCheckout()
                           && journey->fillDriverAndConsent() && journey->harness.waitUntilStill();
        return ready ? std::move(journey) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    // The host takes the kit's screens off with its own animated moves while "Protection
    // options" is on top: the screens under it, which own what it shows, stay until it has slid
    // out, so nothing prints; and the traveller books from the search again.
    void hostMovesOverTheProtectionOptions_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("depthAfter");
        QTest::addColumn<bool>("overHostPage");
        QTest::newRow("pop(null)") << u"pop(null)"_s << 1 << false;
        QTest::newRow("pop(get(0))") << u"pop(get(0))"_s << 1 << false;
        QTest::newRow("replace() above the view")
            << u"replace(get(1), Qt.createQmlObject('import QtQuick; Item {}', get(0)))"_s << 2
            << false;
        // The host's page slides out, and the kit's screens under it go after it.
        QTest::newRow("pop(null) under a page of the host's") << u"pop(null)"_s << 1 << true;
    }

    void hostMovesOverTheProtectionOptions()
    {
        QFETCH(QString, move);
        QFETCH(int, depthAfter);
        QFETCH(bool, overHostPage);
        test::LogCapture log;
        const std::unique_ptr<Journey> journey = atProtectionOptions();
        QVERIFY2(journey, "the journey did not reach the protection options");
        if (overHostPage) {
            hostDoes(*journey, u"push(Qt.createQmlObject('import QtQuick; Item {}', get(0)))"_s);
            QVERIFY(journey->settled(5));
        }
        hostDoes(*journey, move);
        QVERIFY(isBusy(*journey));
        QVERIFY(journey->settled(depthAfter));
        QVERIFY(journey->harness.waitUntilStill());
        if (depthAfter > 1) {
            hostDoes(*journey, u"pop()"_s);
            QVERIFY(journey->settled(1));
        }
        // The screens taken off have gone, and what they owned with them.
        QTRY_VERIFY(!journey->selection() && !journey->costs());
        QCOMPARE(qmlMessages(log), QStringList());

        QVERIFY(journey->searchCars() && journey->viewDeal() && journey->continueToProtection()
                && journey->continueToCheckout() && journey->fillDriverAndConsent());
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        QVERIFY(journey->settled(6));
        QVERIFY(journey->waitForItem(u"confirmationHeader"_s));
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(qmlMessages(log), QStringList());
    }

    // The host pops the checkout while it slides in over the protection options: the traveller
    // is back on the protection options and "Continue to checkout" holds the car again.
    void hostPopsTheCheckoutAsItSlidesIn_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("as it comes in") << 0;
        QTest::newRow("halfway") << 150;
    }

    void hostPopsTheCheckoutAsItSlidesIn()
    {
        QFETCH(int, afterMs);
        test::LogCapture log;
        const std::unique_ptr<Journey> journey = atProtectionOptions();
        QVERIFY2(journey, "the journey did not reach the protection options");
        QVERIFY(journey->harness.tap(u"continueToCheckoutButton"_s));
        // On a machine too busy to catch the slide, the host pops a checkout that is in: the
        // traveller is back on the protection options all the same.
        QVERIFY(QTest::qWaitFor([&] { return journey->depth() == 5; }, 20'000));
        QTest::qWait(afterMs);
        hostDoes(*journey, u"pop()"_s);
        QVERIFY(journey->settled(4));
        QVERIFY(journey->harness.waitUntilStill());
        journey->harness.screenshot(u"host_moves_checkout_popped_"_s + QString::number(afterMs));

        QQuickItem *button = journey->item(u"continueToCheckoutButton"_s);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QVERIFY(journey->continueToCheckout());
        QCOMPARE(journey->arrived(u"/preRes"_s), 2);
        QCOMPARE(qmlMessages(log), QStringList());
    }

    // A sheet is open on a screen that the confirmation comes to cover: the sheet closes, and
    // the confirmation takes the keyboard focus. Tab walks the confirmation alone.
    void theConfirmationTakesTheFocusFromASheetBelow_data()
    {
        QTest::addColumn<QString>("hostMove");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("confirmedAt");
        QTest::newRow("no sheet") << QString() << QString() << QString() << 6;
        QTest::newRow("checkout's pay-later note")
            << QString() << u"payOnArrivalRow"_s << u"payLaterTitle"_s << 6;
        QTest::newRow("Your rental's important info, the host back there")
            << u"pop(get(2))"_s << u"importantInfoLink"_s << u"importantInfoSheet"_s << 4;
    }

    void theConfirmationTakesTheFocusFromASheetBelow()
    {
        QFETCH(QString, hostMove);
        QFETCH(QString, opener);
        QFETCH(QString, sheet);
        QFETCH(int, confirmedAt);
        test::LogCapture log;
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        QQuickWindow &window = journey->harness.window();
        journey->standin.server.holdAnswers();
        QVERIFY(tabTo(*journey, u"bookButton"_s));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(journey->checkout()->isLoading());
        if (!hostMove.isEmpty()) {
            hostDoes(*journey, hostMove);
            QVERIFY(journey->settled(confirmedAt - 1));
        }
        if (!opener.isEmpty()) {
            QVERIFY(tabTo(*journey, opener, true));
            QTest::keyClick(&window, Qt::Key_Return);
            QVERIFY(journey->waitForItem(sheet));
            QVERIFY(journey->harness.waitUntilStill());
        }

        journey->standin.server.releaseAnswers();
        QVERIFY(journey->settled(confirmedAt));
        QVERIFY(journey->waitForItem(u"confirmationHeader"_s));
        QVERIFY(journey->harness.waitUntilStill());
        journey->harness.screenshot(u"host_moves_confirmation_over_"_s
                                    + (opener.isEmpty() ? u"checkout"_s : opener));
        QQuickItem *confirmation = journey->top();
        QVERIFY(sheet.isEmpty() || !journey->item(sheet));
        QVERIFY2(isWithin(confirmation, window.activeFocusItem()),
                 qPrintable(QDebug::toString(window.activeFocusItem())));
        for (int presses = 0; presses < 12; ++presses) {
            QTest::keyClick(&window, Qt::Key_Tab);
            QVERIFY2(isWithin(confirmation, window.activeFocusItem()),
                     qPrintable(QDebug::toString(window.activeFocusItem())));
        }
        QVERIFY(sheet.isEmpty() || !journey->item(sheet));
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(qmlMessages(log), QStringList());
    }

    // Book by Return where an earlier attempt may have booked the car and the hold has lapsed:
    // the checkout offers no action, and the focus goes to the hint that says the way on, in
    // sight with its ring; from there the keys lead back.
    void theCheckoutWithoutAnActionKeepsTheFocus()
    {
        test::LogCapture log;
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        QQuickWindow &window = journey->harness.window();
        journey->setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
        QVERIFY(tabTo(*journey, u"bookButton"_s));
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::OutcomeUnknown, 10000);
        journey->clearFaults();
        QTRY_VERIFY(journey->item(u"bookButton"_s)->isEnabled());
        QVERIFY(tabTo(*journey, u"bookButton"_s));
        // Return asks whether to book again, and the focus stays on the answer; the repeats of
        // a key held down do not answer, however long it is held.
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::AskingToBookAgain);
        QQuickItem *book = journey->item(u"bookButton"_s);
        QCOMPARE(window.activeFocusItem(), book);
        QCOMPARE(book->property("text").toString(), u"Book again"_s);
        QTest::qWait(1100);
        QTest::simulateEvent(&window, true, Qt::Key_Return, {}, u"\r"_s, true);
        QTest::simulateEvent(&window, false, Qt::Key_Return, {}, u"\r"_s, false);
        QTest::qWait(300);
        QCOMPARE(journey->asked(u"/makeRes"_s), 1);
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::HoldLapsed, 10000);
        QVERIFY(!checkout->canHoldAgain());

        QQuickItem *hint = journey->item(u"bookingNextStep"_s);
        QVERIFY(hint);
        QTRY_COMPARE(window.activeFocusItem(), hint);
        QVERIFY(journey->harness.waitUntilStill());
        QVERIFY(wholeInSight(hint));
        QVERIFY(hint->property("visualFocus").toBool());
        journey->harness.screenshot(u"host_moves_no_action_checkout_focus"_s);

        QVERIFY(tabTo(*journey, u"checkoutBackButton"_s));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(journey->settled(4));
        QCOMPARE(qmlMessages(log), QStringList());
    }
};

QTEST_MAIN(TestHostMoves)
#include "tst_hostmoves.moc"
