// The journey in each way the README lets a host show the kit besides a window of its own: a
// QQuickWidget in a Qt Widgets window, a window the host renders itself, naming the window it
// shows it in or naming none, and a window never shown whose frames the host grabs. A booking
// made there brings up its confirmation on top, and while the host's window is hidden the
// confirmation waits for it to be shown again, without holding the checkout's Back meanwhile;
// the protection options gone back to meanwhile say why they are held. And a window of the
// host's own, declared in its QML, that the host deletes while it is shown.

#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace tarvo;
using namespace Qt::StringLiterals;
using test::Journey;
using test::kQmlMessage;
using test::Shell;

namespace {

// The kit in a Window that the host declares in its QML. A property of its own gives the host's
// window a QML type, and a meta-object, of its own.
const QByteArray kHostWindow = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

Window {
    property bool hostsOwnProperty: true
    width: 390
    height: 844
    StackView {
        objectName: "hostStack"
        anchors.fill: parent
        initialItem: TarvoView { ptid: "fault-table"; fontName: "Lato" }
    }
}
)";

} // namespace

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

    // The host deletes its own window while it shows the kit's results and their pictures are
    // on their way, then its engine: the window says it is hidden as it goes, when it is a Qt
    // Quick window no more, and the kit reads nothing of it from then on (the sanitized build
    // stops at such a read). Pictures drawn in a window deleted while shown stay with Qt 6.4's
    // render context for good, a bare Image's as much as the kit's, so none is drawn yet.
    void aShownWindowTheHostDeletes_data()
    {
        QTest::addColumn<bool>("engineAtOnce");
        QTest::newRow("the engine at once") << true;
        QTest::newRow("the engine once the pictures have come") << false;
    }

    void aShownWindowTheHostDeletes()
    {
        QFETCH(bool, engineAtOnce);
        QTest::failOnWarning(kQmlMessage);
        test::StandinFixture standin;
        auto journey = std::make_unique<Journey>(&standin);
        QVERIFY(journey->harness.create(kHostWindow));
        QVERIFY(journey->harness.showAndSettle());
        journey->stack = journey->item(u"hostStack"_s);
        QVERIFY(journey->stack && test::findTheView(*journey));
        QVERIFY(journey->pickDublinAirport());
        const auto picturesAsked = [&] {
            const auto requests = standin.server.requests();
            return std::count_if(requests.cbegin(), requests.cend(), [](const auto &request) {
                return request.path.contains(u"/images/vehicles/"_s);
            });
        };
        standin.server.holdAnswers();
        QVERIFY(journey->harness.tap(u"searchButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(journey->arrived(u"/avail"_s), 1, 20'000);
        standin.server.releaseOldestAnswer();
        QVERIFY(journey->settled(2) && journey->waitForItem(u"carCard_0"_s));
        QTRY_VERIFY_WITH_TIMEOUT(picturesAsked() > 0, 20'000);
        QVERIFY(journey->harness.window().isVisible());

        const QPointer<QQuickItem> view = journey->navigator;
        journey->harness.deleteHostWindow();
        QVERIFY(view.isNull());
        standin.server.holdAnswers(false);
        if (!engineAtOnce) {
            standin.server.releaseAnswers();
            QTest::qWait(500);
        }
        journey.reset();
        standin.server.releaseAnswers();
    }
};

QTEST_MAIN(TestHostShapes)
#include "tst_hostshapes.moc"
