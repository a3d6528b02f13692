// Two TarvoViews at once in one process, as a host may show them: in two windows, each with a
// QML engine of its own, or in two panes of one window. A booking is one booking: its
// confirmation is put on screen by one view, stays readable whatever the host does with the
// other, and its outcome is told beside its own car, never on another car's checkout.

#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"
#include "shell/TarvoView.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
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
using test::toCheckout;

namespace {

// Two panes of one window, each the host's StackView with a view of its own. The journey's
// driver finds the left pane's items first.
const QByteArray hostWithTwoPanes = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

Row {
    id: panes
    property Component kit: Component {
        TarvoView { ptid: "fault-table"; fontName: "Lato" }
    }
    StackView {
        objectName: "leftStack"
        width: panes.width / 2
        height: panes.height
        initialItem: panes.kit
    }
    StackView {
        objectName: "rightStack"
        width: panes.width / 2
        height: panes.height
        initialItem: panes.kit
    }
}
)";

const QString kUnderWay = u"Another booking is on its way. Please wait for its outcome before "
                          "you book again."_s;
const QString kRefused = u"We could not make your booking. Please try again."_s;
const QString kHoldLapsedAfterUnknown =
    u"This car is no longer held for you. Your earlier attempt may have booked it: check your "
    "email for a confirmation before you hold it again."_s;
const QString kHoldLapsed = u"This car is no longer held for you. Hold it again to book it."_s;
const QString kBookAgainQuestion =
    u"Your earlier attempt may have booked this car already. Book it again only if no "
    "confirmation has reached your email."_s;

// How the traveller of a checkout that asks whether to book again goes on once another view
// has booked the car.
enum class Onwards {
    // Back to the protection options, or to the rental, and on to the checkout: a new hold.
    backToTheOptions,
    backToTheRental,
    // Back to the results, through another car's protection options, and back to the car's
    // checkout, all before looking at the checkout again: a new checkout, and a new hold.
    byAnotherCar,
    // Back to the search panel, where the host switches the view's flow, and on to the car's
    // checkout: a new journey, and a new checkout.
    afterAFlowChange,
    // The answer given where the question is asked.
    answerAtOnce,
    // Before any answer, the other view tries the car again and loses the answer.
    anotherAttemptLost,
    // The answer given where the question is asked meets a lapsed hold, and the other view
    // books the car anew before this one holds it again.
    bookedAnewAfterTheAnswer,
};

// Where the second view lives: another window, or the right pane of the first one's window.
struct Other
{
    std::unique_ptr<Journey> window;
    QObject *stack = nullptr;

    int depth() const { return stack->property("depth").toInt(); }
    QQuickItem *top() const { return stack->property("currentItem").value<QQuickItem *>(); }
};

// Opens the first view, and the second beside it, each on its search panel.
bool openBoth(Journey &journey, Other &other, bool panes)
{
    if (panes) {
        QObject *row = journey.harness.create(hostWithTwoPanes);
        if (!row || !journey.harness.showAndSettle())
            return false;
        journey.stack = row->findChild<QObject *>(u"leftStack"_s);
        other.stack = row->findChild<QObject *>(u"rightStack"_s);
        return journey.stack && other.stack && findTheView(journey);
    }
    if (!openInHost(journey))
        return false;
    other.window = std::make_unique<Journey>(&journey.standin);
    other.stack = other.window->harness.create(test::kHostOwningTheView);
    other.window->stack = other.stack;
    return other.stack && other.window->harness.showAndSettle() && findTheView(*other.window);
}

// The confirmation screens on the stack `stack`.
int confirmationsOn(QObject *stack)
{
    int count = 0;
    const int depth = stack->property("depth").toInt();
    for (int at = 0; at < depth; ++at) {
        QQuickItem *page = nullptr;
        QMetaObject::invokeMethod(stack, "get", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, at));
        count += page && page->objectName() == u"confirmationScreen"_s ? 1 : 0;
    }
    return count;
}

// The text of the booking header on `screen`: the booking ID the traveller reads.
QString headerText(QQuickItem *screen)
{
    QQuickItem *header = test::QuickHarness::findItem(screen, u"confirmationHeader"_s);
    QQuickItem *id = header ? test::QuickHarness::findItem(header, u"bookingIdText"_s) : nullptr;
    return id ? id->property("text").toString() : QString();
}

// From the results, the deal of the car at `index` in the list, once its costs have come.
bool viewDealAt(Journey &journey, int index)
{
    const QList<QQuickItem *> deals =
        test::QuickHarness::findAll(journey.harness.window().contentItem(), u"viewDealButton"_s);
    if (deals.size() <= index)
        return false;
    test::QuickHarness::scrollIntoView(deals.at(index));
    QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                      test::QuickHarness::centreOf(deals.at(index)));
    return journey.settled(3)
           && QTest::qWaitFor([&] { return journey.costs() && journey.costs()->hasCosts(); });
}

// The text of the item `name` on show; empty while none is.
QString shownText(Journey &journey, const QString &name)
{
    QQuickItem *item = journey.item(name);
    return item ? item->property("text").toString() : QString();
}

// Keys go to the window the traveller works in: the one in front.
bool bringToFront(Journey &journey)
{
    journey.harness.window().requestActivate();
    return QTest::qWaitForWindowActive(&journey.harness.window());
}

bool toCheckoutInFront(Journey &journey)
{
    return bringToFront(journey) && toCheckout(journey);
}

// Two windows, each at the checkout of the same car with a hold of its own: the first's the
// later one when `firstHoldsLast` (the service books the latest hold), the second's otherwise.
bool atOneCarInTwoWindows(Journey &journey, Other &other, bool firstHoldsLast)
{
    if (!openBoth(journey, other, false))
        return false;
    Journey &earlier = firstHoldsLast ? *other.window : journey;
    Journey &later = firstHoldsLast ? journey : *other.window;
    return toCheckoutInFront(earlier) && toCheckoutInFront(later)
           && earlier.checkout()->car() == later.checkout()->car();
}

} // namespace

Q_DECLARE_METATYPE(Onwards)

class TestTwoViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::searchFromTheNextWeek(QDate(2027, 2, 1)); }
    void cleanup()
    {
        test::forgetOwedBookings();
        CheckoutViewModel::setBookAgainPause(std::nullopt);
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    // The view that booked shows the confirmation, the other view stays where it was; the host
    // then takes either view away and the confirmation left on screen still shows its booking.
    void theViewThatBookedShowsTheConfirmation_data()
    {
        QTest::addColumn<bool>("panes");
        QTest::addColumn<bool>("takeTheBookingView");
        QTest::newRow("two windows, the other view goes") << false << false;
        QTest::newRow("two windows, the booking view goes") << false << true;
        QTest::newRow("two panes, the other view goes") << true << false;
        QTest::newRow("two panes, the booking view goes") << true << true;
    }

    void theViewThatBookedShowsTheConfirmation()
    {
        QFETCH(bool, panes);
        QFETCH(bool, takeTheBookingView);
        QTest::failOnWarning(kQmlMessage);
        Journey journey(nullptr, panes ? QSize(780, 844) : QSize(390, 844));
        Other other;
        QVERIFY(openBoth(journey, other, panes));
        QVERIFY(toCheckoutInFront(journey));
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QVERIFY(journey.settled(6));
        QTRY_COMPARE(confirmationsOn(journey.stack), 1);
        const QString id = journey.checkout()->confirmationId();
        QVERIFY(!id.isEmpty());
        QTRY_VERIFY(headerText(journey.top()).contains(id));
        // Given time to start a push of its own, the other view shows nothing.
        QTest::qWait(500);
        QCOMPARE(other.depth(), 1);
        QCOMPARE(confirmationsOn(other.stack), 0);
        QVERIFY(!CheckoutService::shared().ledger().owedConfirmation());
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"two_views_booked_"_s + (panes ? u"panes"_s : u"windows"_s));

        if (takeTheBookingView) {
            hostDoes(journey, u"clear()"_s);
            QTRY_COMPARE(journey.depth(), 0);
            QTest::qWait(300);
            QCOMPARE(other.depth(), 1);
            QCOMPARE(confirmationsOn(other.stack), 0);
        } else {
            QMetaObject::invokeMethod(other.stack, "clear");
            QTRY_COMPARE(other.depth(), 0);
            // Let the other view's screens go, and what they might have taken with them.
            QTest::qWait(300);
            QCOMPARE(confirmationsOn(journey.stack), 1);
            QVERIFY(headerText(journey.top()).contains(id));
            QVERIFY(journey.harness.waitUntilStill());
            journey.harness.screenshot(u"two_views_other_gone_"_s
                                       + (panes ? u"panes"_s : u"windows"_s));
        }
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);
    }

    // The booking view goes while its booking is on its way (the host takes it away, or hides
    // its window): the other view, seen, puts the confirmation on screen, once; the booking
    // view, shown again, does not show it a second time.
    void theOtherViewShowsWhatAViewGoneBooked_data()
    {
        QTest::addColumn<bool>("panes");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("two windows, the view taken away") << false << false;
        QTest::newRow("two windows, its window hidden") << false << true;
        QTest::newRow("two panes, the view taken away") << true << false;
    }

    void theOtherViewShowsWhatAViewGoneBooked()
    {
        QFETCH(bool, panes);
        QFETCH(bool, hidden);
        QTest::failOnWarning(kQmlMessage);
        Journey journey(nullptr, panes ? QSize(780, 844) : QSize(390, 844));
        Other other;
        QVERIFY(openBoth(journey, other, panes));
        QVERIFY(toCheckoutInFront(journey));
        journey.standin.server.holdAnswers();
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 1);
        journey.standin.server.holdAnswers(false);
        if (hidden) {
            journey.harness.window().hide();
        } else {
            hostDoes(journey, u"clear()"_s);
            QTRY_COMPARE(journey.depth(), 0);
        }
        journey.standin.server.releaseAnswers();
        QTRY_COMPARE_WITH_TIMEOUT(confirmationsOn(other.stack), 1, 20'000);
        QTRY_VERIFY(!other.stack->property("busy").toBool());
        QVERIFY(!headerText(other.top()).isEmpty());
        if (hidden) {
            QVERIFY(journey.harness.showAndSettle());
            QVERIFY(journey.settled(5));
        }
        QTest::qWait(300);
        QCOMPARE(other.depth(), 2);
        QCOMPARE(confirmationsOn(other.stack), 1);
        QCOMPARE(confirmationsOn(journey.stack), 0);
        QVERIFY(!CheckoutService::shared().ledger().owedConfirmation());
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);
    }

    // The first view's booking of a car goes out and its answer is lost; the second view then
    // books the same car knowingly and shows its confirmation. The first checkout told its
    // traveller the car may be booked: it keeps asking before Book, or "Hold again and book"
    // once its hold lapsed, and says beside the question that the car is booked, with the
    // second view's booking ID. Only its own traveller's later, deliberate answer books. What
    // it told is the view's: a new checkout of the car in it, after a detour through another
    // car or after the host switched the flow, asks and says as much, and its options say
    // before the car is held again what the checkout kept would; and an answer that meets a
    // lapsed hold still says it while it offers to hold the car again. The answer covers the
    // booking known when it was given: one made anew by the other view is said and asked about
    // again. Asked whether to hold the car again, it gives way to the way on once another
    // attempt at the car goes without an answer.
    void aCheckoutThatToldKeepsAskingOnceAnotherViewBooks_data()
    {
        QTest::addColumn<bool>("holdLapsed");
        QTest::addColumn<Onwards>("onwards");
        QTest::newRow("book") << false << Onwards::backToTheOptions;
        QTest::newRow("book, back to the rental and on") << false << Onwards::backToTheRental;
        QTest::newRow("book, by way of another car") << false << Onwards::byAnotherCar;
        QTest::newRow("book, after a change of flow") << false << Onwards::afterAFlowChange;
        QTest::newRow("book, the answer meets a lapsed hold") << false << Onwards::answerAtOnce;
        QTest::newRow("hold again and book") << true << Onwards::answerAtOnce;
        QTest::newRow("hold again, another attempt unanswered")
            << true << Onwards::anotherAttemptLost;
        QTest::newRow("book, the answer meets a lapsed hold, the car booked anew")
            << false << Onwards::bookedAnewAfterTheAnswer;
    }

    void aCheckoutThatToldKeepsAskingOnceAnotherViewBooks()
    {
        QFETCH(bool, holdLapsed);
        QFETCH(Onwards, onwards);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        Other other;
        // The first holds the car last: the service books the latest hold.
        QVERIFY(atOneCarInTwoWindows(journey, other, true));
        Journey &second = *other.window;
        // Held by a guard: going back may take it away, which the test then says.
        QPointer<CheckoutViewModel> checkout = journey.checkout();
        journey.setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                  CheckoutViewModel::BookingState::OutcomeUnknown, 20'000);
        journey.clearFaults();
        QTRY_VERIFY(journey.item(u"bookButton"_s)->isEnabled());
        QVERIFY(journey.harness.waitUntilStill());
        QString told = kOutcomeUnknown;
        if (holdLapsed) {
            journey.standin.server.forgetPreReservations();
            QVERIFY(journey.bookAgainKnowingly());
            QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                      CheckoutViewModel::BookingState::HoldLapsed, 20'000);
            QVERIFY(!journey.item(u"holdAgainButton"_s));
            told = kHoldLapsedAfterUnknown;
        }
        const int sent = journey.arrived(u"/makeRes"_s);

        // The second holds the car again and books it, knowingly.
        QVERIFY(bringToFront(second));
        QVERIFY(second.backAndHoldAgain());
        if (!second.checkout()->canBook())
            QVERIFY(second.fillDriverAndConsent());
        QVERIFY(second.bookAgainKnowingly());
        QVERIFY(second.harness.waitFor(u"confirmationHeader"_s));
        QVERIFY(second.settled(6));
        const QString id = second.checkout()->confirmationId();
        QVERIFY(!id.isEmpty());
        QCOMPARE(journey.arrived(u"/makeRes"_s), sent + 1);

        QVERIFY(bringToFront(journey));
        const bool anew = onwards == Onwards::byAnotherCar || onwards == Onwards::afterAFlowChange;
        if (anew) {
            if (onwards == Onwards::byAnotherCar) {
                // The other car's protection options take the checkout with them: the car's
                // checkout after the detour is a new one.
                QVERIFY(journey.popTo(2) && viewDealAt(journey, 1)
                        && journey.continueToProtection());
                QVERIFY(journey.checkout() != checkout.data());
                QVERIFY(journey.popTo(2) && viewDealAt(journey, 0)
                        && journey.continueToProtection());
            } else {
                // The new flow's journey, and its checkouts, are new; the view is the same.
                QVERIFY(journey.popTo(1));
                const QPointer<QQuickItem> navigator = journey.navigator;
                hostDoes(journey, u"currentItem.flow = %1"_s.arg(int(TarvoView::Connect)));
                QTRY_VERIFY(!navigator);
                QVERIFY(findTheView(journey) && journey.pickDublinAirport() && journey.searchCars()
                        && journey.viewDeal() && journey.continueToProtection());
            }
            // Before the car is held again, the options say what the checkout kept would.
            QCOMPARE(shownText(journey, u"leftBookingMessage"_s), kOutcomeUnknown);
            QVERIFY(journey.continueToCheckout());
            QTRY_VERIFY(!checkout);
            checkout = journey.checkout();
            QCOMPARE(checkout->car(), second.checkout()->car());
            QVERIFY(journey.fillDriverAndConsent());
        }

        // The first still says what it told, and now that the car is booked, and as what.
        QCOMPARE(journey.depth(), 5);
        const QString known = u"This car has been booked: booking ID %1."_s.arg(id);
        QQuickItem *message = journey.item(u"bookingMessage"_s);
        QTRY_COMPARE(shownText(journey, u"knownBookedMessage"_s), known);
        QVERIFY(journey.item(u"knownBookedMessage"_s)->isVisible());
        QCOMPARE(message->property("text").toString(), told);
        const QString action = holdLapsed ? u"holdAgainButton"_s : u"bookButton"_s;
        QVERIFY(journey.showWhole(action));
        QQuickItem *button = journey.item(action);
        QVERIFY(button->isEnabled());
        const QString shot = holdLapsed                             ? u"hold_again"_s
                             : onwards == Onwards::byAnotherCar     ? u"book_after_another_car"_s
                             : onwards == Onwards::afterAFlowChange ? u"book_after_a_flow_change"_s
                                                                    : u"book"_s;
        journey.harness.screenshot(u"two_views_known_booked_"_s + shot);

        // One tap asks, and two on its heels are no answer.
        const int held = journey.arrived(u"/preRes"_s);
        QVERIFY(journey.harness.tap(action));
        QTRY_COMPARE(checkout->bookingState(),
                     holdLapsed ? CheckoutViewModel::BookingState::AskingToHoldAgain
                                : CheckoutViewModel::BookingState::AskingToBookAgain);
        QCOMPARE(message->property("text").toString(),
                 u"Your earlier attempt may have booked this car already. Book it again only if "
                 "no confirmation has reached your email."_s);
        QCOMPARE(shownText(journey, u"knownBookedMessage"_s), known);
        // Heard where the focus is, with the question.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face);
        QVERIFY(face->text(QAccessible::Description).contains(known));
        journey.doubleTap(button);
        QCOMPARE(journey.asked(u"/makeRes"_s), sent + 1);
        QCOMPARE(journey.arrived(u"/preRes"_s), held);
        QVERIFY(journey.harness.waitUntilStill());
        journey.harness.screenshot(u"two_views_known_booked_asked_"_s + shot);

        if (onwards == Onwards::anotherAttemptLost) {
            // The second takes its confirmation off, holds the car again and books it, and
            // the answer is lost.
            QVERIFY(bringToFront(second));
            hostDoes(second, u"pop()"_s);
            QVERIFY(second.settled(5) && second.backAndHoldAgain());
            journey.setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
            QVERIFY(second.harness.tap(u"bookButton"_s));
            QTRY_COMPARE_WITH_TIMEOUT(second.checkout()->bookingState(),
                                      CheckoutViewModel::BookingState::OutcomeUnknown, 20'000);
            journey.clearFaults();
            // Holding the car again is offered no more: the question gives way to what a
            // lapsed hold in doubt says, and to its way on.
            QVERIFY(bringToFront(journey));
            QTRY_COMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::HoldLapsed);
            QCOMPARE(message->property("text").toString(), kHoldLapsedAfterUnknown);
            QVERIFY(!journey.item(u"holdAgainButton"_s));
            QVERIFY(!journey.item(u"bookButton"_s));
            QVERIFY(journey.showWhole(u"bookingNextStep"_s));
            journey.harness.screenshot(u"two_views_hold_again_gives_way"_s);
            QVERIFY(journey.backAndHoldAgain());
            QTRY_COMPARE(shownText(journey, u"bookingMessage"_s), kOutcomeUnknown);
            QVERIFY(journey.bookAgainKnowingly());
        } else if (onwards == Onwards::backToTheOptions || onwards == Onwards::backToTheRental) {
            // The second's hold took this one's place: back, and on to a new hold, which still
            // asks.
            if (onwards == Onwards::backToTheRental)
                QVERIFY(journey.popTo(3) && journey.continueToProtection()
                        && journey.continueToCheckout());
            else
                QVERIFY(journey.backAndHoldAgain());
            QVERIFY(checkout);
            QCOMPARE(journey.checkout(), checkout.data());
            QTRY_COMPARE(journey.item(u"bookingMessage"_s)->property("text").toString(),
                         kOutcomeUnknown);
            QCOMPARE(shownText(journey, u"knownBookedMessage"_s), known);
            QVERIFY(journey.harness.tap(u"bookButton"_s));
            QTRY_COMPARE(checkout->bookingState(),
                         CheckoutViewModel::BookingState::AskingToBookAgain);
        }
        if (onwards != Onwards::anotherAttemptLost) {
            QTest::qWait(1100);
            QVERIFY(journey.harness.tap(action));
        }
        const bool lapsesOnAnswer =
            !holdLapsed
            && (onwards == Onwards::answerAtOnce || onwards == Onwards::bookedAnewAfterTheAnswer);
        if (lapsesOnAnswer) {
            // The second's hold took this one's place: nothing goes out, and holding the car
            // again is offered, answered already, beside what is known of the car.
            QTRY_COMPARE(checkout->bookingState(), CheckoutViewModel::BookingState::HoldLapsed);
            QCOMPARE(message->property("text").toString(), kHoldLapsed);
            QCOMPARE(shownText(journey, u"knownBookedMessage"_s), known);
            QVERIFY(journey.showWhole(u"holdAgainButton"_s));
            QVERIFY(journey.item(u"holdAgainButton"_s)->isEnabled());
            journey.harness.screenshot(u"two_views_known_booked_hold_lapsed"_s);
            QCOMPARE(journey.asked(u"/makeRes"_s), sent + 1);
            if (onwards == Onwards::bookedAnewAfterTheAnswer) {
                // The second takes its confirmation off, holds the car again and books it.
                QVERIFY(bringToFront(second));
                hostDoes(second, u"pop()"_s);
                QVERIFY(second.settled(5) && second.backAndHoldAgain());
                QVERIFY(second.harness.tap(u"bookButton"_s));
                QVERIFY(second.harness.waitFor(u"confirmationHeader"_s));
                QVERIFY(second.settled(6));
                const QString anewId = second.checkout()->confirmationId();
                QVERIFY(!anewId.isEmpty() && anewId != id);
                // The answer was about the booking known then: the first says the new one,
                // and asks again before it holds the car again.
                QVERIFY(bringToFront(journey));
                const QString knownAnew = u"This car has been booked: booking ID %1."_s.arg(anewId);
                QTRY_COMPARE(shownText(journey, u"knownBookedMessage"_s), knownAnew);
                QCOMPARE(message->property("text").toString(), kHoldLapsedAfterUnknown);
                QVERIFY(journey.showWhole(u"holdAgainButton"_s));
                journey.harness.screenshot(u"two_views_known_booked_anew"_s);
                const int heldBefore = journey.arrived(u"/preRes"_s);
                QVERIFY(journey.harness.tap(u"holdAgainButton"_s));
                QTRY_COMPARE(checkout->bookingState(),
                             CheckoutViewModel::BookingState::AskingToHoldAgain);
                QCOMPARE(shownText(journey, u"knownBookedMessage"_s), knownAnew);
                QCOMPARE(journey.arrived(u"/preRes"_s), heldBefore);
                QTest::qWait(1100);
            }
            QVERIFY(journey.harness.tap(u"holdAgainButton"_s));
        }
        QVERIFY(journey.harness.waitFor(u"confirmationHeader"_s));
        QVERIFY(journey.settled(6));
        const bool secondBookedTwice =
            onwards == Onwards::anotherAttemptLost || onwards == Onwards::bookedAnewAfterTheAnswer;
        QCOMPARE(journey.arrived(u"/makeRes"_s), sent + (secondBookedTwice ? 3 : 2));
    }

    // The second window holds the car last, so that the first's hold lapses, and books it; the
    // first's "Hold again and book", while that booking is on its way, says to wait and holds
    // nothing. Once the booking has ended the first says what became of the car: booked, as a
    // booking of the car known is said, and a tap asks before anything goes out; refused, as
    // the second's checkout says it; its answer lost, as the doubt it leaves, which asks too.
    void aCheckoutToldToWaitSaysTheOutcome_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::newRow("booked") << int(CheckoutViewModel::BookingState::Booked);
        QTest::newRow("refused") << int(CheckoutViewModel::BookingState::Failed);
        QTest::newRow("answer lost") << int(CheckoutViewModel::BookingState::OutcomeUnknown);
    }

    void aCheckoutToldToWaitSaysTheOutcome()
    {
        QFETCH(int, outcome);
        using State = CheckoutViewModel::BookingState;
        const auto ended = State(outcome);
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        Other other;
        QVERIFY(atOneCarInTwoWindows(journey, other, false));
        Journey &second = *other.window;
        CheckoutViewModel *checkout = journey.checkout();
        QVERIFY(bringToFront(journey));
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(checkout->bookingState(), State::HoldLapsed);
        QCOMPARE(journey.arrived(u"/makeRes"_s), 0);

        if (ended == State::Failed)
            journey.setFault(u"/makeRes"_s, Fault{FaultMode::serverError});
        else if (ended == State::OutcomeUnknown)
            journey.setFault(u"/makeRes"_s, Fault{FaultMode::resetAfterActing});
        // The second books, and the first's "Hold again and book" comes while that booking is
        // on its way: tapped at once, before its answer can come, lost or not.
        QVERIFY(second.showWhole(u"bookButton"_s));
        QVERIFY(journey.showWhole(u"holdAgainButton"_s));
        const int held = journey.arrived(u"/preRes"_s);
        journey.standin.server.holdAnswers();
        QTest::mouseClick(&second.harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(second.item(u"bookButton"_s)));
        QTest::mouseClick(&journey.harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(journey.item(u"holdAgainButton"_s)));
        QCOMPARE(checkout->bookingState(), State::Waiting);
        QTRY_COMPARE(shownText(journey, u"bookingMessage"_s), kUnderWay);
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 1);
        journey.standin.server.holdAnswers(false);
        const QString shot = u"two_views_waited_"_s
                             + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        // A lost answer is not held back: it may have come already.
        if (ended != State::OutcomeUnknown) {
            QVERIFY(journey.harness.waitUntilStill());
            journey.harness.screenshot(shot + u"_waiting"_s);
        }

        journey.standin.server.releaseAnswers();
        QTRY_COMPARE_WITH_TIMEOUT(second.checkout()->bookingState(), ended, 20'000);
        journey.clearFaults();
        const QString known = ended == State::Booked
                                  ? u"This car has been booked: booking ID %1."_s.arg(
                                      second.checkout()->confirmationId())
                                  : QString();
        const QString said = ended == State::Failed           ? kRefused
                             : ended == State::OutcomeUnknown ? kOutcomeUnknown
                                                              : QString();
        QTRY_COMPARE(shownText(journey, u"knownBookedMessage"_s), known);
        QCOMPARE(shownText(journey, u"bookingMessage"_s), said);
        // On show only with something to say.
        QCOMPARE(journey.item(u"bookingMessage"_s) != nullptr, !said.isEmpty());
        QCOMPARE(journey.item(u"knownBookedMessage"_s) != nullptr, !known.isEmpty());
        QVERIFY(journey.showWhole(u"bookButton"_s));
        QVERIFY(journey.item(u"bookButton"_s)->isEnabled());
        if (ended == State::Booked)
            test::screenshotEachReading(journey, shot);
        else
            journey.harness.screenshot(shot);
        QCOMPARE(journey.arrived(u"/preRes"_s), held);
        if (ended == State::Failed)
            return;

        // A tap asks, and sends nothing.
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(checkout->bookingState(), State::AskingToBookAgain);
        QCOMPARE(shownText(journey, u"bookingMessage"_s), kBookAgainQuestion);
        QCOMPARE(shownText(journey, u"knownBookedMessage"_s), known);
        QTest::qWait(300);
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
        QCOMPARE(journey.arrived(u"/preRes"_s), held);
        QVERIFY(journey.showWhole(u"bookButton"_s));
        journey.harness.screenshot(shot + u"_asked"_s);

        // Asked, the traveller goes back: the protection options say what was told as it was,
        // a booking known says no doubt, and on again the checkout says what it said before.
        QVERIFY(journey.harness.tap(u"checkoutBackButton"_s));
        QVERIFY(journey.settled(4));
        QTRY_COMPARE(shownText(journey, u"leftBookingMessage"_s), said);
        QVERIFY(journey.continueToCheckout());
        QTRY_COMPARE(shownText(journey, u"knownBookedMessage"_s), known);
        QCOMPARE(shownText(journey, u"bookingMessage"_s), said);
        QCOMPARE(journey.asked(u"/makeRes"_s), 1);
    }

    // A checkout that waits for another view's booking of another car is not told that car's
    // refusal: it may book once the other has ended, and the refusal is told beside its own car.
    void aWaitingCheckoutIsNotToldAnotherCarsOutcome()
    {
        QTest::failOnWarning(kQmlMessage);
        Journey journey;
        Other other;
        QVERIFY(openBoth(journey, other, false));
        Journey &second = *other.window;
        // The second traveller takes the second car of the list.
        QVERIFY(bringToFront(second));
        QVERIFY(second.pickDublinAirport() && second.searchCars() && viewDealAt(second, 1));
        QVERIFY(second.continueToProtection() && second.continueToCheckout()
                && second.fillDriverAndConsent());
        // The first holds its car last: the service books the latest hold.
        QVERIFY(toCheckoutInFront(journey));
        QVERIFY(second.checkout()->car() != journey.checkout()->car());

        // The first books; its checkout is taken off while the answer is held back.
        journey.standin.server.setNextStatus(
            500, R"({"name":"InternalServerError","message":"no","userMessage":"","traceId":""})");
        journey.standin.server.holdAnswers();
        QVERIFY(journey.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(journey.arrived(u"/makeRes"_s), 1);
        journey.standin.server.holdAnswers(false);
        hostDoes(journey, u"pop()"_s);
        QVERIFY(journey.settled(4));

        // The second waits, sending nothing.
        QVERIFY(second.harness.tap(u"bookButton"_s));
        QTRY_COMPARE(second.checkout()->bookingState(), CheckoutViewModel::BookingState::Waiting);
        QCOMPARE(second.item(u"bookingMessage"_s)->property("text").toString(), kUnderWay);

        journey.standin.server.releaseAnswers();
        QTRY_COMPARE_WITH_TIMEOUT(second.checkout()->bookingState(),
                                  CheckoutViewModel::BookingState::Idle, 20'000);
        QQuickItem *message = second.item(u"bookingMessage"_s);
        QVERIFY(!message || message->property("text").toString().isEmpty());
        QVERIFY(second.item(u"bookButton"_s)->isEnabled());
        // Told where its own car is: the first view's "Protection options".
        QQuickItem *left = journey.harness.waitFor(u"leftBookingMessage"_s);
        QVERIFY(left);
        QTRY_COMPARE(left->property("text").toString(), kRefused);
        QTRY_VERIFY(!CheckoutService::shared().ledger().hasOwedFailure());
        QVERIFY(second.harness.waitUntilStill());
        second.harness.screenshot(u"two_views_waiting_checkout_after"_s);
        QCOMPARE(journey.arrived(u"/makeRes"_s), 1);
    }
};

QTEST_MAIN(TestTwoViews)
#include "tst_twoviews.moc"
