#include "ButtonChecks.h"
#include "Direction.h"
#include "DriverFormTyping.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "components/PriceFormatter.h"
#include "features/checkout/CheckoutViewModel.h"
#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsViewModel.h"
#include "features/search/SearchViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/Localized.h"
#include "shell/TarvoKit.h"
#include "shell/UserDefaultsService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QUrlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

const QString kPtid = u"journey-host"_s;
const QString kService = u"https://uat-booking.tarvo.test/car-api-app/api/v1"_s;

using Sent = standin::SentRequest;

QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QJsonObject decodedReference(const QString &reference)
{
    return jsonOf(QByteArray::fromBase64(reference.toLatin1()));
}

// The headers the kit set on `request`, names in lower case, sorted by name.
QList<QPair<QByteArray, QByteArray>> headersOf(const Sent &request)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const auto &[name, value] : request.headers)
        headers.append({name.toLower(), value});
    std::sort(headers.begin(), headers.end());
    return headers;
}

// The kit's calls to the booking service, in the order sent (pictures and map tiles aside).
QList<Sent> serviceCalls(const test::StandinFixture &standin)
{
    QList<Sent> calls;
    for (const Sent &request : standin.redirect->sent()) {
        if (request.url.toString(QUrl::RemoveQuery).startsWith(kService + u'/')
            && !request.url.path().contains(u"/images/"_s))
            calls.append(request);
    }
    return calls;
}

QString endpointOf(const Sent &request)
{
    return request.url.path().section(u'/', -1);
}

// The stand-in's answer to the last request to `endpoint`.
QJsonObject lastAnswer(const test::StandinFixture &standin, const QString &endpoint)
{
    const auto received = standin.server.requests();
    for (qsizetype i = received.size() - 1; i >= 0; --i) {
        if (received.at(i).path.endsWith(u'/' + endpoint))
            return jsonOf(received.at(i).answer);
    }
    return {};
}

} // namespace

// One traveller's booking from the search panel to the confirmation, by taps and typing,
// against the stand-in: every call the kit makes on the way carries what was chosen on screen,
// and every screen is saved for a look, in English and German, left-to-right and right-to-left.
class TestWholeJourney : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;
    QString m_screens;
    int m_shot = 0;
    bool m_checkButtons = false;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    QQuickItem *within(QQuickItem *outer, const QString &name)
    {
        return outer ? test::QuickHarness::findItem(outer, name) : nullptr;
    }
    QString textOf(QQuickItem *found)
    {
        return found ? found->property("text").toString() : QString();
    }
    bool tap(const QString &name) { return m_harness->tap(name); }
    bool tapItem(QQuickItem *target)
    {
        if (!target)
            return false;
        test::QuickHarness::scrollIntoView(target);
        const QPoint at = test::QuickHarness::centreOf(target);
        QTest::mouseMove(&m_harness->window(), at);
        QTest::mouseClick(&m_harness->window(), Qt::LeftButton, {}, at);
        return true;
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&m_harness->window(), c.toLatin1());
    }
    void key(Qt::Key key) { QTest::keyClick(&m_harness->window(), key); }

    // The window once it has stopped changing: sheets in place, pictures drawn. A sheet that
    // is still sliding in would take a tap meant for one of its rows elsewhere.
    QImage stillFrame()
    {
        QImage previous;
        int still = 0;
        QImage frame;
        QDeadlineTimer deadline(20'000);
        while (still < 2 && !deadline.hasExpired()) {
            QTest::qWait(100);
            frame = m_harness->window().grabWindow();
            still = frame == previous ? still + 1 : 0;
            previous = frame;
        }
        if (still < 2)
            qWarning() << "the window kept changing";
        return frame;
    }
    // Saves the still window as screens/<row>/NN-name.png. From the results on, every button
    // on it must first check out as reachable by keyboard and screen reader.
    void screenshot(const QString &name)
    {
        const QImage frame = stillFrame();
        if (m_checkButtons)
            test::verifyButtonsReachable(m_harness->window().contentItem());
        const QString path =
            u"%1/%2-%3.png"_s.arg(m_screens).arg(++m_shot, 2, 10, QChar(u'0')).arg(name);
        QVERIFY2(frame.save(path), qPrintable(path));
    }

    QQuickItem *currentScreen(QObject *stack)
    {
        return stack->property("currentItem").value<QQuickItem *>();
    }
    // Waits until `depth` screens are on the stack and it is still.
    bool stackAt(QObject *stack, int depth)
    {
        return QTest::qWaitFor(
            [&] {
                return stack->property("depth").toInt() == depth
                       && !stack->property("busy").toBool();
            },
            30'000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
        // A blinking cursor would keep every screen with a focused field from standing still.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }
    // A binding loop leaves a screen laid out by whichever pass ran last.
    void init() { QTest::failOnWarning(QRegularExpression(u"Binding loop detected"_s)); }
    void cleanup()
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale::system());
        Localized::setLocale(QLocale::system());
        m_harness = nullptr;
    }

    void bookFromSearchToConfirmation_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("en-ltr") << false << false;
        QTest::newRow("en-rtl") << false << true;
        QTest::newRow("de-ltr") << true << false;
        QTest::newRow("de-rtl") << true << true;
    }

    void bookFromSearchToConfirmation()
    {
        QFETCH(bool, german);
        QFETCH(bool, rightToLeft);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // As on a device set to that language: the kit's texts and the names of days and months.
        const QLocale language = german ? QLocale(QLocale::German, QLocale::Germany)
                                        : QLocale(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(language);
        Localized::setLocale(language);
        m_screens = QStringLiteral(TARVO_JOURNEY_SCREENS "/")
                    + QString::fromLatin1(QTest::currentDataTag());
        QDir(m_screens).removeRecursively();
        QVERIFY(QDir().mkpath(m_screens));
        m_shot = 0;
        m_checkButtons = false;

        test::IsolatedSettings settings;
        UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
        UserDefaultsService::shared().setPtid(kPtid);
        test::StandinFixture standin;
        test::QuickHarness harness;
        m_harness = &harness;
        standin.routeEngine(harness.engine());
        QObject *stack = harness.create(test::searchPanelInStack);
        QVERIFY(stack);
        QVERIFY(harness.showAndSettle());
        QVERIFY(harness.waitFor(u"panel"_s));
        JourneyEnvironment *environment = test::journeyEnvironment(harness);
        QVERIFY(environment);
        SearchViewModel *search = environment->search();
        ResultsViewModel *results = environment->results();
        QTRY_COMPARE_WITH_TIMEOUT(environment->config()->status(), u"SUCCESS"_s, 20'000);
        const QString session = lastAnswer(standin, u"config"_s)[u"tarvoSessionId"_s].toString();
        QVERIFY(!session.isEmpty());
        const QList<QPair<QByteArray, QByteArray>> identity{{"content-type", "application/json"},
                                                            {"ptid", kPtid.toUtf8()},
                                                            {"tarvosessionid", session.toUtf8()}};
        screenshot(u"panel"_s);

        // The place: typed into the list's search field and picked from the airports.
        QVERIFY(tap(u"pickupLocationField"_s));
        QVERIFY(harness.waitFor(u"locationSearchBar"_s));
        stillFrame();
        QTRY_VERIFY(harness.window().activeFocusItem()
                    && harness.window().activeFocusItem()->inherits("QQuickTextInput"));
        type(u"Dub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(search->groupedLocations()->count() > 0, 20'000);
        // Picked by its name, as the traveller reads it.
        QQuickItem *dublin = nullptr;
        QTRY_VERIFY([&] {
            for (int row = 0; row < search->groupedLocations()->count() && !dublin; ++row) {
                QQuickItem *place = item(u"location_%1"_s.arg(row));
                if (place && place->property("label").toString() == u"Dublin Airport"_s)
                    dublin = place;
            }
            return dublin != nullptr;
        }());
        screenshot(u"location-list"_s);
        QVERIFY(tapItem(dublin));
        QTRY_COMPARE(search->pickupLocationName(), u"Dublin Airport"_s);
        QTRY_VERIFY(!item(u"locationSearchBar"_s));
        QCOMPARE(item(u"pickupLocationField"_s)->property("value").toString(), u"Dublin Airport"_s);

        // The dates: 20 to 24 December, tapped on the calendar.
        QVERIFY(tap(u"pickupDateField"_s));
        QVERIFY(harness.waitFor(u"dateCalendar"_s));
        stillFrame();
        QVERIFY(tap(u"day_2026_12_20"_s));
        QVERIFY(tap(u"day_2026_12_24"_s));
        screenshot(u"calendar"_s);
        QVERIFY(tap(u"selectDatesButton"_s));
        QTRY_VERIFY(!item(u"dateCalendar"_s));
        QCOMPARE(search->searchCriteria().pickupDate.date(), QDate(2026, 12, 20));
        QCOMPARE(search->searchCriteria().dropoffDate.date(), QDate(2026, 12, 24));

        // The times on their wheels; a tap above the sheet puts each away.
        const QPoint above(int(harness.window().width() / 2), 60);
        QVERIFY(tap(u"pickupTimeField"_s));
        QVERIFY(harness.waitFor(u"timeWheel"_s));
        stillFrame();
        QVERIFY(tap(u"slot_09:30"_s));
        QTRY_COMPARE(search->pickupTime(), u"09:30"_s);
        screenshot(u"time-picker"_s);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, above);
        QTRY_VERIFY(!item(u"timeWheel"_s));
        QVERIFY(tap(u"dropoffTimeField"_s));
        QVERIFY(harness.waitFor(u"timeWheel"_s));
        stillFrame();
        // The short wheel shows a slot either side: 11:00 comes in sight after 10:30.
        QVERIFY(tap(u"slot_10:30"_s));
        QTRY_COMPARE(search->dropoffTime(), u"10:30"_s);
        stillFrame();
        QVERIFY(tap(u"slot_11:00"_s));
        QTRY_COMPARE(search->dropoffTime(), u"11:00"_s);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, above);
        QTRY_VERIFY(!item(u"timeWheel"_s));
        QCOMPARE(item(u"pickupTimeField"_s)->property("value").toString(), u"09:30"_s);
        QCOMPARE(item(u"dropoffTimeField"_s)->property("value").toString(), u"11:00"_s);

        // The driver is 45: the box unticked, the age typed over the preset one.
        QVERIFY(tap(u"driverAgeToggle"_s));
        QQuickItem *age = harness.waitFor(u"driverAgeInput"_s);
        QVERIFY(age);
        stillFrame(); // laid out where it shows, not where it was made
        QVERIFY(tapItem(age));
        QTest::keySequence(&harness.window(), QKeySequence::SelectAll);
        type(u"45"_s);
        QTRY_COMPARE(age->property("inputValue").toString(), u"45"_s);

        // Living in France: narrowed by typing, then picked.
        QVERIFY(tap(u"residencyRow"_s));
        QVERIFY(harness.waitFor(u"residencySearchBar"_s));
        stillFrame();
        QTRY_VERIFY(harness.window().activeFocusItem()
                    && harness.window().activeFocusItem()->inherits("QQuickTextInput"));
        type(u"Fr"_s);
        QVERIFY(harness.waitFor(u"country_FR"_s));
        screenshot(u"residency-list"_s);
        QVERIFY(tap(u"country_FR"_s));
        QTRY_VERIFY(!item(u"residencySearchBar"_s));
        QCOMPARE(item(u"differentLocationToggle"_s)->property("checked").toBool(), false);
        screenshot(u"panel-filled"_s);

        // Search: the offers in euros.
        m_checkButtons = true;
        QVERIFY(tap(u"searchButton"_s));
        QVERIFY(stackAt(stack, 2));
        QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading() && results->hasAvailResponse(), 30'000);
        QVERIFY(harness.waitFor(u"carCard_0"_s));
        test::verifyHeaderDirection(currentScreen(stack), u"results"_s, rightToLeft);
        screenshot(u"results"_s);

        // Another currency: the search runs again in US dollars.
        QVERIFY(tap(u"currencyButton"_s));
        QVERIFY(harness.waitFor(u"currency_USD"_s));
        stillFrame();
        screenshot(u"currency-list"_s);
        QVERIFY(tap(u"currency_USD"_s));
        QTRY_VERIFY_WITH_TIMEOUT(results->hasAvailResponse() && !results->isLoading()
                                     && results->currencySymbol() == u"$"_s,
                                 30'000);
        QTRY_VERIFY(!item(u"currencyList"_s));
        const int offered = results->filteredVehicles()->count();
        QVERIFY(offered > 1);

        // Sorted by price, only cars with limited mileage: a tick in the filter sheet.
        QVERIFY(tap(u"filterButton"_s));
        QVERIFY(harness.waitFor(u"filtersSheet"_s));
        stillFrame();
        QVERIFY(tap(u"sort_Price"_s));
        QTRY_COMPARE(results->selectedSortOption(), u"Price"_s);
        QString limited;
        for (int i = 0; i < 8 && limited.isEmpty(); ++i) {
            const QString name = u"option_mileage_%1"_s.arg(i);
            if (item(name) && item(name)->property("label").toString().contains(u"km"_s))
                limited = name;
        }
        QVERIFY(!limited.isEmpty());
        const QString mileage = item(limited)->property("label").toString();
        QVERIFY(tap(limited));
        QTRY_VERIFY(item(u"filteredCount"_s));
        QTRY_VERIFY_WITH_TIMEOUT(results->filteredResultsCount() > 0
                                     && results->filteredResultsCount() < offered,
                                 20'000);
        const int kept = results->filteredResultsCount();
        screenshot(u"filter-sheet"_s);
        QVERIFY(tap(u"showResultsButton"_s));
        QTRY_VERIFY(!item(u"filtersSheet"_s));
        QTRY_COMPARE(results->filteredVehicles()->count(), kept);
        const QList<VehicleResponse> shown = results->filteredVehicles()->vehicles();
        for (const VehicleResponse &offer : shown) {
            QCOMPARE(offer.mileage.value_or(QString()), mileage);
            QVERIFY(offer.limitedMileage.value_or(false));
        }
        screenshot(u"results-filtered"_s);

        // "View deal" on the first, cheapest, card.
        const Vehicle chosen(shown.first());
        const QJsonObject usdAnswer = lastAnswer(standin, u"avail"_s);
        const QString referenceAvail = usdAnswer[u"selection"_s][u"referenceAvail"_s].toString();
        QVERIFY(!referenceAvail.isEmpty());
        QQuickItem *card = harness.waitFor(u"carCard_0"_s);
        QVERIFY(tapItem(within(card, u"viewDealButton"_s)));
        QVERIFY(stackAt(stack, 3));
        QQuickItem *rental = currentScreen(stack);
        auto *costs = rental->property("costsViewModel").value<CostsViewModel *>();
        QVERIFY(costs);
        QTRY_VERIFY_WITH_TIMEOUT(costs->hasCosts(), 30'000);
        SelectionViewModel *selection = environment->selection();
        QVERIFY(selection && selection->hasVehicle());
        QCOMPARE(selection->vehicle()->id, chosen.id);

        // "Your rental": the other mileage plan, then on.
        QVERIFY(harness.waitFor(u"mileagePlan_1"_s));
        QTRY_VERIFY(item(u"continueToProtectionButton"_s)->isEnabled());
        test::verifyHeaderDirection(rental, u"rental"_s, rightToLeft);
        // The car's picture takes its own height once it is in, and moves the plans below it: a
        // tap while they move may press one plan and let go outside it.
        QVERIFY(harness.waitUntilStill());
        screenshot(u"your-rental"_s);
        const CostsSummary offerCosts = *costs->costs();
        QVERIFY(offerCosts.mileagePlans.size() >= 2);
        QVERIFY(offerCosts.bundles.size() >= 2);
        QVERIFY(tap(u"mileagePlan_1"_s));
        QTRY_VERIFY(item(u"mileagePlan_1"_s)->property("chosen").toBool());
        const MileagePlan plan = *selection->selectedMileagePlan();
        QCOMPARE(plan.code, offerCosts.mileagePlans.at(1)->code);
        QVERIFY(tap(u"continueToProtectionButton"_s));
        QVERIFY(stackAt(stack, 4));

        // The rental options: the second protection and two of an extra.
        QVERIFY(harness.waitFor(u"bundleCard_1"_s));
        test::verifyHeaderDirection(currentScreen(stack), u"options"_s, rightToLeft);
        QVERIFY(harness.waitUntilStill());
        screenshot(u"options"_s);
        QVERIFY(tap(u"bundleCard_1"_s));
        QTRY_COMPARE(selection->bundleCode().value_or(QString()), offerCosts.bundles.at(1).code);
        int extraRow = -1;
        for (int i = 0; i < 3 && i < offerCosts.extras.size() && extraRow < 0; ++i)
            extraRow = offerCosts.extras.at(i).maxQuantityValue() >= 2 ? i : -1;
        QVERIFY(extraRow >= 0);
        const Extra taken = offerCosts.extras.at(extraRow);
        QQuickItem *increase = within(item(u"extraRow_%1"_s.arg(extraRow)), u"extraIncrease"_s);
        QVERIFY(tapItem(increase));
        QTRY_COMPARE(textOf(within(item(u"extraRow_%1"_s.arg(extraRow)), u"extraQuantity"_s)),
                     u"1"_s);
        QVERIFY(tapItem(increase));
        QTRY_COMPARE(textOf(within(item(u"extraRow_%1"_s.arg(extraRow)), u"extraQuantity"_s)),
                     u"2"_s);
        QQuickItem *total = item(u"totalAmount"_s);
        QVERIFY(total);
        QTRY_VERIFY(item(u"continueToCheckoutButton"_s)->isEnabled());
        screenshot(u"options-chosen"_s);
        const QString totalOnScreen = textOf(total);
        QVERIFY(tap(u"continueToCheckoutButton"_s));
        QVERIFY(stackAt(stack, 5));

        // The checkout: the driver typed in, the consent ticked, booked.
        QVERIFY(harness.waitFor(u"driverForm"_s));
        auto *checkout = environment->checkout();
        QVERIFY(checkout);
        // The form speaks the traveller's language, whichever the kit spoke before.
        QCOMPARE(item(u"driverField_0"_s)->property("placeholder").toString(),
                 german ? u"Vorname"_s : u"First name"_s);
        QCOMPARE(textOf(item(u"totalPrice"_s)), totalOnScreen);
        test::verifyHeaderDirection(currentScreen(stack), u"checkout"_s, rightToLeft);
        screenshot(u"checkout"_s);
        test::DriverFormTyping(harness).fillDriver();
        QTRY_VERIFY(checkout->isDriverFormValid());
        QVERIFY(tap(u"termsBox"_s));
        if (checkout->showsPrivacyConsent())
            QVERIFY(tap(u"privacyBox"_s));
        QTRY_VERIFY(item(u"bookButton"_s)->isEnabled());
        test::QuickHarness::scrollIntoView(item(u"consentSection"_s));
        screenshot(u"checkout-filled"_s);
        QVERIFY(tap(u"bookButton"_s));
        QVERIFY(stackAt(stack, 6));

        // The confirmation: the stand-in's booking, with the extras booked and no others.
        QQuickItem *bookingId = harness.waitFor(u"bookingIdText"_s, 30'000);
        QVERIFY(bookingId);
        const QJsonObject booked = lastAnswer(standin, u"makeRes"_s);
        const QString confirmationId = booked[u"confirmationId"_s].toString();
        QVERIFY(confirmationId.startsWith(u"TRV-"_s));
        QCOMPARE(textOf(bookingId),
                 Localized::text("confirmationPageBookingIDLabel", "Booking ID: ")
                     + confirmationId);
        QQuickItem *bookedCosts = item(u"confirmationCosts"_s);
        QVERIFY(bookedCosts);
        QStringList extrasShown;
        for (QQuickItem *name : test::QuickHarness::findAll(bookedCosts, u"extraName"_s))
            extrasShown.append(textOf(name));
        extrasShown.sort();
        QStringList extrasBooked{taken.text.name, plan.text.name};
        extrasBooked.sort();
        QCOMPARE(extrasShown, extrasBooked);
        // The price booked is the price the options and the checkout showed.
        QCOMPARE(textOf(within(bookedCosts, u"totalAmount"_s)), totalOnScreen);
        screenshot(u"confirmation"_s);
        test::QuickHarness::scrollIntoView(bookedCosts);
        screenshot(u"confirmation-costs"_s);

        // Every call on the way, at its address, with its headers and what was chosen.
        const QList<Sent> calls = serviceCalls(standin);
        QStringList endpoints;
        for (const Sent &request : calls) {
            if (endpoints.isEmpty() || endpoints.last() != endpointOf(request)
                || endpointOf(request) != u"locations"_s)
                endpoints.append(endpointOf(request));
        }
        QCOMPARE(endpoints, (QStringList{u"config"_s, u"locations"_s, u"avail"_s, u"avail"_s,
                                         u"costs"_s, u"preRes"_s, u"makeRes"_s}));
        qsizetype at = 0;

        const Sent &config = calls.at(at++);
        QCOMPARE(config.url.toString(), kService + u"/config"_s);
        QCOMPARE(config.method, "GET");
        QVERIFY(!config.hasBody);
        QCOMPARE(headersOf(config),
                 (QList<QPair<QByteArray, QByteArray>>{{"ptid", kPtid.toUtf8()}}));

        QString lastTyped;
        for (; endpointOf(calls.at(at)) == u"locations"_s; ++at) {
            const Sent &places = calls.at(at);
            QCOMPARE(places.url.toString(QUrl::RemoveQuery), kService + u"/locations"_s);
            QCOMPARE(places.method, "GET");
            QVERIFY(!places.hasBody);
            QCOMPARE(headersOf(places), identity.mid(1));
            const auto items = QUrlQuery(places.url).queryItems(QUrl::FullyDecoded);
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first().first, u"searchString"_s);
            lastTyped = items.first().second;
            QVERIFY2(u"Dub"_s.startsWith(lastTyped), qPrintable(lastTyped));
        }
        QCOMPARE(lastTyped, u"Dub"_s);

        QJsonObject params{{u"pickupLocation"_s, u"DUB"_s},
                           {u"dropoffLocation"_s, u"DUB"_s},
                           {u"pickupDateTime"_s, u"2026-12-20T09:30:00.001Z"_s},
                           {u"dropoffDateTime"_s, u"2026-12-24T11:00:00.001Z"_s},
                           {u"driverAge"_s, 45},
                           {u"currencyCode"_s, u"EUR"_s},
                           {u"residency"_s, u"FR"_s}};
        for (const QString &currency : {u"EUR"_s, u"USD"_s}) {
            const Sent &avail = calls.at(at++);
            QCOMPARE(avail.url.toString(), kService + u"/avail"_s);
            QCOMPARE(avail.method, "POST");
            QCOMPARE(headersOf(avail), identity);
            params[u"currencyCode"_s] = currency;
            QCOMPARE(jsonOf(avail.body), (QJsonObject{{u"availParams"_s, params}}));
        }

        const Sent &costsCall = calls.at(at++);
        QCOMPARE(costsCall.url.toString(), kService + u"/costs"_s);
        QCOMPARE(costsCall.method, "POST");
        QCOMPARE(headersOf(costsCall), identity);
        QCOMPARE(jsonOf(costsCall.body),
                 (QJsonObject{{u"referenceAvail"_s, referenceAvail},
                              {u"reference"_s, chosen.prices->first().reference.value()}}));

        // The hold: the chosen protection's offer with the extra twice and the mileage plan,
        // for the total on the screen, which is also what the service makes of it.
        const Sent &preRes = calls.at(at++);
        QCOMPARE(preRes.url.toString(), kService + u"/preRes"_s);
        QCOMPARE(preRes.method, "POST");
        // The two requests that change something go out once: each declares its own length,
        // so that Qt reads the body as it sends it and cannot send it again.
        const auto declaringLength = [&identity](const Sent &request) {
            auto headers = identity;
            headers.append({"content-length", QByteArray::number(request.body.size())});
            std::sort(headers.begin(), headers.end());
            return headers;
        };
        QCOMPARE(headersOf(preRes), declaringLength(preRes));
        const QJsonObject held = jsonOf(preRes.body);
        QCOMPARE(held.keys(), (QStringList{u"reference"_s, u"referenceAvail"_s, u"totalAmount"_s}));
        QCOMPARE(held[u"referenceAvail"_s].toString(), referenceAvail);
        const QString symbol = usdAnswer[u"selection"_s][u"currencySymbol"_s].toString();
        QCOMPARE(twoDecimalPrice(symbol, held[u"totalAmount"_s].toDouble()), totalOnScreen);
        QCOMPARE(held[u"totalAmount"_s].toDouble(),
                 lastAnswer(standin, u"preRes"_s)[u"amount"_s].toDouble());
        QJsonObject offerHeld = decodedReference(held[u"reference"_s].toString());
        QCOMPARE(
            offerHeld.take(u"extraReferences"_s).toArray(),
            (QJsonArray{QJsonObject{{u"quantity"_s, 2},
                                    {u"reference"_s, taken.reference.value_or(QString())}},
                        QJsonObject{{u"quantity"_s, 1}, {u"reference"_s, plan.referenceText()}}}));
        QCOMPARE(offerHeld, decodedReference(offerCosts.bundles.at(1).rateReferenceText()));

        const Sent &makeRes = calls.at(at++);
        QCOMPARE(makeRes.url.toString(), kService + u"/makeRes"_s);
        QCOMPARE(makeRes.method, "POST");
        QCOMPARE(headersOf(makeRes), declaringLength(makeRes));
        QCOMPARE(jsonOf(makeRes.body), (QJsonObject{{u"referenceAvail"_s, referenceAvail},
                                                    {u"reference"_s, held[u"reference"_s]},
                                                    {u"firstName"_s, u"Anne"_s},
                                                    {u"lastName"_s, u"Byrne"_s},
                                                    {u"email"_s, u"anne@example.ie"_s},
                                                    {u"dialingCode"_s, u"353"_s},
                                                    {u"phoneNo"_s, u"871234567"_s},
                                                    {u"flightDetail"_s, u"EI 123"_s}}));
        QCOMPARE(at, calls.size());
    }
};

int main(int argc, char **argv)
{
    tarvo::TarvoKit::initialize();
    QGuiApplication app(argc, argv);
    TestWholeJourney test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholejourney.moc"
