// What the traveller sees is what gets booked: the choices a pre-reservation carries stay as
// they are until the checkout shows them, a booking on its way ends where the traveller sees
// it, and a hold the service no longer keeps is made again from what the checkout shows before
// anything is booked.

#include "JourneyDriver.h"

#include "components/PriceFormatter.h"
#include "models/availability/SearchCriteria.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using standin::Fault;
using standin::FaultMode;
using test::Journey;

namespace {

const QString kHoldLapsed = u"This car is no longer held for you. Hold it again to book it."_s;
const QString kHoldLapsedAfterUnknown =
    u"This car is no longer held for you. Your earlier attempt may have booked it: check your "
    "email for a confirmation before you hold it again."_s;
const QString kGoBackHint = u"No confirmation? Go back to the protection options and choose "
                            "\"Continue to checkout\" to hold the car again."_s;

using test::hostDoes;
using test::kOutcomeUnknown;
using test::kQmlMessage;

// Whether `item` is on screen: visible, in the window and not clipped out of its scroller.
bool inSight(Journey &journey, QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF window(QPointF(0, 0), journey.harness.window().size());
    return window.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
}

// The bodies that reached the stand-in at `endpoint`, in order.
QList<QJsonObject> bodiesAt(const Journey &journey, const QString &endpoint)
{
    QList<QJsonObject> bodies;
    for (const auto &request : journey.standin.server.requests()) {
        if (request.path.endsWith(endpoint))
            bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    return bodies;
}

} // namespace

class TestBookingPaths : public QObject
{
    Q_OBJECT

    // A journey on the checkout with the driver and the consent filled in.
    static std::unique_ptr<Journey> atCheckout(bool withOptions = true)
    {
        auto journey = std::make_unique<Journey>();
        const bool ready = journey->open() && journey->pickDublinAirport() && journey->searchCars()
                           && journey->viewDeal() && journey->continueToProtection()
                           && (!withOptions || journey->chooseOptions())
                           && journey->continueToCheckout() && journey->fillDriverAndConsent();
        return ready ? std::move(journey) : nullptr;
    }

    // The confirmation of the one booking made, on top of `depth` screens.
    static void verifyConfirmed(Journey &journey, int depth)
    {
        QVERIFY(journey.settled(depth));
        QVERIFY(journey.waitForItem(u"confirmationHeader"_s));
        QCOMPARE(journey.checkout()->bookingState(), CheckoutViewModel::BookingState::Booked);
        QVERIFY(!journey.checkout()->confirmationId().isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    // While "/preRes" is on its way, and while the checkout it asked for is being built, the
    // protection and the add-ons hold still: the checkout shows what it carried, and "/makeRes"
    // books that.
    void choicesHoldStillWhilePreReserving()
    {
        Journey journey;
        QVERIFY(journey.open() && journey.pickDublinAirport() && journey.searchCars()
                && journey.viewDeal() && journey.continueToProtection());
        SelectionViewModel *selection = journey.selection();
        const QString bundle = selection->bundleCodeText();
        const Cost total = *selection->totalCost();
        QQuickItem *card = journey.item(u"bundleCard_1"_s);
        QVERIFY(card);
        // The moment the pre-reservation is made, before its checkout comes.
        bool heldWhenMade = false;
        QObject::connect(journey.checkout(), &CheckoutViewModel::preReservationFinished, card,
                         [&] { heldWhenMade = !card->isEnabled(); });

        journey.standin.server.holdAnswers();
        QVERIFY(journey.harness.tap(u"continueToCheckoutButton"_s));
        // The traveller changes their mind while the car is being held.
        QVERIFY(journey.harness.tap(u"bundleCard_1"_s));
        QQuickItem *increase =
            test::QuickHarness::findItem(journey.item(u"extraRow_0"_s), u"extraIncrease"_s);
        QVERIFY(increase);
        QVERIFY(!increase->isEnabled());
        QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(increase));
        QCOMPARE(selection->bundleCodeText(), bundle);
        QCOMPARE(selection->totalCost()->amount, total.amount);
        journey.harness.screenshot(u"booking_paths_pre_reserving"_s);

        journey.standin.server.releaseAnswers();
        QVERIFY(journey.settled(5));
        QVERIFY(heldWhenMade);
        QVERIFY(journey.waitForItem(u"driverForm"_s));
        const QList<QJsonObject> held = bodiesAt(journey, u"/preRes"_s);
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().value(u"totalAmount"_s).toDouble(), total.amount);
        QCOMPARE(journey.item(u"totalPrice"_s)->property("text").toString(),
                 formattedPrice(total.symbol, total.amount));

        QVERIFY(journey.harness.waitUntilStill());
        QVERIFY(journey.fillDriverAndConsent());
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        verifyConfirmed(journey, 6);
        const QList<QJsonObject> booked = bodiesAt(journey, u"/makeRes"_s);
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked.first().value(u"referenceAvail"_s),
                 held.first().value(u"referenceAvail"_s));
        // The booking's price is the one held.
        QCOMPARE(journey.checkout()->reservation()->rentalSummary.totalPrice.cost.amount,
                 total.amount);
    }

    // A booking on its way cannot be left by the kit's back control or by Escape, nor, once made,
    // the screen its confirmation is on its way to; and when the host takes the checkout off the
    // stack, early or the moment the booking is made, it still ends on its confirmation, never
    // booked a second time.
    void aBookingOnItsWayEndsOnItsConfirmation_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("confirmedAt");
        QTest::newRow("back button") << u"back"_s << 6;
        QTest::newRow("Escape") << u"escape"_s << 6;
        QTest::newRow("host pops the checkout") << u"host"_s << 5;
        QTest::newRow("host pops as the booking is made") << u"host when made"_s << 5;
    }

    void aBookingOnItsWayEndsOnItsConfirmation()
    {
        QFETCH(QString, leave);
        QFETCH(int, confirmedAt);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        const auto hostPops = [&journey] {
            QQmlExpression pop(qmlContext(journey->stack), journey->stack, u"pop()"_s);
            pop.evaluate();
            QVERIFY2(!pop.hasError(), qPrintable(pop.error().toString()));
        };
        // As the booking is made its confirmation is on its way to the screen: the screen on top,
        // the checkout or the protection options, holds Back until it is there.
        std::optional<bool> backHeldWhenMade;
        QObject::connect(checkout, &CheckoutViewModel::reservationMade, journey->stack, [&] {
            QQuickItem *top = journey->top();
            QQuickItem *back = test::QuickHarness::findItem(top, u"checkoutBackButton"_s);
            if (!back)
                back = test::QuickHarness::findItem(top, u"optionsBackButton"_s);
            backHeldWhenMade = back && !back->isEnabled();
        });
        if (leave == u"host when made") {
            // Before the checkout can ask for its confirmation to be built, or while it is.
            QObject::connect(checkout, &CheckoutViewModel::reservationMade, journey->stack,
                             hostPops, Qt::QueuedConnection);
        }
        journey->standin.server.holdAnswers();
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        QVERIFY(checkout->isLoading());

        if (leave == u"back") {
            QQuickItem *back = journey->item(u"checkoutBackButton"_s);
            QVERIFY(back);
            QVERIFY(!back->isEnabled());
            QVERIFY(journey->harness.tap(u"checkoutBackButton"_s));
        } else if (leave == u"escape") {
            QTest::keyClick(&journey->harness.window(), Qt::Key_Escape);
        } else if (leave == u"host") {
            hostPops();
            QVERIFY(journey->settled(4));
            // Nothing on the protection options starts another booking meanwhile, or leaves
            // with the booking on its way.
            QVERIFY(checkout->isLoading());
            QVERIFY(!journey->item(u"continueToCheckoutButton"_s)->isEnabled());
            QVERIFY(!journey->item(u"optionsBackButton"_s)->isEnabled());
        }
        if (leave == u"back" || leave == u"escape") {
            QTest::qWait(100);
            QCOMPARE(journey->depth(), 5);
        }

        QVERIFY(checkout->isLoading());
        journey->standin.server.releaseAnswers();
        verifyConfirmed(*journey, confirmedAt);
        QCOMPARE(backHeldWhenMade, std::optional<bool>(true));
        QTRY_VERIFY(checkout->bookingShown());
        journey->harness.screenshot(u"booking_paths_left_"_s + leave.replace(u' ', u'_'));
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(journey->asked(u"/makeRes"_s), 1);
    }

    // The host takes the kit's screens off its stack, as its own controls do, while the booking
    // is on its way or while nothing is: no QML message is printed, a booking on its way ends on
    // its confirmation on top of whatever kit screen the stack has left (once a page of the
    // host's own on top is gone), and the traveller can book from wherever they are. Nothing is
    // ever booked twice.
    void hostRemovesKitScreens_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<int>("depthAfter");
        QTest::addColumn<bool>("booking");
        // The depth at which the traveller goes on, once the host is done.
        QTest::addColumn<int>("goesOnAt");
        const struct
        {
            const char *name;
            const char *removal;
            int depthAfter;
            int goesOnAt;
        } removals[] = {
            {"pop(null)", "pop(null)", 1, 1},
            {"pop to Your rental", "pop(get(2))", 3, 3},
            {"pop two", "pop(); pop()", 3, 3},
            {"clear()", "clear()", 0, 1},
            {"replace()",
             "replace(get(1), Qt.createQmlObject('import QtQuick; Item { objectName: "
             "\"hostPage\" }', get(0)))",
             2, 1},
        };
        for (const auto &row : removals) {
            for (const bool booking : {true, false}) {
                QTest::addRow("%s, %s", row.name, booking ? "booking" : "idle")
                    << QString::fromLatin1(row.removal) << row.depthAfter << booking
                    << row.goesOnAt;
            }
        }
    }

    void hostRemovesKitScreens()
    {
        QFETCH(QString, removal);
        QFETCH(int, depthAfter);
        QFETCH(bool, booking);
        QFETCH(int, goesOnAt);
        QTest::failOnWarning(kQmlMessage);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        // The host's page on top, or no kit page at all: the host shows the kit's page again.
        const auto hostReturns = [&] {
            if (depthAfter == 0)
                hostDoes(*journey, u"push(kitPage)"_s);
            else if (depthAfter > goesOnAt)
                hostDoes(*journey, u"pop()"_s);
        };
        if (booking) {
            journey->standin.server.holdAnswers();
            QVERIFY(journey->harness.tap(u"bookButton"_s));
            QVERIFY(journey->checkout()->isLoading());
        }
        hostDoes(*journey, removal);
        QVERIFY(journey->settled(depthAfter));

        if (booking) {
            CheckoutViewModel *checkout = journey->checkout();
            QVERIFY(checkout);
            journey->standin.server.releaseAnswers();
            QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                      CheckoutViewModel::BookingState::Booked, 10000);
            if (depthAfter != goesOnAt) {
                // Nowhere of the kit's to show it: it waits for the host.
                QVERIFY(journey->settled(depthAfter));
                QVERIFY(checkout->confirmationOwed());
                QVERIFY(!journey->item(u"confirmationHeader"_s));
                hostReturns();
            }
            verifyConfirmed(*journey, goesOnAt + 1);
            QCOMPARE(journey->top()->objectName(), u"confirmationScreen"_s);
            QTRY_VERIFY(checkout->bookingShown());
            QVERIFY(journey->harness.waitUntilStill());
            static const QRegularExpression notAWord(u"[^A-Za-z0-9]+"_s);
            journey->harness.screenshot(
                u"booking_paths_host_"_s
                + QString::fromLatin1(QTest::currentDataTag()).replace(notAWord, u"_"_s));
            // Its important information: the costs' list that the booking kept, also where the
            // host took the screen that held the costs; never loading rows without end.
            QVERIFY(journey->harness.tap(u"importantInfoLink"_s));
            QQuickItem *sheet = journey->harness.waitFor(u"importantInfoSheet"_s);
            QVERIFY(sheet);
            QTRY_VERIFY(
                test::QuickHarness::findAll(sheet, u"importantInfoPlaceholder"_s).isEmpty());
            QVERIFY(!test::QuickHarness::findItem(sheet, u"importantInfoFailureMessage"_s));
            QVERIFY(!test::QuickHarness::findAll(sheet, u"importantInfoRow"_s).isEmpty());
        } else {
            hostReturns();
            QVERIFY(journey->settled(goesOnAt));
            // On from where the stack stands, to a booking of its own.
            if (goesOnAt == 1)
                QVERIFY(journey->searchCars() && journey->viewDeal());
            QVERIFY(journey->continueToProtection() && journey->continueToCheckout());
            QVERIFY(journey->fillDriverAndConsent());
            QVERIFY(journey->harness.tap(u"bookButton"_s));
            verifyConfirmed(*journey, 6);
        }
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(journey->asked(u"/makeRes"_s), 1);
    }

    // The host pops down to "Your rental" while the booking is on its way, and the traveller
    // goes on to the protection options: they find the booking on its way there, nothing to
    // hold again, and its confirmation comes on top of them.
    void aBookingOnItsWayMeetsTheTravellerOnTheNextScreen()
    {
        QTest::failOnWarning(kQmlMessage);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        journey->standin.server.holdAnswers();
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        hostDoes(*journey, u"pop(get(2))"_s);
        QVERIFY(journey->settled(3));
        QVERIFY(journey->continueToProtection());
        QCOMPARE(journey->checkout(), checkout);
        QVERIFY(checkout->isLoading());
        QVERIFY(!journey->item(u"continueToCheckoutButton"_s)->isEnabled());
        journey->standin.server.releaseAnswers();
        verifyConfirmed(*journey, 5);
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(journey->arrived(u"/preRes"_s), 1);
    }

    // The service no longer holds the car (it restarted, or the hold lapsed): the checkout says
    // so and offers one action, which holds the same offer with the same choices and total
    // again and then books it. Book alone is never sent again meanwhile.
    void aLapsedHoldIsHeldAgainAndBooked_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("lapsed") << false;
        // Booked with Return: the focus the book button lost while the booking was on its way
        // is on "Hold again and book" once that shows, ring and all, and Return there books.
        QTest::newRow("lapsed, by keys") << true;
    }

    void aLapsedHoldIsHeldAgainAndBooked()
    {
        QFETCH(bool, byKeys);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        journey->standin.server.forgetPreReservations();
        QQuickWindow &window = journey->harness.window();
        if (byKeys) {
            journey->item(u"bookButton"_s)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, Qt::Key_Return);
        } else {
            QVERIFY(journey->harness.tap(u"bookButton"_s));
        }
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::HoldLapsed, 10000);
        QVERIFY(journey->waitForItem(u"holdAgainButton"_s));
        QQuickItem *holdAgain = journey->item(u"holdAgainButton"_s);
        if (byKeys) {
            QCOMPARE(window.activeFocusItem(), holdAgain);
            QVERIFY(holdAgain->property("visualFocus").toBool());
        }
        QVERIFY(!journey->item(u"bookButton"_s));
        QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(), kHoldLapsed);
        QVERIFY(!checkout->canBook());
        QVERIFY(journey->harness.waitUntilStill());
        if (byKeys) {
            // In sight, though it came after the focus had moved to it.
            QQuickItem *content = journey->item(u"checkoutContent"_s);
            QVERIFY(content->mapRectToScene(QRectF(0, 0, content->width(), content->height()))
                        .contains(holdAgain->mapRectToScene(
                            QRectF(0, 0, holdAgain->width(), holdAgain->height()))));
        }
        journey->harness.screenshot(u"booking_paths_hold_lapsed"_s
                                    + (byKeys ? u"_keys"_s : QString()));
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        checkout->book();
        QTest::qWait(200);
        QCOMPARE(journey->asked(u"/makeRes"_s), 1);

        if (byKeys)
            QTest::keyClick(&window, Qt::Key_Return);
        else
            QVERIFY(journey->harness.tap(u"holdAgainButton"_s));
        verifyConfirmed(*journey, 6);
        const QList<QJsonObject> held = bodiesAt(*journey, u"/preRes"_s);
        QCOMPARE(held.size(), 2);
        QCOMPARE(held.at(1), held.at(0));
        const QList<QJsonObject> booked = bodiesAt(*journey, u"/makeRes"_s);
        QCOMPARE(booked.size(), 2);
        QCOMPARE(booked.at(1), booked.at(0));
    }

    // A booking that went out and got no answer may have gone through: the checkout says so.
    // A refusal of the next try may then mean just that, so holding the car again is not
    // offered: the traveller goes back and holds it again knowingly.
    void aRefusalAfterAnUnansweredBookingOffersNoHoldAgain_data()
    {
        QTest::addColumn<FaultMode>("unanswered");
        QTest::newRow("it went through") << FaultMode::resetAfterActing;
        QTest::newRow("it did not, and the hold lapsed") << FaultMode::reset;
    }

    void aRefusalAfterAnUnansweredBookingOffersNoHoldAgain()
    {
        QFETCH(FaultMode, unanswered);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        journey->setFault(u"/makeRes"_s, Fault{unanswered});
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::OutcomeUnknown, 10000);
        QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(), kOutcomeUnknown);
        journey->clearFaults();
        QTRY_VERIFY(journey->item(u"bookButton"_s)->isEnabled());
        QVERIFY(journey->harness.waitUntilStill());
        journey->harness.screenshot(u"booking_paths_outcome_unknown"_s);

        if (unanswered == FaultMode::reset)
            journey->standin.server.forgetPreReservations();
        QVERIFY(journey->bookAgainKnowingly());
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::HoldLapsed, 10000);
        QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(),
                 kHoldLapsedAfterUnknown);
        QVERIFY(!checkout->canHoldAgain());
        QVERIFY(!journey->item(u"holdAgainButton"_s));
        QVERIFY(!journey->item(u"bookButton"_s));
        QVERIFY(journey->item(u"checkoutBackButton"_s)->isEnabled());
        QVERIFY(journey->harness.waitUntilStill());
        journey->harness.screenshot(u"booking_paths_hold_lapsed_unknown"_s);
        checkout->holdAgainAndBook();
        checkout->book();
        QTest::qWait(200);
        QCOMPARE(journey->asked(u"/makeRes"_s), 2);
        QCOMPARE(journey->asked(u"/preRes"_s), 1);

        // Back, and on to the checkout again: a new hold the traveller asked for, booked.
        QVERIFY(journey->harness.tap(u"checkoutBackButton"_s));
        QVERIFY(journey->settled(4));
        QVERIFY(journey->continueToCheckout());
        QVERIFY(journey->bookAgainKnowingly());
        verifyConfirmed(*journey, 6);
        QCOMPARE(journey->asked(u"/preRes"_s), 2);
        QCOMPARE(journey->asked(u"/makeRes"_s), 3);
    }

    // A booking that may have gone through is said so on every later checkout of that car,
    // however the traveller comes back to it, until a confirmation settles it; a refusal of a
    // later try says nothing of the earlier one. Where the checkout offers no action it says
    // what the traveller can do.
    void theMayHaveBookedWarningStaysUntilAnAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("then booked") << 200;
        QTest::newRow("then refused") << 500;
    }

    void theMayHaveBookedWarningStaysUntilAnAnswer()
    {
        QFETCH(int, answer);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        journey->setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::OutcomeUnknown, 10000);
        journey->clearFaults();
        QTRY_VERIFY(journey->item(u"bookButton"_s)->isEnabled());
        QVERIFY(journey->harness.waitUntilStill());
        QVERIFY(journey->bookAgainKnowingly());
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::HoldLapsed, 10000);
        QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(),
                 kHoldLapsedAfterUnknown);
        // No action here: the way on is said.
        QQuickItem *hint = journey->item(u"bookingNextStep"_s);
        QVERIFY(hint);
        QCOMPARE(hint->property("text").toString(), kGoBackHint);
        // Scrolled to once the checkout has laid it out.
        QVERIFY(journey->harness.waitUntilStill());
        QTRY_VERIFY((test::QuickHarness::scrollIntoView(hint), inSight(*journey, hint)));
        QVERIFY(journey->harness.waitUntilStill());
        journey->harness.screenshot(u"booking_paths_may_have_booked_no_action"_s);

        // Back and on to the checkout again, and back to "Your rental" and on again: a new hold
        // each time, and each checkout says the car may be booked, above a Book in sight.
        const auto verifyWarned = [&] {
            QQuickItem *message = journey->item(u"bookingMessage"_s);
            QVERIFY(message);
            QCOMPARE(message->property("text").toString(), kOutcomeUnknown);
            QVERIFY(!journey->item(u"bookingNextStep"_s)
                    || !journey->item(u"bookingNextStep"_s)->isVisible());
            QQuickItem *book = journey->item(u"bookButton"_s);
            QVERIFY(book);
            QVERIFY(journey->harness.waitUntilStill());
            QTRY_VERIFY((test::QuickHarness::scrollIntoView(book), inSight(*journey, book)));
            QVERIFY(journey->harness.waitUntilStill());
            QVERIFY(inSight(*journey, message));
            QVERIFY(inSight(*journey, book));
        };
        QVERIFY(journey->harness.tap(u"checkoutBackButton"_s));
        QVERIFY(journey->settled(4));
        QVERIFY(journey->continueToCheckout());
        verifyWarned();
        journey->harness.screenshot(u"booking_paths_may_have_booked_held_again"_s);
        QVERIFY(journey->popTo(3));
        QVERIFY(journey->continueToProtection() && journey->continueToCheckout());
        // The same checkout, the driver and the consent as the traveller left them.
        QCOMPARE(journey->checkout(), checkout);
        QTRY_VERIFY(checkout->canBook());
        verifyWarned();
        QCOMPARE(journey->arrived(u"/preRes"_s), 3);

        if (answer != 200)
            journey->standin.server.setNextStatus(answer, "{\"message\":\"refused\"}");
        QVERIFY(journey->bookAgainKnowingly());
        if (answer == 200) {
            verifyConfirmed(*journey, 6);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                      CheckoutViewModel::BookingState::OutcomeUnknown, 10000);
            // Not settled: the next hold still says the car may be booked.
            QVERIFY(journey->harness.tap(u"checkoutBackButton"_s));
            QVERIFY(journey->settled(4));
            QVERIFY(journey->continueToCheckout());
            verifyWarned();
        }
        QCOMPARE(journey->arrived(u"/makeRes"_s), 3);
    }
};

QTEST_MAIN(TestBookingPaths)
#include "tst_bookingpaths.moc"
