// What a booking leaves behind is the kit's, not a view's or a screen's: a host that takes the
// TarvoView itself away while "/makeRes" is on its way, or shows a new one, still gets one
// booking, its confirmation or its failure told, and every later checkout of a car that may be
// booked says so. The host pushes the kit as a Component, so its StackView owns the view.

#include "HeldKey.h"
#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;
using standin::Fault;
using standin::FaultMode;
using test::findTheView;
using test::hostDoes;
using test::Journey;
using test::kOutcomeUnknown;
using test::kQmlMessage;
using test::openInHost;
using test::refusedWhileNoViewIsShown;
using test::toCheckout;

namespace {

const QString kBookAgainQuestion =
    u"Your earlier attempt may have booked this car already. Book it again only if no "
    "confirmation has reached your email."_s;

const QString kUnderWay = u"Another booking is on its way. Please wait for its outcome before "
                          "you book again."_s;

// From the search panel to a booking whose answer never came: the car may be booked, and the
// book button is on again.
bool bookUnanswered(Journey &journey)
{
    if (!openInHost(journey) || !toCheckout(journey))
        return false;
    journey.setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
    if (!journey.harness.tap(u"bookButton"_s)
        || !QTest::qWaitFor(
            [&] {
                return journey.checkout()->bookingState()
                       == CheckoutViewModel::BookingState::OutcomeUnknown;
            },
            20'000))
        return false;
    journey.clearFaults();
    return QTest::qWaitFor([&] { return journey.item(u"bookButton"_s)->isEnabled(); })
           && journey.harness.waitUntilStill();
}

} // namespace

class TestBookingKept : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::searchFromTheNextWeek(QDate(2026, 12, 13)); }
    void cleanup()
    {
        test::forgetOwedBookings();
        CheckoutViewModel::setBookAgainPause(std::nullopt);
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    // The host takes the view away while the booking is on its way: the service books once,
    // and the next view shown brings up the confirmation, or tells the failure. A view shown at
    // once, before the answer, lets the traveller go on but says so on Book.
    void theViewGoesWhileBooking_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<bool>("newViewAtOnce");
        QTest::addColumn<int>("status");
        QTest::newRow("clear(), then a new view, booked") << u"clear()"_s << false << 200;
        QTest::newRow("clear(), then a new view, refused") << u"clear()"_s << false << 500;
        QTest::newRow("a new view in its place, booked") << u"replace(null, kit)"_s << true << 200;
        QTest::newRow("a new view in its place, refused") << u"replace(null, kit)"_s << true << 500;
    }

    void theViewGoesWhileBooking()
    {
        QFETCH(QString, removal);
        QFETCH(bool, newViewAtOnce);
        QFETCH(int, status);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(openInHost(journey));
        QVERIFY(toCheckout(journey));
        if (status != 200)
            journey.standin.server.setNextStatus(status, "{\"name\":\"Error\",\"message\":\"no\"}");
        // The booking's answer is held; the next view's requests are answered.
        journey.standin.server.holdAnswers();
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 1);
        journey.standin.server.holdAnswers(false);
        const QPointer<QQuickItem> oldJourney = journey.navigator;
        hostDoes(journey, removal);
        // The stack owned the view: it is gone, and its journey with it.
        QTRY_VERIFY(!oldJourney);
        journey.navigator = nullptr;
        journey.environment = nullptr;

        if (newViewAtOnce) {
            QVERIFY(findTheView(journey));
            QVERIFY(toCheckout(journey));
            QVERIFY(journey.harness.tap(u"bookButton"_s));
            QQuickItem *message = journey.harness.waitFor(u"bookingMessage"_s);
            QVERIFY(message);
            QCOMPARE(message->property("text").toString(), kUnderWay);
            QVERIFY(journey.harness.waitUntilStill());
            journey.harness.screenshot(u"booking_kept_another_on_its_way"_s);
            QCOMPARE(journey.asked(u"/makeRes"_s), 1);
        }
        journey.standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!CheckoutService::shared().ledger().isBookingUnderWay(), 20'000);
        if (!newViewAtOnce) {
            QCOMPARE(journey.depth(), 0);
            hostDoes(journey, u"push(kit)"_s);
            QVERIFY(findTheView(journey));
        }
        if (status == 200) {
            // On top of whatever the new view shows.
            QVERIFY(journey.harness.waitFor(u"confirmationHeader"_s));
            QVERIFY(journey.settled(newViewAtOnce ? 6 : 2));
            QCOMPARE(journey.top()->objectName(), u"confirmationScreen"_s);
            QVERIFY(journey.harness.waitUntilStill());
            // The costs went with the view; the booking kept its own.
            QVERIFY(journey.harness.tap(u"importantInfoLink"_s));
            QQuickItem *sheet = journey.harness.waitFor(u"importantInfoSheet"_s);
            QVERIFY(sheet);
            QTRY_VERIFY(
                test::QuickHarness::findAll(sheet, u"importantInfoPlaceholder"_s).isEmpty());
            QVERIFY(!test::QuickHarness::findItem(sheet, u"importantInfoFailureMessage"_s));
        } else if (newViewAtOnce) {
            // Told on the checkout that waited for it.
            QQuickItem *message = journey.harness.waitFor(u"bookingMessage"_s);
            QVERIFY(message);
            QTRY_COMPARE(message->property("text").toString(),
                         u"We could not make your booking. Please try again."_s);
            QVERIFY(!CheckoutService::shared().ledger().hasOwedFailure());
            QVERIFY(journey.item(u"bookButton"_s)->isEnabled());
        } else {
            QQuickItem *told = journey.harness.waitFor(u"bookingFailureMessage"_s);
            QVERIFY(told);
            QCOMPARE(told->property("text").toString(),
                     u"We could not make your booking. Please try again."_s);
            QVERIFY(journey.harness.waitUntilStill());
            journey.harness.screenshot(u"booking_kept_failure_told"_s);
            QVERIFY(journey.harness.tap(u"bookingFailureCloseButton"_s));
            QTRY_VERIFY(!CheckoutService::shared().ledger().hasOwedFailure());
        }
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
    }

    // A failure told on a new view's sheet that a page of the host's covers before it is read
    // stays owed, and is told again once the journey is back in front; read, it goes.
    void aCoveredFailureIsToldAgain()
    {
        QTest::failOnWarning(kQmlMessage);
        BookingLedger &ledger = CheckoutService::shared().ledger();
        Journey journey;
        QVERIFY(openInHost(journey));
        QVERIFY(toCheckout(journey));
        QVERIFY(refusedWhileNoViewIsShown(journey));
        QVERIFY(journey.harness.waitFor(u"bookingFailureMessage"_s));
        QVERIFY(journey.harness.waitUntilStill());
        hostDoes(journey, u"push(Qt.createQmlObject('import QtQuick; Item {}', get(0)))"_s);
        QVERIFY(journey.settled(2));
        QVERIFY(journey.harness.waitUntilStill());
        QTRY_VERIFY(!journey.item(u"bookingFailureMessage"_s));
        QVERIFY(ledger.hasOwedFailure());

        hostDoes(journey, u"pop()"_s);
        QVERIFY(journey.settled(1));
        QQuickItem *told = journey.harness.waitFor(u"bookingFailureMessage"_s);
        QVERIFY(told);
        QCOMPARE(told->property("text").toString(),
                 u"We could not make your booking. Please try again."_s);
        QVERIFY(journey.harness.waitUntilStill());
        QVERIFY(journey.harness.tap(u"bookingFailureCloseButton"_s));
        QTRY_VERIFY(!ledger.hasOwedFailure());
        QTRY_VERIFY(!journey.item(u"bookingFailureMessage"_s));
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
    }

    // The host makes the next view itself and pushes it: the failure owed is told in that
    // view's own window once it is on screen, and stays owed until the traveller closes it.
    void aViewTheHostMakesTellsTheFailure_data()
    {
        QTest::addColumn<test::Failure>("failure");
        QTest::addColumn<QString>("showNext");
        QTest::addColumn<QString>("told");
        const QString refused = u"We could not make your booking. Please try again."_s;
        QTest::newRow("made in the stack, refused")
            << test::Failure::refused << u"push(kit.createObject(stack))"_s << refused;
        QTest::newRow("made in the stack, answer lost")
            << test::Failure::answerLost << u"push(kit.createObject(stack))"_s << kOutcomeUnknown;
        QTest::newRow("made without a parent, refused")
            << test::Failure::refused << u"push(kit.createObject(null))"_s << refused;
    }

    void aViewTheHostMakesTellsTheFailure()
    {
        QFETCH(test::Failure, failure);
        QFETCH(QString, showNext);
        QFETCH(QString, told);
        QTest::failOnWarning(kQmlMessage);
        QTest::failOnWarning(QRegularExpression(u"cannot find any window"_s));
        BookingLedger &ledger = CheckoutService::shared().ledger();
        Journey journey;
        QVERIFY(openInHost(journey));
        QVERIFY(toCheckout(journey));
        QVERIFY(refusedWhileNoViewIsShown(journey, failure, showNext));
        QVERIFY(journey.settled(1));
        QQuickItem *message = journey.harness.waitFor(u"bookingFailureMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), told);
        QVERIFY(ledger.hasOwedFailure());
        QVERIFY(journey.harness.waitUntilStill());
        static const QRegularExpression notAWord(u"[^A-Za-z0-9]+"_s);
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(notAWord, u"_"_s);
        journey.harness.screenshot(u"booking_kept_host_made_view_"_s + row);
        QVERIFY(journey.harness.tap(u"bookingFailureCloseButton"_s));
        QTRY_VERIFY(!ledger.hasOwedFailure());
        QTRY_VERIFY(!journey.item(u"bookingFailureMessage"_s));
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
    }

    // The host takes the checkout off while its booking is on its way, and the service refuses
    // the booking: "Protection options", left on top, says so, and then nothing is owed.
    void aFailureIsToldOnTheScreenLeftOnTop()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(openInHost(journey));
        QVERIFY(toCheckout(journey));
        journey.standin.server.setNextStatus(
            500, R"({"name":"InternalServerError","message":"no","userMessage":"","traceId":""})");
        journey.standin.server.holdAnswers();
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 1);
        journey.standin.server.holdAnswers(false);
        hostDoes(journey, u"pop()"_s);
        QVERIFY(journey.settled(4));
        journey.standin.server.releaseAnswers();
        QQuickItem *message = journey.harness.waitFor(u"leftBookingMessage"_s);
        QVERIFY(message);
        QTRY_COMPARE(message->property("text").toString(),
                     u"We could not make your booking. Please try again."_s);
        QTRY_VERIFY(!CheckoutService::shared().ledger().hasOwedFailure());
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"booking_kept_failure_on_the_options"_s);
        // A new hold, a clean checkout.
        QVERIFY(journey.continueToCheckout());
        QQuickItem *checkoutMessage = journey.item(u"bookingMessage"_s);
        QVERIFY(!checkoutMessage || !checkoutMessage->isVisible());
        QVERIFY(journey.item(u"bookButton"_s)->isEnabled());
    }

    // A booking that went out without an answer may have booked the car: a checkout of the same
    // car at the same place and dates says so, whichever search or view found it; a checkout of
    // another car does not.
    void theDoubtStaysWithTheCar_data()
    {
        QTest::addColumn<QString>("detour");
        QTest::newRow("another car, then back") << u"another car"_s;
        QTest::newRow("the host clears its stack, then a new search") << u"clear()"_s;
        QTest::newRow("the host pops to the search panel, then a new search") << u"pop(null)"_s;
    }

    void theDoubtStaysWithTheCar()
    {
        QFETCH(QString, detour);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(openInHost(journey));
        QVERIFY(toCheckout(journey));
        journey.setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(journey.checkout()->bookingState(),
                                  CheckoutViewModel::BookingState::OutcomeUnknown, 20'000);
        journey.clearFaults();

        if (detour == u"another car"_s) {
            QVERIFY(journey.popTo(2));
            const QList<QQuickItem *> deals = test::QuickHarness::findAll(
                journey.harness.window().contentItem(), u"viewDealButton"_s);
            QVERIFY(deals.size() > 1);
            test::QuickHarness::scrollIntoView(deals.at(1));
            QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                              test::QuickHarness::centreOf(deals.at(1)));
            QVERIFY(journey.settled(3));
            QVERIFY(journey.continueToProtection());
            QVERIFY(journey.popTo(2));
            QVERIFY(journey.viewDeal());
        } else {
            hostDoes(journey, detour);
            if (detour == u"clear()"_s) {
                QTRY_VERIFY(journey.depth() == 0);
                hostDoes(journey, u"push(kit)"_s);
            }
            QVERIFY(findTheView(journey));
            QVERIFY(journey.settled(1));
            QVERIFY(journey.pickDublinAirport() && journey.searchCars() && journey.viewDeal());
        }
        QVERIFY(journey.continueToProtection() && journey.continueToCheckout());
        QQuickItem *message = journey.harness.waitFor(u"bookingMessage"_s);
        QVERIFY(message);
        QTRY_COMPARE(message->property("text").toString(), kOutcomeUnknown);
        QVERIFY(journey.checkout()->mayBeBooked());
        QVERIFY(journey.harness.waitUntilStill());
        static const QRegularExpression notAWord(u"[^A-Za-z0-9]+"_s);
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(notAWord, u"_"_s);
        journey.harness.screenshot(u"booking_kept_doubt_"_s + row);
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);

        // Book sends nothing by itself: it asks, in place, and only a later, deliberate tap of
        // its answer books the car again. Two taps on top of each other are no answer.
        if (!journey.checkout()->canBook())
            QVERIFY(journey.fillDriverAndConsent());
        QQuickItem *book = journey.item(u"bookButton"_s);
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(journey.checkout()->bookingState(),
                     CheckoutViewModel::BookingState::AskingToBookAgain);
        QCOMPARE(message->property("text").toString(), kBookAgainQuestion);
        QCOMPARE(book->property("text").toString(), u"Book again"_s);
        QVERIFY(book->isEnabled());
        journey.doubleTap(book);
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"booking_kept_doubt_asked_"_s + row);
        QTest::qWait(1000);
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QVERIFY(journey.harness.waitFor(u"confirmationHeader"_s));
        QVERIFY(journey.settled(6));
        QCOMPARE(journey.arrived(u"/makeRes"_s), 2);
        QVERIFY(!CheckoutService::shared().ledger().mayHaveBooked(journey.checkout()->car()));
    }

    // Asked whether to book again, the traveller goes back instead: the screen below says what
    // is known of the car, and the checkout, on again, asks once more before it sends.
    void leavingTheQuestionAsksAgain()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(bookUnanswered(journey));
        CheckoutViewModel *checkout = journey.checkout();
        // Its own attempt went unanswered: a tap asks here too.
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::AskingToBookAgain);
        QVERIFY(journey.harness.tap(u"checkoutBackButton"_s));
        QVERIFY(journey.settled(4));
        QQuickItem *left = journey.harness.waitFor(u"leftBookingMessage"_s);
        QVERIFY(left);
        QCOMPARE(left->property("text").toString(), kOutcomeUnknown);
        QVERIFY(journey.continueToCheckout());
        QCOMPARE(journey.checkout(), checkout);
        QTRY_COMPARE(journey.item(u"bookingMessage"_s)->property("text").toString(),
                     kOutcomeUnknown);
        QCOMPARE(journey.item(u"bookButton"_s)->property("text").toString(),
                 u"Book and pay later"_s);
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::AskingToBookAgain);
        QTest::qWait(300);
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
    }

    // A key held on the book button of a car that may be booked asks whether to book it again,
    // and never answers, however its repeats arrive and however long it is held; the focus
    // stays on the answer. Lifted and pressed anew once the question has been read, it books
    // the car once.
    void aHeldKeyNeverAnswersTheQuestion_data()
    {
        test::addHeldKeyRows({Qt::Key_Return, Qt::Key_Space});
        QTest::addRow("Enter, marked pairs") << Qt::Key_Enter << test::KeyRepeats::MarkedPairs;
    }
    void aHeldKeyNeverAnswersTheQuestion()
    {
        QFETCH(Qt::Key, key);
        QFETCH(test::KeyRepeats, form);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(bookUnanswered(journey));
        CheckoutViewModel *checkout = journey.checkout();
        QQuickItem *book = journey.item(u"bookButton"_s);
        book->forceActiveFocus(Qt::TabFocusReason);
        QQuickWindow &window = journey.harness.window();

        // Held for a second and a half, well past the moment from which the question takes an
        // answer.
        test::holdKey(&window, key, form, 30, 50);
        QCOMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::AskingToBookAgain);
        QCOMPARE(window.activeFocusItem(), book);
        QCOMPARE(book->property("text").toString(), u"Book again"_s);
        QTest::qWait(1100);
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);

        QTest::keyClick(&window, key);
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!checkout->isLoading(), 20'000);
        QCOMPARE(journey.asked(u"/makeRes"_s), 2);
    }

    // The host pops the confirmation, while it slides in or once it is on screen: it is not
    // pushed again, and the checkout below says the car is booked, with its booking reference.
    void theHostPopsTheConfirmation_data()
    {
        QTest::addColumn<bool>("whileSliding");
        QTest::newRow("while it slides in") << true;
        QTest::newRow("on screen") << false;
    }

    void theHostPopsTheConfirmation()
    {
        QFETCH(bool, whileSliding);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        QVERIFY(openInHost(journey));
        QVERIFY(toCheckout(journey));
        CheckoutViewModel *checkout = journey.checkout();
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        if (whileSliding) {
            QTRY_VERIFY_WITH_TIMEOUT(
                journey.depth() == 6 && journey.stack->property("busy").toBool(), 20'000);
        } else {
            QVERIFY(journey.harness.waitFor(u"confirmationHeader"_s));
            QVERIFY(journey.settled(6));
        }
        hostDoes(journey, u"pop()"_s);
        QVERIFY(journey.settled(5));
        QTest::qWait(300);
        QVERIFY(journey.settled(5));
        QCOMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::Booked);
        QQuickItem *message = journey.harness.waitFor(u"bookingMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(),
                 u"Your booking has been made. Booking ID: "_s + checkout->confirmationId());
        QVERIFY(!journey.item(u"bookButton"_s)->isEnabled());
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"booking_kept_confirmation_popped"_s
                                   + (whileSliding ? u"_sliding"_s : QString()));
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);
    }
};

QTEST_MAIN(TestBookingKept)
#include "tst_bookingkept.moc"
