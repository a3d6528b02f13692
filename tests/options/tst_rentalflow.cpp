#include "ButtonChecks.h"
#include "Direction.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Redaction.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"
#include "VisibleItems.h"

#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsViewModel.h"
#include "features/search/SearchViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/UserDefaultsService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The "/costs" bodies the kit sent.
QList<QJsonObject> costsBodies(const test::StandinFixture &standin)
{
    QList<QJsonObject> bodies;
    for (const auto &request : standin.redirect->sent()) {
        if (request.url.path().endsWith(u"/costs"_s))
            bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    return bodies;
}

// A fresh installation with the stand-in behind it and a window.
struct Scene
{
    Scene()
    {
        UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
        UserDefaultsService::shared().setPtid(u"rental-tests"_s);
    }
    test::IsolatedSettings settings;
    test::StandinFixture standin;
    test::QuickHarness harness;
};

} // namespace

class TestRentalFlow : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;
    QObject *m_stack = nullptr;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    bool tap(const QString &name) { return m_harness->tap(name); }
    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(m_harness->waitUntilStill(), "the screen kept moving"); }
    int depth() const { return m_stack->property("depth").toInt(); }
    QQuickItem *navigator() const { return m_stack->findChild<QQuickItem *>(u"navigator"_s); }
    // No push under way: the next screen neither being built nor moving in.
    bool pushesSettled() const
    {
        return !navigator()->property("isPreparingScreen").toBool()
               && !m_stack->property("busy").toBool();
    }
    QQuickItem *currentScreen() const
    {
        return m_stack->property("currentItem").value<QQuickItem *>();
    }
    QString textOf(const QString &name)
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // The application's direction, as a host in a right-to-left language sets it; the
    // screen, its sheets and its header follow.
    void setRightToLeft(bool on)
    {
        test::ApplicationDirection::set(on);
        test::verifyHeaderDirection(currentScreen(), u"rental"_s, on);
    }
    // Brings the card of the offer at `row` into view and returns its "View deal" button.
    QQuickItem *viewDealOf(int row)
    {
        QQuickItem *list = item(u"resultsList"_s);
        if (!list)
            return nullptr;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        settle();
        QQuickItem *card = nullptr;
        [&] { QTRY_VERIFY((card = item(u"carCard_%1"_s.arg(row)))); }();
        QQuickItem *button =
            card ? test::QuickHarness::findItem(card, u"viewDealButton"_s) : nullptr;
        if (button)
            test::QuickHarness::scrollIntoView(button);
        settle();
        return button;
    }
    // Runs `script` in the StackView's own scope.
    void evaluate(const QString &script)
    {
        QQmlExpression expression(qmlContext(m_stack), m_stack, script);
        expression.evaluate();
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    }
    void click(QQuickItem *target)
    {
        const QPoint at = test::QuickHarness::centreOf(target);
        QTest::mouseClick(&m_harness->window(), Qt::LeftButton, {}, at);
    }

    // Puts the journey on screen and lists the offers for Dublin Airport.
    void searchDublin(Scene &scene, JourneyEnvironment *&environment)
    {
        test::QuickHarness &harness = scene.harness;
        test::StandinFixture &standin = scene.standin;
        m_harness = &harness;
        standin.routeEngine(harness.engine());
        m_stack = harness.create(test::searchPanelInStack);
        QVERIFY(m_stack);
        QVERIFY(harness.showAndSettle());
        environment = test::journeyEnvironment(harness);
        QVERIFY(environment);
        QTRY_COMPARE_WITH_TIMEOUT(environment->config()->status(), u"SUCCESS"_s, 5000);
        SearchViewModel *search = environment->search();
        QVERIFY(tap(u"pickupLocationField"_s));
        settle();
        for (const QChar c : u"Dub"_s)
            QTest::keyClick(&harness.window(), c.toLatin1());
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        QVERIFY(tap(u"location_1"_s));
        QTRY_COMPARE(search->pickupLocationName(), u"Dublin Airport"_s);
        settle();
        QVERIFY(tap(u"searchButton"_s));
        ResultsViewModel *results = environment->results();
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading() && results->hasAvailResponse(), 10000);
        // The results screen may still be on its way in when the answer is already there.
        QVERIFY(harness.waitFor(u"resultsList"_s));
        QTRY_VERIFY(pushesSettled());
        QCOMPARE(depth(), 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    void resultsToYourRentalAndBack()
    {
        Scene scene;
        test::StandinFixture &standin = scene.standin;
        test::QuickHarness &harness = scene.harness;
        JourneyEnvironment *environment = nullptr;
        searchDublin(scene, environment);
        if (QTest::currentTestFailed())
            return;
        ResultsViewModel *results = environment->results();
        QQuickItem *resultsScreen = currentScreen();

        // An offer with limited mileage: it comes with two mileage plans.
        const QList<VehicleResponse> offers = results->filteredVehicles()->vehicles();
        int row = -1;
        for (int i = 0; i < offers.size() && row < 0; ++i)
            row = offers.at(i).limitedMileage.value_or(false) ? i : -1;
        QVERIFY(row >= 0);
        const Vehicle chosen(offers.at(row));
        const QString referenceAvail = results->availResponse()->selection.referenceAvail;

        // "View deal" tapped twice in a row: one "Your rental", one costs request, with the
        // search's reference and the offer's rate reference. The answer is held back so the
        // loading look can be seen.
        standin.redirect->clearSent();
        standin.server.holdAnswers();
        QQuickItem *viewDeal = viewDealOf(row);
        QVERIFY(viewDeal);
        click(viewDeal);
        click(viewDeal);
        QTRY_COMPARE(depth(), 3);
        // The push is over; the costs are still on their way, their placeholders moving.
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        QCOMPARE(depth(), 3);
        QQuickItem *rental = currentScreen();
        QVERIFY(rental && rental != resultsScreen);
        SelectionViewModel *selection = environment->selection();
        QVERIFY(selection && selection->hasVehicle());
        QCOMPARE(selection->vehicle()->id, chosen.id);
        auto *costs = rental->property("costsViewModel").value<CostsViewModel *>();
        QVERIFY(costs);
        QCOMPARE(environment->costs(), costs);
        QCOMPARE(costs->status(), CostsViewModel::Status::Loading);
        QVERIFY(!item(u"continueToProtectionButton"_s)->isEnabled());
        QVERIFY(item(u"rentalDetails"_s)->property("redacted").toBool());
        QCOMPARE(textOf(u"carName"_s), chosen.name);
        // Drawn as placeholders in the content's own layout, the button included: its texts
        // under neutral blocks, neither dimmed nor shimmering.
        QQuickItem *redaction = item(u"rentalRedaction"_s);
        QVERIFY(redaction);
        QQuickItem *continueLabel =
            item(u"continueToProtectionButton"_s)->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(test::redacts(redaction, item(u"carName"_s))
                    && test::redacts(redaction, item(u"vendorTitle"_s))
                    && test::redacts(redaction, item(u"summaryPickupName"_s))
                    && test::redacts(redaction, continueLabel));
        QCOMPARE(item(u"rentalDetails"_s)->opacity(), 1.0);
        QCOMPARE(test::shimmerBands(rental), 0);
        // The content starts the default padding below the top of the page.
        QCOMPARE(test::sceneRectOf(item(u"locationSummary"_s)).top()
                     - test::sceneRectOf(item(u"rentalContent"_s)).top(),
                 16.0);
        harness.screenshot(u"rental_loading"_s);

        // Something pushed on top while the costs are on their way does not stop them.
        evaluate(
            u"push(Qt.createQmlObject('import QtQuick; Rectangle { color: \"white\" }', this))"_s);
        QTRY_COMPARE(depth(), 4);
        QCOMPARE(costs->status(), CostsViewModel::Status::Loading);
        standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(costs->hasCosts(), 10000);
        const QList<QJsonObject> sent = costsBodies(standin);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first(),
                 (QJsonObject{{u"referenceAvail"_s, referenceAvail},
                              {u"reference"_s, chosen.prices->first().reference.value()}}));
        // The costs filled the selection.
        QCOMPARE(selection->mileagePlans().size(), 2);
        QVERIFY(selection->hasRentalSummary());
        QCOMPARE(selection->selectedMileagePlan()->code, u"STD"_s);
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        evaluate(u"pop()"_s);
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        QCOMPARE(costsBodies(standin).size(), 1);

        // The screen: the search, the car, what the offer includes, the plans, and going on.
        QVERIFY(item(u"locationSummary"_s));
        QCOMPARE(textOf(u"summaryPickupName"_s), u"Dublin Airport"_s);
        QVERIFY(item(u"selectedCar"_s));
        QCOMPARE(textOf(u"vendorTitle"_s), u"Supplied by %1for you"_s.arg(chosen.vendorName));
        QCOMPARE(test::countVisible(rental, u"featureRow"_s), 4);
        QVERIFY(item(u"showMoreButton"_s));
        QVERIFY(item(u"mileagePlan_0"_s) && item(u"mileagePlan_1"_s));
        QVERIFY(!item(u"costsFailure"_s));
        QVERIFY(!item(u"rentalDetails"_s)->property("redacted").toBool());
        QVERIFY(!item(u"rentalRedaction"_s));
        QVERIFY(item(u"continueToProtectionButton"_s)->isEnabled());
        settle(); // pictures
        harness.screenshot(u"rental_loaded"_s);
        // The feature links' keyboard ring shows whole on the screen.
        for (const QString &name : {u"importantInfoLink"_s, u"showMoreButton"_s}) {
            QQuickItem *link = item(name);
            QVERIFY(link);
            test::QuickHarness::scrollIntoView(link);
            link->forceActiveFocus(Qt::TabFocusReason);
            settle();
            const QString cut = test::focusRingCut(link);
            QVERIFY2(cut.isEmpty(), qPrintable(name + u": "_s + cut));
        }
        harness.screenshot(u"rental_feature_link_focused"_s);
        item(u"showMoreButton"_s)->setFocus(false);

        // The second plan, chosen on its card.
        QVERIFY(tap(u"mileagePlan_1"_s));
        QTRY_COMPARE(selection->selectedMileagePlan()->code, u"UNL"_s);
        QVERIFY(item(u"mileagePlan_1"_s)->property("chosen").toBool());
        QVERIFY(!item(u"mileagePlan_0"_s)->property("chosen").toBool());
        settle();
        harness.screenshot(u"rental_plan_chosen"_s);

        // Every feature in the sheet, with its close button.
        QVERIFY(tap(u"showMoreButton"_s));
        QVERIFY(harness.waitFor(u"featuresSheet"_s));
        settle();
        QCOMPARE(test::countVisible(item(u"featuresSheet"_s), u"featureRow"_s),
                 int(chosen.freeInclusions->size()));
        harness.screenshot(u"rental_features_sheet"_s);
        QVERIFY(tap(u"featuresCloseButton"_s));
        QTRY_VERIFY(!item(u"featuresSheet"_s));
        settle();

        // The important information of the costs.
        QVERIFY(tap(u"importantInfoLink"_s));
        QVERIFY(harness.waitFor(u"importantInfoSheet"_s));
        settle();
        QCOMPARE(test::countVisible(item(u"importantInfoSheet"_s), u"importantInfoRow"_s),
                 int(costs->costs()->importantInfo.size()));
        QCOMPARE(test::countVisible(item(u"importantInfoSheet"_s), u"importantInfoPlaceholder"_s),
                 0);
        harness.screenshot(u"rental_important_info"_s);
        QVERIFY(tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(!item(u"importantInfoSheet"_s));
        settle();

        // Right to left: the screen and its sheets mirrored, rows read from the right.
        setRightToLeft(true);
        QQuickItem *plan = item(u"mileagePlan_0"_s);
        QVERIFY(plan);
        test::verifyReadingOrder(test::QuickHarness::findItem(plan, u"planName"_s),
                                 test::QuickHarness::findItem(plan, u"planRadio"_s), true);
        harness.screenshot(u"rental_loaded_rtl"_s);
        QVERIFY(tap(u"showMoreButton"_s));
        QQuickItem *sheet = harness.waitFor(u"featuresSheet"_s);
        QVERIFY(sheet);
        test::verifyReadingOrder(test::QuickHarness::findItem(sheet, u"vendorLogo"_s),
                                 test::QuickHarness::findItem(sheet, u"featuresCloseButton"_s),
                                 true);
        settle();
        harness.screenshot(u"rental_features_sheet_rtl"_s);
        QVERIFY(tap(u"featuresCloseButton"_s));
        QTRY_VERIFY(!item(u"featuresSheet"_s));
        QVERIFY(tap(u"importantInfoLink"_s));
        QVERIFY(harness.waitFor(u"importantInfoSheet"_s));
        settle();
        harness.screenshot(u"rental_important_info_rtl"_s);
        QVERIFY(tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(!item(u"importantInfoSheet"_s));
        setRightToLeft(false);

        // "Continue to protection", twice with a return in between: the chosen plan joins the
        // extras once, and each time the screen asks the navigator for the next one.
        QSignalSpy continued(rental, SIGNAL(continueRequested()));
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(tap(u"continueToProtectionButton"_s));
            QTRY_COMPARE(continued.size(), round);
            QTRY_VERIFY(pushesSettled());
            if (depth() > 3) {
                evaluate(u"pop()"_s);
                QTRY_COMPARE(depth(), 3);
                QTRY_VERIFY(!m_stack->property("busy").toBool());
            }
        }
        // Coming back asked for nothing more.
        QCOMPARE(costsBodies(standin).size(), 1);
        int planExtras = 0;
        for (const Extra &extra : selection->extras())
            planExtras += extra.isMileagePlanValue() ? 1 : 0;
        QCOMPARE(planExtras, 1);
        QCOMPARE(selection->extras().last().code, u"UNL"_s);

        // Back: the screen goes, and its costs leave the environment with it.
        QVERIFY(tap(u"rentalBackButton"_s));
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!environment->costs());
        m_harness = nullptr;
    }

    // Going back while "Your rental" is still being built drops it: nothing turns up late over
    // the page left, nothing of it stays behind, and the next choice pushes as before.
    void backWhileTheNextScreenIsBuilt()
    {
        Scene scene;
        JourneyEnvironment *environment = nullptr;
        searchDublin(scene, environment);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *results = currentScreen();
        // Every "Your rental" screen there is, on the stack or not.
        const auto rentalScreens = [this] {
            int count = 0;
            for (const QQuickItem *screen : navigator()->findChildren<QQuickItem *>())
                count += QString::fromLatin1(screen->metaObject()->className())
                             .startsWith(u"YourRentalScreen"_s);
            return count;
        };
        // Back through the kit's own back button, then through the host's own stack.
        const std::function<void(QQuickItem *)> goBackWays[] = {
            [this](QQuickItem *screen) {
                QVERIFY(QMetaObject::invokeMethod(screen, "backRequested"));
                QCOMPARE(depth(), 1);
            },
            [this](QQuickItem *) { evaluate(u"pop()"_s); },
        };
        for (const auto &goBack : goBackWays) {
            if (depth() == 1) {
                QVERIFY(tap(u"searchButton"_s));
                QTRY_COMPARE(depth(), 2);
                QTRY_VERIFY(pushesSettled());
                results = currentScreen();
            }
            QVERIFY(QMetaObject::invokeMethod(navigator(), "showRental",
                                              Q_ARG(QVariant, QVariant::fromValue(results))));
            QVERIFY(navigator()->property("isPreparingScreen").toBool());
            goBack(results);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!navigator()->property("isPreparingScreen").toBool());
            // The pop has run and the panel holds still: a late push would have shown by now.
            QTRY_VERIFY(pushesSettled());
            settle();
            QCOMPARE(depth(), 1);
            QTRY_COMPARE(rentalScreens(), 0);
        }

        // Nothing is stuck: a car chosen now is pushed once.
        QVERIFY(tap(u"searchButton"_s));
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(pushesSettled());
        QQuickItem *viewDeal = viewDealOf(0);
        QVERIFY(viewDeal);
        click(viewDeal);
        click(viewDeal);
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(pushesSettled());
        settle();
        QCOMPARE(depth(), 3);
        QVERIFY(QString::fromLatin1(currentScreen()->metaObject()->className())
                    .startsWith(u"YourRentalScreen"_s));
        QCOMPARE(rentalScreens(), 1);
        m_harness = nullptr;
    }

    void failedCostsShowAMessageAndRetry()
    {
        Scene scene;
        test::StandinFixture &standin = scene.standin;
        test::QuickHarness &harness = scene.harness;
        JourneyEnvironment *environment = nullptr;
        searchDublin(scene, environment);
        if (QTest::currentTestFailed())
            return;

        QQuickItem *viewDeal = viewDealOf(0);
        QVERIFY(viewDeal);
        // The service is down for the costs. (A session it no longer knows would be renewed.)
        standin.redirect->clearSent();
        standin.server.setFault(u"/costs"_s, standin::FaultMode::serverError);
        click(viewDeal);
        QTRY_COMPARE(depth(), 3);
        QQuickItem *rental = currentScreen();
        auto *costs = rental->property("costsViewModel").value<CostsViewModel *>();
        QTRY_COMPARE_WITH_TIMEOUT(costs->status(), CostsViewModel::Status::Failed, 10000);
        QTRY_VERIFY(item(u"costsFailure"_s));
        QCOMPARE(textOf(u"costsErrorMessage"_s), u"An unexpected error occurred."_s);
        QVERIFY(!item(u"continueToProtectionButton"_s)->isEnabled());
        QVERIFY(!item(u"rentalDetails"_s)->property("redacted").toBool());
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        settle();
        harness.screenshot(u"rental_costs_failed"_s);
        setRightToLeft(true);
        harness.screenshot(u"rental_costs_failed_rtl"_s);
        setRightToLeft(false);

        // Its important information cannot come either: the sheet says so in place of the
        // loading rows.
        QVERIFY(tap(u"importantInfoLink"_s));
        QQuickItem *infoFailure = harness.waitFor(u"importantInfoFailureMessage"_s);
        QVERIFY(infoFailure);
        QCOMPARE(infoFailure->property("text").toString(), u"An unexpected error occurred."_s);
        QVERIFY(!item(u"importantInfoPlaceholder"_s));
        settle(); // the sheet slides in
        QVERIFY(tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(!item(u"importantInfoSheet"_s));
        settle();

        // A tap on the retry: the same offer is asked for again, and the page comes.
        standin.server.clearFaults();
        QVERIFY(tap(u"costsRetryButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(costs->hasCosts(), 10000);
        QTRY_VERIFY(!item(u"costsFailure"_s));
        QVERIFY(item(u"continueToProtectionButton"_s)->isEnabled());
        const QList<QJsonObject> sent = costsBodies(standin);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0), sent.at(1));
        QVERIFY(environment->selection()->hasRentalSummary());
        m_harness = nullptr;
    }

    // An offer without a rate reference cannot be priced: nothing is asked, and the screen
    // says so at once instead of loading for ever; no retry is offered, as none could help.
    void anOfferWithoutARateReferenceSaysItCannotGoOn()
    {
        Scene scene;
        test::StandinFixture &standin = scene.standin;
        JourneyEnvironment *environment = nullptr;
        searchDublin(scene, environment);
        if (QTest::currentTestFailed())
            return;

        ResultsViewModel *results = environment->results();
        AvailResponse answer = *results->availResponse();
        for (Price &price : (*answer.vehicles)[0].prices)
            price.reference.reset();
        results->setAvailResponse(answer);
        QQuickItem *viewDeal = viewDealOf(0);
        QVERIFY(viewDeal);
        standin.redirect->clearSent();
        click(viewDeal);
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(pushesSettled());
        QTRY_VERIFY(item(u"costsFailure"_s));
        QCOMPARE(textOf(u"costsErrorMessage"_s), u"An unexpected error occurred."_s);
        QVERIFY(!item(u"costsRetryButton"_s));
        QVERIFY(!item(u"continueToProtectionButton"_s)->isEnabled());
        QVERIFY(!item(u"rentalDetails"_s)->property("redacted").toBool());
        settle();
        scene.harness.screenshot(u"rental_without_rate_reference"_s);
        QVERIFY(tap(u"importantInfoLink"_s));
        QQuickItem *infoFailure = scene.harness.waitFor(u"importantInfoFailureMessage"_s);
        QVERIFY(infoFailure);
        QCOMPARE(infoFailure->property("text").toString(), u"An unexpected error occurred."_s);
        QVERIFY(!item(u"importantInfoPlaceholder"_s));
        QVERIFY(costsBodies(standin).isEmpty());
        m_harness = nullptr;
    }
};

QTEST_MAIN(TestRentalFlow)
#include "tst_rentalflow.moc"
