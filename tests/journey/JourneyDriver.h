#pragma once

// A traveller's journey through the whole kit against the stand-in, driven through the window:
// the steps from the search panel to the checkout, and what each endpoint was asked and got.

#include "Direction.h"
#include "DriverFormTyping.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "features/checkout/CheckoutViewModel.h"
#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsViewModel.h"
#include "features/search/LocationGroupsModel.h"
#include "features/search/SearchViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "models/booking/CheckoutService.h"
#include "network/NetworkManager.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/UserDefaultsService.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace tarvo::test {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The stand-in answers on the test's own thread, so a loaded machine that stalls that thread
// for seconds delays its answers as much: every answer the kit waits for is given time to
// spare. Only while the stand-in answers nothing is the wait short, so that the row ends
// within seconds. The cap stays well above every normal answer.
inline constexpr TransferLimits kLimits{30s, 60s, 512 << 10, 16 << 10};
inline constexpr TransferLimits kNoAnswerLimits{2s, 6s, kLimits.maxBody, kLimits.maxErrorBody};

// The text input inside a field of the kit's.
inline QQuickItem *textInputIn(QQuickItem *root)
{
    if (!root || root->inherits("QQuickTextInput"))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = textInputIn(child))
            return found;
    }
    return nullptr;
}

// The journey of one traveller, driven through the window, kept for every row of one screen.
struct Journey
{
    // With `shared`, the journey of a second view in a window of its own, served by the stand-in
    // of the first; `shell` says how the host shows its QML.
    explicit Journey(StandinFixture *shared = nullptr, QSize size = {390, 844},
                     Shell shell = Shell::quickWindow)
        : ownStandin(shared ? nullptr : std::make_unique<StandinFixture>())
        , standin(shared ? *shared : *ownStandin)
        , harness(size, shell)
    {
        UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
        UserDefaultsService::shared().setPtid(u"fault-table"_s);
        NetworkManager::shared().setLimits(kLimits);
        standin.routeEngine(harness.engine());
    }

    QQuickItem *item(const QString &name)
    {
        return QuickHarness::findItem(harness.window().contentItem(), name);
    }
    void setFault(const QString &endpoint, standin::Fault fault)
    {
        NetworkManager::shared().setLimits(
            fault.mode == standin::FaultMode::noAnswer ? kNoAnswerLimits : kLimits);
        standin.server.setFault(endpoint, fault);
    }
    void clearFaults()
    {
        standin.server.clearFaults();
        NetworkManager::shared().setLimits(kLimits);
    }
    // Screens and their items, on a machine as busy as the harness allows for (see
    // QuickHarness::waitFor).
    bool waitForItem(const QString &name, int ms = 20'000)
    {
        return QTest::qWaitFor([&] { return item(name) != nullptr; }, ms);
    }
    // Scrolls the item `name` into view once the screen holds still, so that it is laid out where
    // it stays; true when it then stands in the window, whole unless it is taller than it.
    bool showWhole(const QString &name)
    {
        if (!waitForItem(name) || !harness.waitUntilStill())
            return false;
        QuickHarness::scrollIntoView(item(name));
        if (!harness.waitUntilStill())
            return false;
        const QRectF at = sceneRectOf(item(name));
        const QRectF window(0, 0, harness.window().width(), harness.window().height());
        if (at.height() > window.height())
            return at.top() < window.bottom() && at.bottom() > window.top();
        return window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at);
    }
    QQuickItem *top() const { return stack->property("currentItem").value<QQuickItem *>(); }
    int depth() const { return stack->property("depth").toInt(); }
    bool settled(int wantedDepth)
    {
        return QTest::qWaitFor(
            [&] { return depth() == wantedDepth && !stack->property("busy").toBool(); }, 20'000);
    }
    // Back to the screen at `wantedDepth`, as the navigator pops.
    bool popTo(int wantedDepth)
    {
        while (depth() > wantedDepth) {
            const int before = depth();
            QMetaObject::invokeMethod(navigator, "pop",
                                      Q_ARG(QVariant, QVariant::fromValue(top())));
            if (!settled(before - 1))
                return false;
        }
        return true;
    }

    // What the kit asked for, and what reached the stand-in, at one endpoint.
    int asked(const QString &endpoint) const
    {
        int count = 0;
        for (const auto &request : standin.redirect->sent())
            count += request.url.path().endsWith(endpoint) ? 1 : 0;
        return count;
    }
    int arrived(const QString &endpoint) const
    {
        int count = 0;
        for (const auto &request : standin.server.requests())
            count += request.path.endsWith(endpoint) ? 1 : 0;
        return count;
    }

    // Shows the host `host`, whose first page shows the journey.
    bool open(const QByteArray &host = searchPanelInStack)
    {
        stack = harness.create(host);
        if (!stack || !harness.showAndSettle())
            return false;
        navigator = item(u"navigator"_s);
        environment = journeyEnvironment(harness);
        return navigator && environment
               && QTest::qWaitFor([&] { return config()->status() == u"SUCCESS"_s; }, 8000);
    }
    // Opens the pick-up location sheet unless it is open.
    bool openLocations()
    {
        if (item(u"locationSearchBar"_s))
            return true;
        return harness.tap(u"pickupLocationField"_s) && waitForItem(u"locationSearchBar"_s)
               && harness.waitUntilStill();
    }
    // Replaces the text of the location search as typed.
    void typeLocation(const QString &text)
    {
        QQuickItem *input = textInputIn(item(u"locationSearchBar"_s));
        input->forceActiveFocus();
        QTest::keyClick(&harness.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&harness.window(), Qt::Key_Backspace);
        typing.type(text);
    }
    bool pickDublinAirport()
    {
        if (!openLocations())
            return false;
        typeLocation(u"Dub"_s);
        if (!QTest::qWaitFor([&] { return search()->groupedLocations()->count() > 0; }, 8000))
            return false;
        return harness.tap(u"location_1"_s)
               && QTest::qWaitFor([&] { return search()->pickupLocationName() == dublin; })
               && QTest::qWaitFor([&] { return !item(u"locationSearchBar"_s); });
    }
    bool searchCars()
    {
        return harness.tap(u"searchButton"_s) && settled(2)
               && QTest::qWaitFor([&] { return item(u"carCard_0"_s) != nullptr; }, 10000);
    }
    bool viewDeal()
    {
        return harness.tap(u"viewDealButton"_s) && settled(3)
               && QTest::qWaitFor([&] { return costs() && costs()->hasCosts(); }, 10000);
    }
    bool continueToProtection()
    {
        return harness.tap(u"continueToProtectionButton"_s) && settled(4)
               && waitForItem(u"bundleCard_1"_s);
    }
    // A protection other than the rate's and one extra, as the traveller chooses them.
    bool chooseOptions()
    {
        if (!harness.tap(u"bundleCard_1"_s))
            return false;
        QQuickItem *row = item(u"extraRow_0"_s);
        QQuickItem *increase = row ? QuickHarness::findItem(row, u"extraIncrease"_s) : nullptr;
        if (!increase)
            return false;
        QuickHarness::scrollIntoView(increase);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(increase));
        return QTest::qWaitFor([&] {
            return selection()->extras().size() > 0
                   && selection()->extras().at(0).quantityValue() == 1;
        });
    }
    bool continueToCheckout()
    {
        return harness.tap(u"continueToCheckoutButton"_s) && settled(5)
               && waitForItem(u"driverForm"_s) && harness.waitUntilStill();
    }
    // Back from the checkout to the protection options and on again: a new hold of the car.
    bool backAndHoldAgain()
    {
        return harness.tap(u"checkoutBackButton"_s) && settled(4) && continueToCheckout();
    }
    bool fillDriverAndConsent()
    {
        typing.fillDriver();
        harness.tap(u"termsBox"_s);
        if (checkout()->showsPrivacyConsent())
            harness.tap(u"privacyBox"_s);
        return QTest::qWaitFor([&] { return checkout()->canBook(); });
    }

    // Book on a car that may be booked already: asked whether to book it again, the traveller
    // answers a moment later.
    bool bookAgainKnowingly()
    {
        if (!harness.tap(u"bookButton"_s) || !QTest::qWaitFor([&] {
                return checkout()->bookingState()
                       == CheckoutViewModel::BookingState::AskingToBookAgain;
            }))
            return false;
        QTest::qWait(1100);
        return harness.tap(u"bookButton"_s);
    }

    // Two taps of `button` on top of each other, as a double tap: however long a busy machine
    // takes between them, they count as on the heels of a question the first one puts.
    void doubleTap(QQuickItem *button)
    {
        CheckoutViewModel::setBookAgainPause(std::chrono::hours(1));
        const QPoint centre = QuickHarness::centreOf(button);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
        QTest::qWait(300);
        CheckoutViewModel::setBookAgainPause(std::nullopt);
    }

    ConfigViewModel *config() const { return environment->config(); }
    SearchViewModel *search() const { return environment->search(); }
    ResultsViewModel *results() const { return environment->results(); }
    SelectionViewModel *selection() const { return environment->selection(); }
    CostsViewModel *costs() const { return environment->costs(); }
    CheckoutViewModel *checkout() const { return environment->checkout(); }

    const QString dublin = u"Dublin Airport"_s;
    IsolatedSettings settings;
    std::unique_ptr<StandinFixture> ownStandin;
    StandinFixture &standin;
    QuickHarness harness;
    DriverFormTyping typing{harness};
    QObject *stack = nullptr;
    QQuickItem *navigator = nullptr;
    JourneyEnvironment *environment = nullptr;
};

// Saves the window of `journey` as it stands, read in English and in German, left to right and
// right to left ("<name>_at_1_de_rtl" and so on), for a look at a state that other languages and
// the other direction do not reach by themselves. The standard reading is back afterwards.
inline void screenshotEachReading(Journey &journey, const QString &name)
{
    for (const bool german : {false, true}) {
        for (const bool rightToLeft : {false, true}) {
            const Reading reading(1.0, german, rightToLeft);
            QVERIFY(journey.harness.waitUntilStill());
            journey.harness.screenshot(name + reading.suffix());
        }
    }
    QVERIFY(journey.harness.waitUntilStill());
}

// A host whose StackView makes the view from a Component, and so owns it and destroys it when it
// takes it away.
inline const QByteArray kHostOwningTheView = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    initialItem: kit
    property Component kit: Component {
        TarvoView { ptid: "fault-table"; fontName: "Lato" }
    }
}
)";

// The journey of the TarvoView now in the journey's window: its navigator and view models.
inline bool findTheView(Journey &journey)
{
    return QTest::qWaitFor(
        [&] {
            journey.navigator = journey.item(u"navigator"_s);
            journey.environment = journeyEnvironment(journey.harness);
            return journey.navigator && journey.environment && journey.config()
                   && journey.config()->status() == u"SUCCESS"_s;
        },
        20'000);
}

// The journey's window made a host's that owns the kit's view, showing it.
inline bool openInHost(Journey &journey)
{
    journey.stack = journey.harness.create(kHostOwningTheView);
    return journey.stack && journey.harness.showAndSettle() && findTheView(journey);
}

// From the search panel to the checkout of the first car, ready to book.
inline bool toCheckout(Journey &journey)
{
    return journey.pickDublinAirport() && journey.searchCars() && journey.viewDeal()
           && journey.continueToProtection() && journey.continueToCheckout()
           && journey.fillDriverAndConsent();
}

// Each test row searches dates of its own, a week after the row before, so that no row meets a
// car an earlier one booked or left in doubt.
inline void searchFromTheNextWeek(QDate first)
{
    static int rows = 0;
    const QDate today = first.addDays(7 * ++rows);
    SearchCriteria::setClock([today] { return QDateTime(today, QTime(8, 15)); });
}

// What a row left owed in the kit's booking ledger is not the next row's to show.
inline void forgetOwedBookings()
{
    BookingLedger &ledger = CheckoutService::shared().ledger();
    while (BookingConfirmation *owed = ledger.owedConfirmation())
        ledger.confirmationShown(owed);
    while (ledger.hasOwedFailure())
        ledger.failureShown();
}

// Runs `code` on the host's StackView, as a host's own QML would; `kitPage` names the
// journey's own page.
inline void hostDoes(const Journey &journey, const QString &code)
{
    QQmlContext context(qmlContext(journey.stack));
    context.setContextProperty(u"kitPage"_s, journey.navigator);
    QQmlExpression expression(&context, journey.stack, code);
    expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
}

// How a booking fails while no view is shown: the service refuses it, or its answer never comes
// after the service has acted on it.
enum class Failure { refused, answerLost };

// On a checkout in a host that owns the view (openInHost): the host takes the view away while
// the booking is on its way, the booking fails meanwhile, and the host shows a new view with
// `showNext`, to which the failure is owed. False when a step fails.
inline bool refusedWhileNoViewIsShown(Journey &journey, Failure failure = Failure::refused,
                                      const QString &showNext = u"push(kit)"_s)
{
    if (failure == Failure::refused) {
        journey.standin.server.setNextStatus(500, "{\"name\":\"Error\",\"message\":\"no\"}");
        journey.standin.server.holdAnswers();
    } else {
        journey.setFault(u"/makeRes"_s, standin::Fault{standin::FaultMode::noAnswer});
    }
    if (!journey.harness.tap(u"bookButton"_s)
        || !QTest::qWaitFor([&] { return journey.arrived(u"/makeRes"_s) == 1; }))
        return false;
    journey.standin.server.holdAnswers(false);
    const QPointer<QQuickItem> oldView = journey.navigator;
    hostDoes(journey, u"clear()"_s);
    if (QTest::currentTestFailed() || !QTest::qWaitFor([&] { return oldView.isNull(); }))
        return false;
    journey.navigator = nullptr;
    journey.environment = nullptr;
    journey.standin.server.releaseAnswers();
    BookingLedger &ledger = CheckoutService::shared().ledger();
    if (!QTest::qWaitFor([&] { return !ledger.isBookingUnderWay(); }, 20'000)
        || !ledger.hasOwedFailure())
        return false;
    journey.clearFaults();
    hostDoes(journey, showNext);
    return !QTest::currentTestFailed() && findTheView(journey);
}

// Any message QML prints about a file of the kit's (a TypeError, a binding gone wrong), and a
// text edit asked about a character its document no longer holds.
inline const QRegularExpression kQmlMessage(u"\\.qml(:\\d+)*:|QTextCursor"_s);

inline const QString kOutcomeUnknown =
    u"We could not tell whether your booking was made. Please check your email for a "
    "confirmation before you try again."_s;

} // namespace tarvo::test
