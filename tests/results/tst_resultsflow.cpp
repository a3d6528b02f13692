#include "Await.h"
#include "ButtonChecks.h"
#include "Direction.h"
#include "FitChecks.h"
#include "LogCapture.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
#include "Redaction.h"
#include "ResultsTestData.h"
#include "StandinFixture.h"
#include "StdoutCapture.h"
#include "TestEnvironment.h"

#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsDisplay.h"
#include "features/results/ResultsViewModel.h"
#include "features/search/SearchViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/UserDefaultsService.h"

#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlExpression>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <utility>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The results screen alone in a stack, mirrored right to left as the journey's screens are.
const QByteArray screenInStack = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    required property JourneyEnvironment environment
    initialItem: ResultsScreen {
        objectName: "resultsScreen"
        environment: stack.environment
        LayoutMirroring.enabled: TarvoTheme.rightToLeft
        LayoutMirroring.childrenInherit: true
    }
}
)";

// The "/avail" requests among what the kit sent, as their parameters.
QList<QJsonObject> availParams(const tarvo::test::StandinFixture &standin)
{
    QList<QJsonObject> params;
    for (const auto &request : standin.redirect->sent()) {
        if (request.url.path().endsWith(u"/avail"_s))
            params.append(
                QJsonDocument::fromJson(request.body).object().value(u"availParams"_s).toObject());
    }
    return params;
}

int sentTo(const tarvo::test::StandinFixture &standin, const QString &endpoint)
{
    int count = 0;
    for (const auto &request : standin.redirect->sent())
        count += request.url.path().endsWith(endpoint) ? 1 : 0;
    return count;
}

// A signal that a QML screen declares, by name.
QMetaMethod signalNamed(const QObject *object, QByteArrayView name)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name)
            return meta->method(i);
    return {};
}

qint64 priceRank(const VehicleResponse &offer)
{
    for (const SortOption &option : offer.sortBy.value_or(QList<SortOption>()))
        if (option.name.toLower() == u"price"_s)
            return option.sortIndex;
    return std::numeric_limits<qint64>::max();
}

// A search for cars at Dublin Airport.
SearchCriteria dublinSearch()
{
    SearchCriteria criteria;
    Location dublin;
    dublin.iataCode = u"DUB"_s;
    dublin.name = u"Dublin Airport"_s;
    criteria.pickupLocation = dublin;
    return criteria;
}

// The results screen's surroundings without the search panel: the stand-in, a fetched
// configuration and a results view model that has searched nothing, in one environment.
struct ScreenScene
{
    ScreenScene()
    {
        test::useHostFont();
        UserDefaultsService::shared().setPtid(u"results-tests"_s);
        environment.setConfig(&config);
        environment.setResults(&results);
        test::await(config.fetchConfigAsync());
    }

    test::IsolatedSettings settings;
    test::StandinFixture standin;
    ConfigViewModel config;
    ResultsViewModel results;
    JourneyEnvironment environment;
};

} // namespace

class TestResultsFlow : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    QQuickItem *waitForItem(const QString &name, int ms = 20'000)
    {
        QQuickItem *found = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((found = item(name)), ms); }();
        if (!found)
            qWarning() << "no visible item" << name;
        return found;
    }
    bool tap(const QString &name) { return m_harness->tap(name); }
    QString labelOf(const QString &buttonName)
    {
        QQuickItem *button = item(buttonName);
        QQuickItem *label = button ? test::QuickHarness::findItem(button, u"label"_s) : nullptr;
        return label ? label->property("text").toString() : QString();
    }
    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(m_harness->waitUntilStill(), "the screen kept moving"); }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    void searchFilterSortAndChangeCurrency()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        test::StandinFixture standin;
        UserDefaultsService::shared().setPtid(u"results-tests"_s);
        test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());

        QObject *stack = harness.create(tarvo::test::searchPanelInStack);
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        QQuickItem *panel = waitForItem(u"panel"_s);
        QVERIFY(panel);
        JourneyEnvironment *environment = test::journeyEnvironment(harness);
        QVERIFY(environment);
        ConfigViewModel *config = environment->config();
        SearchViewModel *search = environment->search();
        ResultsViewModel *results = environment->results();
        QVERIFY(config && search && results);
        QTRY_COMPARE_WITH_TIMEOUT(config->status(), u"SUCCESS"_s, 5000);

        // The traveller picks Dublin Airport and searches; the answer is held back a little so
        // the loading state can be seen.
        QVERIFY(tap(u"pickupLocationField"_s));
        settle();
        for (const QChar c : u"Dub"_s)
            QTest::keyClick(&harness.window(), c.toLatin1());
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 5000);
        QVERIFY(tap(u"location_1"_s));
        QTRY_COMPARE(search->pickupLocationName(), u"Dublin Airport"_s);
        settle();
        standin.redirect->clearSent();
        standin.server.holdAnswers();
        QVERIFY(tap(u"searchButton"_s));
        // The panel asking again while the results come in pushes nothing more.
        QVERIFY(QMetaObject::invokeMethod(panel, "searchRequested"));

        QVERIFY(waitForItem(u"resultsList"_s));
        QCOMPARE(stack->property("depth").toInt(), 2);
        auto *screen = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(screen);
        // The screen reads the panel's view models from the shared environment.
        QCOMPARE(screen->property("environment").value<JourneyEnvironment *>(), environment);
        QCOMPARE(screen->property("listState").toInt(), int(ResultsViewModel::Loading));
        QVERIFY(results->isLoading());
        QVERIFY(waitForItem(u"placeholderCard"_s));
        QTRY_VERIFY(!stack->property("busy").toBool());
        harness.screenshot(u"results_loading"_s);
        // The header is drawn as placeholders too, and still answers a tap.
        QQuickItem *filterButton = item(u"filterButton"_s);
        QVERIFY(results->isLoading());
        QVERIFY(filterButton && filterButton->isEnabled());
        QVERIFY(item(u"headerControls"_s)->property("redacted").toBool());
        // So are the summary and the recommended-cars box, in their own layout; nothing is
        // dimmed or shimmers, and the box keeps its gray outline.
        QQuickItem *redaction = item(u"resultsRedaction"_s);
        QVERIFY(redaction);
        QTRY_VERIFY(test::redacts(redaction, item(u"summaryPickupName"_s))
                    && test::redacts(redaction, item(u"summaryDates"_s))
                    && test::redacts(redaction, item(u"recommendedCarsText"_s)));
        {
            const QImage shot = harness.window().grabWindow();
            for (const QString &name : {u"summaryPickupName"_s, u"recommendedCarsText"_s})
                QVERIFY2(test::hiddenUnderBlock(shot, item(name)), qPrintable(name));
        }
        QCOMPARE(item(u"recommendedCarsBox"_s)->opacity(), 1.0);
        QCOMPARE(test::shimmerBands(screen), 0);
        QCOMPARE(item(u"recommendedCarsBox"_s)
                     ->property("background")
                     .value<QObject *>()
                     ->property("border")
                     .value<QObject *>()
                     ->property("color")
                     .value<QColor>(),
                 QColor(0x8e, 0x8e, 0x93));
        // No currency picked and no answer yet: the currency the search asked for.
        QCOMPARE(labelOf(u"currencyButton"_s), u"Euro (EUR)"_s);
        test::verifyButtonsReachable(item(u"headerControls"_s));
        QVERIFY(item(u"recommendedCarsBox"_s)->isEnabled());
        // A placeholder card's buttons take a tap, which leads nowhere.
        for (const QString &name : {u"viewDealButton"_s, u"importantInfoButton"_s}) {
            QQuickItem *button = test::QuickHarness::findItem(item(u"placeholderCard"_s), name);
            QVERIFY(button && button->isEnabled());
            QVERIFY(tap(name));
            QVERIFY(results->isLoading());
            QCOMPARE(stack->property("depth").toInt(), 2);
            QVERIFY(!screen->property("isPresentingImportantInfo").toBool());
        }
        QVERIFY(tap(u"filterButton"_s));
        QVERIFY(screen->property("isPresentingFilterAndSort").toBool());
        screen->setProperty("isPresentingFilterAndSort", false);
        QTRY_VERIFY(!item(u"filtersSheet"_s));
        settle();

        QVERIFY(results->isLoading());
        standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        QVERIFY2(results->errorMessage().isEmpty(), qPrintable(results->errorMessage()));
        QVERIFY(waitForItem(u"carCard_0"_s));
        QVERIFY(!item(u"placeholderCard"_s));
        QVERIFY(!item(u"resultsRedaction"_s));
        QCOMPARE(availParams(standin).size(), 1);
        QCOMPARE(availParams(standin).first().value(u"currencyCode"_s).toString(), u"EUR"_s);
        const int offered = results->filteredVehicles()->count();
        QCOMPARE(offered, standin.server.offerCount());
        QCOMPARE(item(u"resultsList"_s)->property("count").toInt(), offered);
        // Cards are made as they come into view, not one per offer.
        int made = 0;
        for (int i = 0; i < offered; ++i)
            made +=
                test::QuickHarness::findItem(harness.window().contentItem(), u"carCard_%1"_s.arg(i))
                    ? 1
                    : 0;
        QVERIFY2(made < offered, qPrintable(QString::number(made)));
        QCOMPARE(labelOf(u"currencyButton"_s), u"Euro (EUR)"_s);
        settle(); // pictures and logos from the stand-in
        harness.screenshot(u"results_loaded"_s);

        // The filters-and-sort sheet: sort by price, keep the manual cars, show them.
        QQuickItem *resultsList = item(u"resultsList"_s);
        QVERIFY(tap(u"filterButton"_s));
        QVERIFY(waitForItem(u"filtersSheet"_s));
        settle();
        harness.screenshot(u"results_filters_sheet"_s);
        QVERIFY(tap(u"sort_Price"_s));
        QCOMPARE(results->selectedSortOption(), u"Price"_s);
        QString manualOption;
        for (int i = 0; i < 6 && manualOption.isEmpty(); ++i) {
            const QString name = u"option_transmissionType_%1"_s.arg(i);
            if (QQuickItem *row = item(name);
                row && row->property("label").toString() == u"Manual"_s)
                manualOption = name;
        }
        QVERIFY(!manualOption.isEmpty());
        QVERIFY(tap(manualOption));
        QTRY_VERIFY(item(u"filteredCount"_s));
        // The count comes from the pass on the thread pool.
        QTRY_VERIFY_WITH_TIMEOUT(
            results->filteredResultsCount() > 0 && results->filteredResultsCount() < offered, 5000);
        const int expected = results->filteredResultsCount();
        // Shown with the points where a word may break.
        QCOMPARE(item(u"filteredCount"_s)->property("text").toString().remove(QChar(0x00AD)),
                 u"%1 cars available"_s.arg(expected));
        settle();
        harness.screenshot(u"results_filters_sheet_ticked"_s);
        // The covering sheet hides the whole list, which is left out of the drawing; the list
        // is back as the sheet starts to leave.
        QVERIFY(!resultsList->isVisible());
        QVERIFY(tap(u"showResultsButton"_s));
        QVERIFY(item(u"filtersSheet"_s));
        QVERIFY(resultsList->isVisible());
        QTRY_VERIFY(!item(u"filtersSheet"_s));
        QTRY_COMPARE(results->filteredVehicles()->count(), expected);
        const auto shown = results->filteredVehicles()->vehicles();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown.at(i).transmissionType.value_or(QString()), u"Manual"_s);
            if (i > 0)
                QVERIFY(priceRank(shown.at(i - 1)) <= priceRank(shown.at(i)));
        }
        // The cards on screen follow the new list from its top, each with its own offer.
        QQuickItem *list = item(u"resultsList"_s);
        QCOMPARE(list->property("contentY").toReal(), -list->property("topMargin").toReal());
        QVERIFY(waitForItem(u"carCard_1"_s));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QQuickItem *card = item(u"carCard_%1"_s.arg(i));
            if (!card)
                continue;
            QCOMPARE(test::QuickHarness::findItem(card, u"carName"_s)->property("text").toString(),
                     shown.at(i).name);
            QCOMPARE(
                test::QuickHarness::findItem(card, u"priceText"_s)->property("text").toString(),
                ResultsDisplay::priceText(Vehicle(shown.at(i))));
        }
        settle();
        harness.screenshot(u"results_filtered"_s);

        // The important information of the first car: the sheet opens, "/costs" is asked once
        // however often the button is tapped.
        standin.redirect->clearSent();
        QVERIFY(tap(u"importantInfoButton"_s));
        QVERIFY(waitForItem(u"importantInfoSheet"_s));
        QVERIFY(waitForItem(u"importantInfoRow"_s));
        settle();
        // The system's full-height sheet: all but the strip at the top of the screen.
        {
            QQuickItem *sheet = item(u"importantInfoSheet"_s);
            const QRectF shown =
                sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
            QCOMPARE(shown.top(), 24.0 + 16);
            QCOMPARE(shown.bottom(), harness.window().height() * 1.0);
        }
        harness.screenshot(u"results_important_info"_s);
        QVERIFY(tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(!item(u"importantInfoSheet"_s));
        settle();
        QVERIFY(tap(u"importantInfoButton"_s));
        QVERIFY(waitForItem(u"importantInfoRow"_s));
        QCOMPARE(sentTo(standin, u"/costs"_s), 1);
        settle(); // the sheet slides in
        QVERIFY(tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(!item(u"importantInfoSheet"_s));
        settle();

        // "View deal" stores the car in the screen's selection, published for the next screens,
        // and the navigator shows "Your rental"; back from there, the results are as they were.
        SelectionViewModel *selection = environment->selection();
        QVERIFY(selection);
        QSignalSpy chosen(screen, signalNamed(screen, "vehicleChosen"));
        QVERIFY(tap(u"viewDealButton"_s));
        QTRY_VERIFY(selection->hasVehicle());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(selection->vehicle()->id, shown.first().id.value_or(QString()));
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(tap(u"rentalBackButton"_s));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(environment->selection(), selection);

        // Another currency: the search runs again in it, and the header names it with its
        // answer.
        standin.redirect->clearSent();
        QVERIFY(tap(u"currencyButton"_s));
        QVERIFY(waitForItem(u"currency_USD"_s));
        settle();
        harness.screenshot(u"results_currency_list"_s);
        // A sheet half as high leaves cards in sight.
        QVERIFY(resultsList->isVisible());
        QVERIFY(tap(u"currency_USD"_s));
        QTRY_COMPARE(labelOf(u"currencyButton"_s), u"US Dollar (USD)"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!availParams(standin).isEmpty(), 5000);
        QCOMPARE(availParams(standin).first().value(u"currencyCode"_s).toString(), u"USD"_s);
        QCOMPARE(availParams(standin).first().value(u"pickupLocation"_s).toString(), u"DUB"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        QCOMPARE(results->searchCriteria()->currencyCode, u"USD"_s);
        QCOMPARE(results->currencySymbol(), u"$"_s);
        // The new answer replaces the list, unfiltered, and resets the ticks.
        QTRY_COMPARE(results->filteredVehicles()->count(), offered);
        QVERIFY(results->selectedFilterOptions().isEmpty());
        settle();
        harness.screenshot(u"results_in_usd"_s);

        // Back: the navigator pops the screen; its selection leaves the environment with it.
        QVERIFY(tap(u"resultsBackButton"_s));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!environment->selection());
        QVERIFY(!results->isPresentingResultsScreen());
        QCOMPARE(environment->results(), results);

        // The panel searches again in its own currency: the header names the currency of the
        // cards, not the one picked for the search before.
        settle();
        standin.redirect->clearSent();
        QVERIFY(tap(u"searchButton"_s));
        QVERIFY(waitForItem(u"carCard_0"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
        QCOMPARE(availParams(standin).first().value(u"currencyCode"_s).toString(), u"EUR"_s);
        QCOMPARE(results->currencySymbol(), u"€"_s);
        QTRY_COMPARE(labelOf(u"currencyButton"_s), u"Euro (EUR)"_s);
        m_harness = nullptr;
    }

    // Cards shown, then another currency: every card on the screen is an offer of the answer in
    // that currency, its row's own, also where the traveller had filtered, sorted or scrolled
    // (cards that left the view wait to be reused) before the list went for the search.
    void anotherCurrencyShowsOnlyItsOffers_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("scrolled");
        const QString estates = u"large car, Estate"_s;
        QTest::newRow("filtered") << estates << QString() << false;
        QTest::newRow("filtered and sorted") << estates << u"Price"_s << false;
        QTest::newRow("sorted") << QString() << u"Price"_s << false;
        QTest::newRow("scrolled") << QString() << QString() << true;
    }
    void anotherCurrencyShowsOnlyItsOffers()
    {
        QFETCH(QString, category);
        QFETCH(QString, sort);
        QFETCH(bool, scrolled);
        ScreenScene scene;
        ResultsViewModel &results = scene.results;
        test::QuickHarness harness;
        m_harness = &harness;
        scene.standin.routeEngine(harness.engine());
        QObject *stack = harness.create(
            screenInStack, {{u"environment"_s, QVariant::fromValue(&scene.environment)}});
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        test::await(results.searchAvailability(dublinSearch()));
        QVERIFY(waitForItem(u"carCard_0"_s));
        settle();

        if (!category.isEmpty() || !sort.isEmpty()) {
            QVERIFY(tap(u"filterButton"_s));
            QVERIFY(waitForItem(u"filtersSheet"_s));
            settle();
            if (!sort.isEmpty())
                QVERIFY(tap(u"sort_"_s + sort));
            if (!category.isEmpty()) {
                QTRY_VERIFY(item(u"option_carCategory_0"_s));
                QString row;
                for (int i = 0; row.isEmpty() && item(u"option_carCategory_%1"_s.arg(i)); ++i)
                    if (item(u"option_carCategory_%1"_s.arg(i))->property("label").toString()
                        == category)
                        row = u"option_carCategory_%1"_s.arg(i);
                QVERIFY2(!row.isEmpty(), qPrintable(category));
                QVERIFY(tap(row));
                QTRY_VERIFY(item(u"resetFiltersButton"_s));
                settle();
            }
            QSignalSpy applied(&results, &ResultsViewModel::filtersApplied);
            QVERIFY(tap(u"showResultsButton"_s));
            QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, 5000);
            QTRY_VERIFY(!item(u"filtersSheet"_s));
            settle();
        }
        if (scrolled) {
            // A finger pushes the list up, again and again, well past the first cards.
            QQuickItem *list = item(u"resultsList"_s);
            const QPoint from = test::QuickHarness::centreOf(list) + QPoint(0, 300);
            for (int i = 0; i < 5; ++i) {
                QTest::mousePress(&harness.window(), Qt::LeftButton, {}, from);
                for (int step = 1; step <= 12; ++step)
                    QTest::mouseMove(&harness.window(), from - QPoint(0, 50 * step), 10);
                QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, from - QPoint(0, 600),
                                    10);
                settle();
            }
            QVERIFY(list->property("contentY").toReal() > 2 * list->height());
        }

        QVERIFY(tap(u"currencyButton"_s));
        QVERIFY(waitForItem(u"currency_GBP"_s));
        settle();
        QVERIFY(tap(u"currency_GBP"_s));
        QTRY_COMPARE_WITH_TIMEOUT(labelOf(u"currencyButton"_s), u"British Pound (GBP)"_s, 10000);
        QVERIFY(!results.isLoading());
        QTRY_VERIFY(!item(u"currencyList"_s));
        settle();
        harness.screenshot(u"results_in_pounds_after_"_s
                           + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));

        const QList<VehicleResponse> listed = results.filteredVehicles()->vehicles();
        QCOMPARE(listed.size(), results.vehicleCount());
        int seen = 0;
        for (int i = 0; i < listed.size(); ++i) {
            QQuickItem *card = item(u"carCard_%1"_s.arg(i));
            if (!card)
                continue;
            ++seen;
            const Vehicle offer(listed.at(i));
            const auto shown = card->property("vehicle").value<Vehicle>();
            QCOMPARE(shown.id, offer.id);
            const QString price =
                test::QuickHarness::findItem(card, u"priceText"_s)->property("text").toString();
            QCOMPARE(price, ResultsDisplay::priceText(offer));
            QVERIFY2(price.startsWith(u"£"_s), qPrintable(price));
        }
        QVERIFY(seen > 0);

        // "View deal" on the first card chooses its offer, priced under the answer in pounds.
        auto *screen = stack->property("currentItem").value<QObject *>();
        QSignalSpy chosen(screen, signalNamed(screen, "vehicleChosen"));
        QVERIFY(tap(u"viewDealButton"_s));
        QTRY_COMPARE(chosen.size(), 1);
        const auto picked = chosen.first().first().value<Vehicle>();
        QCOMPARE(ResultsDisplay::costId(picked), ResultsDisplay::costId(Vehicle(listed.first())));
        m_harness = nullptr;
    }

    // The content is inset 16 from the screen's edges and its items stand 20 apart, the three
    // placeholder cards too; the cars of an answer stand 8 apart, the first 20 under the box.
    void screenMeasures_data()
    {
        test::Reading::addColumns();
        QTest::newRow("text at 1") << 1.0 << false << false;
        // The placeholders of taller texts, mirrored.
        QTest::newRow("text at 2, German, right to left") << 2.0 << true << true;
    }
    void screenMeasures()
    {
        const auto reading = test::Reading::ofThisRow();
        ScreenScene scene;
        test::StandinFixture &standin = scene.standin;
        ResultsViewModel &results = scene.results;
        JourneyEnvironment &environment = scene.environment;
        test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());
        QObject *stack =
            harness.create(screenInStack, {{u"environment"_s, QVariant::fromValue(&environment)}});
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        QQuickItem *list = waitForItem(u"resultsList"_s);
        QVERIFY(list);
        QTRY_VERIFY(!stack->property("busy").toBool());
        const auto box = [this](const QString &name) {
            QQuickItem *found = item(name);
            return found ? test::sceneRectOf(found) : QRectF();
        };
        const QRectF view = test::sceneRectOf(list);

        // Nothing searched, so no summary: the header controls lead, 16 from the top.
        QCOMPARE(box(u"headerControls"_s).top() - view.top(), 16.0);
        QCOMPARE(box(u"headerControls"_s).left() - view.left(), 16.0);
        QCOMPARE(view.right() - box(u"headerControls"_s).right(), 16.0);

        // While the search runs: the summary 16 from the top, then 20 between all that follows.
        const SearchCriteria criteria = dublinSearch();
        standin.server.holdAnswers();
        QCoro::Task<> search = results.searchAvailability(criteria);
        QVERIFY(waitForItem(u"placeholderCard"_s));
        QVERIFY(harness.showAndSettle());
        const QRectF summary = box(u"locationSummary"_s);
        QCOMPARE(summary.top() - view.top(), 16.0);
        QCOMPARE(summary.left() - view.left(), 16.0);
        QCOMPARE(box(u"headerControls"_s).top() - summary.bottom(), 20.0);
        QCOMPARE(box(u"recommendedCarsBox"_s).top() - box(u"headerControls"_s).bottom(), 20.0);
        QList<QQuickItem *> placeholders =
            test::QuickHarness::findAll(harness.window().contentItem(), u"placeholderCard"_s);
        QCOMPARE(placeholders.size(), 3);
        std::sort(placeholders.begin(), placeholders.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        qreal above = box(u"recommendedCarsBox"_s).bottom();
        for (QQuickItem *card : std::as_const(placeholders)) {
            QCOMPARE(test::sceneRectOf(card).top() - above, 20.0);
            QCOMPARE(test::sceneRectOf(card).left() - view.left(), 16.0);
            above = test::sceneRectOf(card).bottom();
        }
        QQuickItem *redaction = item(u"resultsRedaction"_s);
        QVERIFY(redaction);
        QTRY_VERIFY(test::redacts(redaction, item(u"summaryDates"_s))
                    && test::redacts(redaction, item(u"recommendedCarsText"_s)));
        harness.screenshot(u"results_loading_measures"_s + reading.suffix());
        standin.server.releaseAnswers();
        test::await(std::move(search));

        // The cars: the first 20 under the box, the rest 8 apart.
        QVERIFY(waitForItem(u"carCard_1"_s));
        QVERIFY(harness.showAndSettle());
        QCOMPARE(box(u"carCard_0"_s).top() - box(u"recommendedCarsBox"_s).bottom(), 20.0);
        QCOMPARE(box(u"carCard_1"_s).top() - box(u"carCard_0"_s).bottom(), 8.0);
        QCOMPARE(box(u"carCard_0"_s).left() - view.left(), 16.0);
        QCOMPARE(view.right() - box(u"carCard_0"_s).right(), 16.0);
        harness.screenshot(u"results_cars_measures"_s + reading.suffix());
        m_harness = nullptr;
    }

    // However narrow the phone and large the text, the results' sheets break no word without a
    // hyphen: in the filters-and-sort sheet, a sort option longer than its line
    // ("DistanceToLocation") breaks where the language allows, with a hyphen; so do the title and
    // the paragraphs of the sheet that says how the cars are recommended.
    void sheetsBreakNoWord_data() { test::Reading::addRowsAtEachWidth(); }
    void sheetsBreakNoWord()
    {
        QFETCH(int, width);
        const auto reading = test::Reading::ofThisRow();
        ScreenScene scene;
        test::QuickHarness harness(QSize(width, 844));
        m_harness = &harness;
        const auto forget = qScopeGuard([this] { m_harness = nullptr; });
        scene.standin.routeEngine(harness.engine());
        QObject *stack = harness.create(
            screenInStack, {{u"environment"_s, QVariant::fromValue(&scene.environment)}});
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        test::await(scene.results.searchAvailability(dublinSearch()));
        QVERIFY(waitForItem(u"carCard_0"_s));
        // Each sheet by the control that opens it, and the name of its screenshot.
        const std::array<std::array<QString, 3>, 2> sheets{{
            {u"filterButton"_s, u"filtersSheet"_s, u"results_filters_fit_"_s},
            {u"recommendedCarsBox"_s, u"disclaimerSheet"_s, u"results_disclaimer_fit_"_s},
        }};
        for (const auto &[opener, name, shot] : sheets) {
            QVERIFY(tap(opener));
            QQuickItem *sheet = waitForItem(name);
            QVERIFY(sheet);
            settle();
            harness.screenshot(shot + QString::number(width) + reading.suffix());
            const QStringList broken = test::wordsBroken(sheet);
            QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u";\n"_s)));
            const QStringList past = test::pastTheFrame(sheet);
            QVERIFY2(past.isEmpty(), qPrintable(past.join(u";\n"_s)));
            QTest::keyClick(&harness.window(), Qt::Key_Escape);
            QTRY_VERIFY(!item(name));
            settle();
        }
    }

    // Important information whose costs cannot come: the sheet says so in place of its loading
    // rows, the costs service's one "ERROR: " line is all the console gets, and opening the
    // sheet again, once the costs can come, shows them.
    void importantInfoThatCannotComeSaysSo_data()
    {
        QTest::addColumn<int>("fault");
        // The offer has no rate reference: nothing is asked.
        QTest::addColumn<bool>("unpriced");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("refused") << int(tarvo::standin::FaultMode::serverError) << false << false;
        QTest::newRow("answer does not decode, right to left")
            << int(tarvo::standin::FaultMode::malformedJson) << false << true;
        QTest::newRow("offer without a rate reference")
            << int(tarvo::standin::FaultMode::none) << true << false;
    }
    void importantInfoThatCannotComeSaysSo()
    {
        QFETCH(int, fault);
        QFETCH(bool, unpriced);
        QFETCH(bool, rightToLeft);
        ScreenScene scene;
        test::StandinFixture &standin = scene.standin;
        ResultsViewModel &results = scene.results;
        JourneyEnvironment &environment = scene.environment;
        const SearchCriteria criteria = dublinSearch();
        standin.server.setOfferCount(3);
        test::await(results.searchAvailability(criteria));
        const AvailResponse answer = *results.availResponse();
        if (unpriced) {
            AvailResponse withoutReference = answer;
            for (Price &price : (*withoutReference.vehicles)[0].prices)
                price.reference.reset();
            results.setAvailResponse(withoutReference);
        }
        test::ApplicationDirection direction(rightToLeft);
        test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());
        QObject *stack =
            harness.create(screenInStack, {{u"environment"_s, QVariant::fromValue(&environment)}});
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        QVERIFY(waitForItem(u"carCard_0"_s));
        settle();

        standin.redirect->clearSent();
        standin.server.setFault(u"/costs"_s, tarvo::standin::FaultMode(fault));
        QStringList logged;
        QByteArray printed;
        {
            test::LogCapture log;
            test::StdoutCapture out;
            QVERIFY(tap(u"importantInfoButton"_s));
            QVERIFY(waitForItem(u"importantInfoSheet"_s));
            QQuickItem *message = waitForItem(u"importantInfoFailureMessage"_s);
            QVERIFY(message);
            QCOMPARE(message->property("text").toString(), u"An unexpected error occurred."_s);
            QVERIFY(!item(u"importantInfoPlaceholder"_s));
            QVERIFY(!item(u"importantInfoRow"_s));
            // From the leading edge, whichever side that is.
            QCOMPARE(message->property("effectiveHorizontalAlignment").toInt(),
                     int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
            settle();
            harness.screenshot(u"results_important_info_failed"_s
                               + (rightToLeft ? u"_rtl"_s : QString()));
            printed = out.text();
            logged = log.lines();
        }
        QCOMPARE(sentTo(standin, u"/costs"_s), unpriced ? 0 : 1);
        const QList<QByteArray> lines = printed.split('\n');
        if (unpriced) {
            QCOMPARE(printed, QByteArray());
        } else {
            QCOMPARE(lines.size(), 2); // one line and its end
            QVERIFY2(lines.first().startsWith("ERROR: "), printed.constData());
        }
        for (const QString &line : std::as_const(logged))
            QVERIFY2(!line.contains(u"costs"_s, Qt::CaseInsensitive)
                         && !line.startsWith(u"Error"_s, Qt::CaseInsensitive),
                     qPrintable(line));

        // The service is back (or the offer can be priced): opening the sheet again asks again.
        standin.server.clearFaults();
        if (unpriced)
            results.setAvailResponse(answer);
        QVERIFY(tap(u"importantInfoCloseButton"_s));
        QTRY_VERIFY(!item(u"importantInfoSheet"_s));
        settle();
        QVERIFY(tap(u"importantInfoButton"_s));
        QVERIFY(waitForItem(u"importantInfoRow"_s));
        QVERIFY(!item(u"importantInfoFailureMessage"_s));
        QCOMPARE(sentTo(standin, u"/costs"_s), unpriced ? 1 : 2);
        m_harness = nullptr;
    }

    // Pictures that cannot come are not asked for again as a sheet that covers the list opens
    // and closes: the traveller never left the screen, and the console hears of each failure
    // once. Coming back to the screen from a page above it asks again, and shows them once the
    // service answers.
    void failedPicturesWaitForTheTravellersReturn()
    {
        ScreenScene scene;
        test::StandinFixture &standin = scene.standin;
        ResultsViewModel &results = scene.results;
        // Addresses of their own: Qt Quick keeps the pictures it loaded for the whole process.
        standin.server.setPublicHost(u"failing-pictures-booking.tarvo.test"_s);
        standin.server.setOfferCount(4);
        test::await(results.searchAvailability(dublinSearch()));
        const auto pictureRequests = [&standin] {
            int count = 0;
            for (const auto &request : standin.server.requests())
                count += request.path.contains(u"/images/"_s) ? 1 : 0;
            return count;
        };
        QSet<QString> pictures;
        for (const VehicleResponse &offer : *results.availResponse()->vehicles) {
            for (const auto &address : {offer.pictureURL, offer.vendorImage})
                pictures.insert(QUrl(address.value_or(QString())).path());
        }
        const QString prefix = u"/car-api-app/api/v1"_s;
        for (const QString &path : std::as_const(pictures)) {
            QVERIFY2(path.startsWith(prefix + u"/images/"_s), qPrintable(path));
            standin.server.setFault(path.mid(prefix.size()),
                                    tarvo::standin::FaultMode::serverError);
        }

        test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());
        QObject *stack = harness.create(
            screenInStack, {{u"environment"_s, QVariant::fromValue(&scene.environment)}});
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        QVERIFY(waitForItem(u"carCard_0"_s));
        QQuickItem *list = item(u"resultsList"_s);
        const auto pictureSlots = [&] {
            QList<QQuickItem *> found;
            for (const QString &name : {u"carPicture"_s, u"vendorLogo"_s})
                found += test::QuickHarness::findAll(list, name);
            return found;
        };
        const auto allFailed = [&] {
            for (QQuickItem *slot : pictureSlots()) {
                if (!slot->property("failed").toBool())
                    return false;
            }
            return !pictureSlots().isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(allFailed(), 20'000);
        settle();
        QVERIFY(pictureSlots().size() >= 2); // a car's picture and logo at least
        const int asked = pictureRequests();
        QVERIFY(asked > 0);

        QStringList printed;
        {
            test::LogCapture log;
            for (int opening = 0; opening < 3; ++opening) {
                QVERIFY(tap(u"filterButton"_s));
                QVERIFY(waitForItem(u"filtersSheet"_s));
                settle();
                QVERIFY(!list->isVisible());
                QVERIFY(tap(u"filtersCloseButton"_s));
                QTRY_VERIFY(!item(u"filtersSheet"_s));
                settle();
                QVERIFY(list->isVisible());
            }
            printed = log.lines();
        }
        QVERIFY2(printed.isEmpty(), qPrintable(printed.join(u'\n')));
        QCOMPARE(pictureRequests(), asked);
        QVERIFY(allFailed());

        // The service is back; the traveller goes on to a page and comes back to the results.
        standin.server.clearFaults();
        QQmlExpression cover(
            qmlContext(stack), stack,
            uR"(push(Qt.createQmlObject('import QtQuick; Rectangle {}', stack)))"_s);
        cover.evaluate();
        QVERIFY2(!cover.hasError(), qPrintable(cover.error().toString()));
        QTRY_VERIFY(!list->isVisible() && !stack->property("busy").toBool());
        QCOMPARE(pictureRequests(), asked);
        QQmlExpression uncover(qmlContext(stack), stack, u"pop()"_s);
        uncover.evaluate();
        QVERIFY2(!uncover.hasError(), qPrintable(uncover.error().toString()));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QQuickItem *slot : pictureSlots()) {
                    auto *image = slot->findChild<QQuickItem *>(u"image"_s);
                    if (slot->property("failed").toBool() || image->property("status").toInt() != 1)
                        return false;
                }
                return true;
            }(),
            20'000);
        QVERIFY(pictureRequests() > asked);
        settle();
        harness.screenshot(u"results_pictures_back"_s);
        m_harness = nullptr;
    }

    void screenShowsTheLatestSearch()
    {
        ScreenScene scene;
        test::StandinFixture &standin = scene.standin;
        ConfigViewModel &config = scene.config;
        ResultsViewModel &results = scene.results;
        JourneyEnvironment &environment = scene.environment;
        QCOMPARE(config.status(), u"SUCCESS"_s);
        test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());
        QObject *stack =
            harness.create(screenInStack, {{u"environment"_s, QVariant::fromValue(&environment)}});
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());

        // Nothing searched yet: the empty message.
        QCOMPARE(results.listState(), ResultsViewModel::Empty);
        QCOMPARE(item(u"resultsMessage"_s)->property("text").toString(),
                 u"No results found. Try again with different search criteria."_s);

        // A failed search (the service refuses an unknown place) with no cars yet shows its
        // message.
        const SearchCriteria criteria = dublinSearch();
        SearchCriteria unknownPlace = criteria;
        Location nowhere;
        nowhere.iataCode = u"XXX"_s;
        unknownPlace.pickupLocation = nowhere;
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 test::await(results.searchAvailability(unknownPlace)));
        QTRY_COMPARE(item(u"resultsMessage"_s)->property("text").toString(),
                     u"An unexpected error occurred."_s);
        QCOMPARE(results.listState(), ResultsViewModel::Error);
        settle();
        harness.screenshot(u"results_error"_s);

        // A search without a pick-up location is refused with its own message.
        test::await(results.searchAvailability(SearchCriteria()));
        QTRY_COMPARE(item(u"resultsMessage"_s)->property("text").toString(),
                     u"Pick-up location is required."_s);

        test::await(results.searchAvailability(criteria));
        QVERIFY(waitForItem(u"carCard_0"_s));
        QVERIFY(!item(u"resultsMessage"_s));
        QCOMPARE(results.listState(), ResultsViewModel::Cars);

        // A failed search for another place shows its failure, not the cars of the one before.
        const int shownBefore = results.filteredVehicles()->count();
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 test::await(results.searchAvailability(unknownPlace)));
        QCOMPARE(results.listState(), ResultsViewModel::Error);
        QTRY_VERIFY(!item(u"carCard_0"_s));
        QTRY_COMPARE(item(u"resultsMessage"_s)->property("text").toString(),
                     u"An unexpected error occurred."_s);

        // A failed repeat of the same search in another currency leaves its cars on the screen,
        // and says above them that it failed; the next search that succeeds takes the words away.
        test::await(results.searchAvailability(criteria));
        QVERIFY(waitForItem(u"carCard_0"_s));
        SearchCriteria inDollars = criteria;
        inDollars.currencyCode = u"USD"_s;
        standin.server.setFault(u"/avail"_s, tarvo::standin::FaultMode::serverError);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 test::await(results.searchAvailability(inDollars)));
        standin.server.clearFaults();
        QCOMPARE(results.listState(), ResultsViewModel::Cars);
        QCOMPARE(results.filteredVehicles()->count(), shownBefore);
        QVERIFY(item(u"carCard_0"_s));
        QTRY_VERIFY(item(u"resultsMessage"_s));
        QCOMPARE(item(u"resultsMessage"_s)->property("text").toString(),
                 u"An unexpected error occurred."_s);
        settle();
        harness.screenshot(u"results_failed_over_cars"_s);
        test::await(results.searchAvailability(criteria));
        QVERIFY(waitForItem(u"carCard_0"_s));
        QTRY_VERIFY(!item(u"resultsMessage"_s));

        // Filters that let no car through leave the list empty: no card and no message.
        standin.server.setOfferCount(3);
        test::await(results.searchAvailability(criteria));
        QVERIFY(waitForItem(u"carCard_0"_s));
        results.updateFilterSelection(u"vendorName"_s, u"No such supplier"_s, true);
        QSignalSpy applied(&results, &ResultsViewModel::filtersApplied);
        results.startApplyFilters();
        QVERIFY(applied.wait(5000));
        QTRY_VERIFY(!item(u"carCard_0"_s));
        QCOMPARE(results.listState(), ResultsViewModel::Cars);
        QVERIFY(!item(u"resultsMessage"_s));
        QVERIFY(item(u"recommendedCarsBox"_s));
        settle();
        harness.screenshot(u"results_filtered_to_none"_s);

        // So does an answer whose list of cars is empty.
        standin.server.setOfferCount(0);
        test::await(results.searchAvailability(criteria));
        QVERIFY(results.hasAvailResponse());
        QCOMPARE(results.listState(), ResultsViewModel::Cars);
        QCOMPARE(results.filteredVehicles()->count(), 0);
        QVERIFY(!item(u"carCard_0"_s));
        QVERIFY(!item(u"resultsMessage"_s));
        settle();
        harness.screenshot(u"results_empty"_s);

        // A currency picked while a search runs: the search in it replaces the one under way, and
        // the header names it once its cards are in; until then it names the cards shown.
        standin.server.setOfferCount(3);
        standin.redirect->clearSent();
        standin.server.holdAnswers();
        results.search(criteria);
        QVERIFY(results.isLoading());
        QVERIFY(tap(u"currencyButton"_s));
        QQuickItem *usd = waitForItem(u"currency_USD"_s);
        QVERIFY(usd);
        // The placeholders never hold still while the search runs: wait until the sheet has
        // come up (a loaded machine may draw its rise in few, far-apart frames, so a row that
        // seems still between two looks may yet move) and the row holds still in the window.
        const QPointer<const QObject> sheet = [&]() -> const QObject * {
            for (QQuickItem *up = usd; up; up = up->parentItem())
                if (up->parent() && up->parent()->inherits("QQuickPopup"))
                    return up->parent();
            return nullptr;
        }();
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 10000);
        QPoint at;
        QTRY_VERIFY([&] {
            const QPoint now = test::QuickHarness::centreOf(usd);
            return std::exchange(at, now) == now && now.y() < harness.window().height();
        }());
        QVERIFY(results.isLoading());
        QVERIFY(tap(u"currency_USD"_s));
        QTRY_COMPARE_WITH_TIMEOUT(availParams(standin).size(), 2, 5000);
        QCOMPARE(availParams(standin).at(1).value(u"currencyCode"_s).toString(), u"USD"_s);
        QVERIFY(results.isLoading());
        QCOMPARE(labelOf(u"currencyButton"_s), u"Euro (EUR)"_s);
        standin.server.releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!results.isLoading(), 10000);
        QCOMPARE(labelOf(u"currencyButton"_s), u"US Dollar (USD)"_s);
        // The pick closed the sheet; it takes taps until it is gone.
        QTRY_VERIFY(!sheet || !sheet->property("visible").toBool());
        QCOMPARE(results.searchCriteria()->currencyCode, u"USD"_s);
        QCOMPARE(results.currencySymbol(), u"$"_s);
        QCOMPARE(results.filteredVehicles()->count(), 3);

        // The recommended-cars note opens from its box and closes with its button.
        QVERIFY(tap(u"recommendedCarsBox"_s));
        QVERIFY(waitForItem(u"disclaimerSheet"_s));
        settle();
        harness.screenshot(u"results_disclaimer"_s);
        QVERIFY(tap(u"disclaimerCloseButton"_s));
        QTRY_VERIFY(!item(u"disclaimerSheet"_s));
        m_harness = nullptr;
    }
};

QTEST_MAIN(TestResultsFlow)
#include "tst_resultsflow.moc"
