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

    // While "/preRes" is on its way the protection and the add-ons hold still: the checkout
    // shows what it carried, and "/makeRes" books that.
    void choicesHoldStillWhilePreReserving()
    {
        Journey journey;
        QVERIFY(journey.open() && journey.pickDublinAirport() && journey.searchCars()
                && journey.viewDeal() && journey.continueToProtection());
        SelectionViewModel *selection = journey.selection();
        const QString bundle = selection->bundleCodeText();
        const Cost total = *selection->totalCost();

        journey.setFault(u"/preRes"_s, Fault{FaultMode::slow, 1500ms});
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

        QVERIFY(journey.settled(5));
        QVERIFY(journey.waitForItem(u"driverForm"_s));
        journey.clearFaults();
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
    // host takes the checkout off the stack it still ends on its confirmation, never booked a
    // second time.
    void aBookingOnItsWayEndsOnItsConfirmation_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("confirmedAt");
        QTest::newRow("back button") << u"back"_s << 6;
        QTest::newRow("Escape") << u"escape"_s << 6;
        QTest::newRow("host pops the checkout") << u"host"_s << 5;
    }

    void aBookingOnItsWayEndsOnItsConfirmation()
    {
        QFETCH(QString, leave);
        QFETCH(int, confirmedAt);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        journey->setFault(u"/makeRes"_s, Fault{FaultMode::slow, 1500ms});
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        QVERIFY(journey->checkout()->isLoading());

        if (leave == u"back") {
            QQuickItem *back = journey->item(u"checkoutBackButton"_s);
            QVERIFY(back);
            QVERIFY(!back->isEnabled());
            QVERIFY(journey->harness.tap(u"checkoutBackButton"_s));
            back->forceActiveFocus();
            QTest::keyClick(&journey->harness.window(), Qt::Key_Return);
        } else if (leave == u"escape") {
            QTest::keyClick(&journey->harness.window(), Qt::Key_Escape);
        } else {
            QQmlExpression pop(qmlContext(journey->stack), journey->stack, u"pop()"_s);
            pop.evaluate();
            QVERIFY2(!pop.hasError(), qPrintable(pop.error().toString()));
            QVERIFY(journey->settled(4));
            // Nothing on the protection options starts another booking meanwhile.
            QVERIFY(journey->checkout()->isLoading());
            QVERIFY(!journey->item(u"continueToCheckoutButton"_s)->isEnabled());
        }
        if (leave != u"host") {
            QTest::qWait(100);
            QCOMPARE(journey->depth(), 5);
        }

        verifyConfirmed(*journey, confirmedAt);
        journey->harness.screenshot(u"booking_paths_left_"_s + leave);
        journey->clearFaults();
        QCOMPARE(journey->arrived(u"/makeRes"_s), 1);
        QCOMPARE(journey->asked(u"/makeRes"_s), 1);
    }

    // The service no longer holds the car (it restarted, or the hold lapsed): the checkout says
    // so and offers one action, which holds the same offer with the same choices and total
    // again and then books it. Book alone is never sent again meanwhile.
    void aLapsedHoldIsHeldAgainAndBooked_data()
    {
        QTest::addColumn<bool>("unansweredBefore");
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("lapsed") << false << false;
        QTest::newRow("lapsed after an unanswered booking") << true << false;
        // Booked with Return: the focus the book button lost while the booking was on its way
        // is on "Hold again and book" once that shows, ring and all, and Return there books.
        QTest::newRow("lapsed, by keys") << false << true;
    }

    void aLapsedHoldIsHeldAgainAndBooked()
    {
        QFETCH(bool, unansweredBefore);
        QFETCH(bool, byKeys);
        const std::unique_ptr<Journey> journey = atCheckout();
        QVERIFY2(journey, "the journey did not reach the checkout");
        CheckoutViewModel *checkout = journey->checkout();
        if (unansweredBefore) {
            journey->setFault(u"/makeRes"_s, Fault{FaultMode::reset});
            QVERIFY(journey->harness.tap(u"bookButton"_s));
            QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                      CheckoutViewModel::BookingState::OutcomeUnknown, 10000);
            QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(),
                     kOutcomeUnknown);
            journey->clearFaults();
            QTRY_VERIFY(journey->item(u"bookButton"_s)->isEnabled());
            // The message above pushes the button down on the next frame: a tap before it
            // would miss.
            QVERIFY(journey->harness.waitUntilStill());
        }
        const int makeResBefore = journey->arrived(u"/makeRes"_s);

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
        QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(),
                 unansweredBefore ? kHoldLapsedAfterUnknown : kHoldLapsed);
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
                                    + (unansweredBefore ? u"_unknown"_s
                                       : byKeys         ? u"_keys"_s
                                                        : QString()));
        QCOMPARE(journey->arrived(u"/makeRes"_s), makeResBefore + 1);
        checkout->book();
        QTest::qWait(200);
        QCOMPARE(journey->asked(u"/makeRes"_s), makeResBefore + 1);

        if (byKeys)
            QTest::keyClick(&window, Qt::Key_Return);
        else
            QVERIFY(journey->harness.tap(u"holdAgainButton"_s));
        verifyConfirmed(*journey, 6);
        const QList<QJsonObject> held = bodiesAt(*journey, u"/preRes"_s);
        QCOMPARE(held.size(), 2);
        QCOMPARE(held.at(1), held.at(0));
        QCOMPARE(journey->arrived(u"/makeRes"_s), makeResBefore + 2);
        const QList<QJsonObject> booked = bodiesAt(*journey, u"/makeRes"_s);
        QCOMPARE(booked.last(), booked.at(makeResBefore));
    }
};

QTEST_MAIN(TestBookingPaths)
#include "tst_bookingpaths.moc"
