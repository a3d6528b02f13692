// The journey in each way the README lets a host show the kit besides a window of its own: a
// QQuickWidget in a Qt Widgets window, a window the host renders itself, naming the window it
// shows it in or naming none, and a window never shown whose frames the host grabs. A booking
// made there brings up its confirmation on top, and while the host's window is hidden the
// confirmation waits for it to be shown again, without holding the checkout's Back meanwhile;
// the protection options gone back to meanwhile say why they are held.

#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"

#include <QQuickItem>
#include <QTest>
#include <QWindow>

using namespace tarvo;
using namespace Qt::StringLiterals;
using test::Journey;
using test::kQmlMessage;
using test::Shell;

class TestHostShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::searchFromTheNextWeek(QDate(2027, 6, 7)); }
    void cleanup() { test::forgetOwedBookings(); }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    void theConfirmationComesOnTop_data()
    {
        QTest::addColumn<Shell>("shell");
        QTest::addColumn<bool>("hideWhileBooking");
        // While the host's window is hidden, the traveller takes the checkout's Back: the host
        // may show the kit's frames where the kit cannot tell.
        QTest::addColumn<bool>("backWhileHidden");
        QTest::newRow("a QQuickWidget") << Shell::quickWidget << false << false;
        QTest::newRow("a QQuickWidget, its window hidden while booking")
            << Shell::quickWidget << true << false;
        QTest::newRow("rendered by the host into its window")
            << Shell::hostRenderedIntoWindow << false << false;
        QTest::newRow("rendered by the host into its window, hidden while booking")
            << Shell::hostRenderedIntoWindow << true << false;
        QTest::newRow("rendered by the host into its window, hidden while booking, back taken")
            << Shell::hostRenderedIntoWindow << true << true;
        QTest::newRow("rendered by the host, no window named")
            << Shell::hostRendered << false << false;
        QTest::newRow("grabbed by the host frame after frame, never shown")
            << Shell::hostGrabbed << false << false;
    }

    void theConfirmationComesOnTop()
    {
        QFETCH(Shell, shell);
        QFETCH(bool, hideWhileBooking);
        QFETCH(bool, backWhileHidden);
        QTest::failOnWarning(kQmlMessage);
        Journey journey(nullptr, {390, 844}, shell);
        QVERIFY(test::openInHost(journey));
        // Never shown by itself: only the host's window brings the kit on screen.
        QVERIFY(!journey.harness.window().isVisible());
        QVERIFY(test::toCheckout(journey));
        if (shell == Shell::hostRenderedIntoWindow)
            QVERIFY(journey.harness.showInHostWindow());
        journey.standin.server.holdAnswers();
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 1);
        journey.standin.server.holdAnswers(false);
        QWindow *hostWindow = journey.harness.hostWindow();
        if (hideWhileBooking) {
            QVERIFY(hostWindow);
            hostWindow->hide();
        }
        journey.standin.server.releaseAnswers();
        BookingLedger &ledger = CheckoutService::shared().ledger();
        QTRY_VERIFY_WITH_TIMEOUT(!ledger.isBookingUnderWay(), 20'000);
        int confirmedAt = 6;
        if (hideWhileBooking) {
            // Out of sight, it stays owed, and is shown once the window is back. Nowhere on its
            // way to the screen, it holds no Back.
            QTest::qWait(500);
            QCOMPARE(journey.depth(), 5);
            QVERIFY(ledger.owedConfirmation());
            QQuickItem *back = journey.item(u"checkoutBackButton"_s);
            QVERIFY(back);
            QTRY_VERIFY(back->isEnabled());
            if (backWhileHidden) {
                QVERIFY(journey.harness.tap(u"checkoutBackButton"_s));
                QVERIFY(journey.settled(4));
                QVERIFY(journey.item(u"optionsBackButton"_s)->isEnabled());
                QVERIFY(ledger.owedConfirmation());
                // The choices and "Continue to checkout" are held, and the screen says why.
                const QString made = u"Your booking has been made. Booking ID: %1"_s.arg(
                    journey.checkout()->confirmationId());
                const auto saysWhy = [&journey, &made] {
                    QVERIFY(!journey.item(u"continueToCheckoutButton"_s)->isEnabled());
                    QVERIFY(journey.showWhole(u"leftBookingMessage"_s));
                    QCOMPARE(journey.item(u"leftBookingMessage"_s)->property("text").toString(),
                             made);
                };
                saysWhy();
                if (QTest::currentTestFailed())
                    return;
                test::screenshotEachReading(journey, u"host_shapes_options_booking_made"_s);
                // Back to the rental and on again to the same car: the booked car is not
                // offered for booking again while its confirmation is owed.
                QVERIFY(journey.harness.tap(u"optionsBackButton"_s));
                QVERIFY(journey.settled(3));
                QVERIFY(journey.continueToProtection());
                saysWhy();
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(ledger.owedConfirmation());
                confirmedAt = 5;
            }
            hostWindow->show();
            QVERIFY(QTest::qWaitForWindowExposed(hostWindow));
        }
        QVERIFY(journey.harness.waitFor(u"confirmationHeader"_s));
        QVERIFY(journey.settled(confirmedAt));
        QCOMPARE(journey.top()->objectName(), u"confirmationScreen"_s);
        QVERIFY(!ledger.owedConfirmation());
        // Shown, the confirmation no longer holds the options under it, nor says so there.
        if (backWhileHidden) {
            QQuickItem *options = nullptr;
            QMetaObject::invokeMethod(journey.stack, "get", Q_RETURN_ARG(QQuickItem *, options),
                                      Q_ARG(int, confirmedAt - 2));
            QQuickItem *said =
                options ? options->findChild<QQuickItem *>(u"leftBookingMessage"_s) : nullptr;
            QVERIFY(said);
            QTRY_COMPARE(said->property("text").toString(), QString());
        }
        QVERIFY(journey.harness.waitUntilStill());
        static const QRegularExpression notAWord(u"[^A-Za-z0-9]+"_s);
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(notAWord, u"_"_s);
        journey.harness.screenshot(u"host_shapes_confirmation_"_s + row);
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);
    }
};

QTEST_MAIN(TestHostShapes)
#include "tst_hostshapes.moc"
