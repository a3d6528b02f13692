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
#include <QTest>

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
const QString kOutcomeUnknown = u"We could not tell whether your booking was made. Please check "
                                "your email for a confirmation before you try again."_s;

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
        QVERIFY(journey.waitForItem(u"confirmationHeader"_s, 10000));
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

    // A booking on its way cannot be left by the kit's back control or by Escape, and when the
    // host takes the checkout off the stack, early or the moment the booking is made, it still
    // ends on its confirmation, never booked a second time.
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
        QTRY_VERIFY(checkout->bookingShown());
        journey->harness.screenshot(u"booking_paths_left_"_s + leave.replace(u' ', u'_'));
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(journey->asked(u"/makeRes"_s), 1);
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
        QVERIFY(journey->harness.tap(u"bookButton"_s));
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
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        verifyConfirmed(*journey, 6);
        QCOMPARE(journey->asked(u"/preRes"_s), 2);
        QCOMPARE(journey->asked(u"/makeRes"_s), 3);
    }
};

QTEST_MAIN(TestBookingPaths)
#include "tst_bookingpaths.moc"
