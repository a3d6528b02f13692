#include "Await.h"
#include "BookingTestData.h"
#include "ButtonChecks.h"
#include "Direction.h"
#include "DriverFormTyping.h"
#include "FitChecks.h"
#include "PanelInStack.h"
#include "QuickHarness.h"
#include "Reading.h"
#include "Redaction.h"
#include "ShadowChecks.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "components/PriceFormatter.h"
#include "features/checkout/CheckoutViewModel.h"
#include "features/options/SelectionViewModel.h"
#include "features/results/ResultsDisplay.h"
#include "features/results/ResultsViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/SearchCriteria.h"
#include "models/availability/SearchServices.h"
#include "models/booking/CostsAPIService.h"
#include "network/ApiEnvironment.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/TarvoFont.h"
#include "shell/UserDefaultsService.h"

#include <algorithm>
#include <functional>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kPtid = u"options-tests"_s;

QList<tarvo::standin::SentRequest> sentTo(const test::StandinFixture &standin,
                                          const QString &endpoint)
{
    QList<tarvo::standin::SentRequest> found;
    for (const auto &request : standin.redirect->sent()) {
        if (request.url.path().endsWith(endpoint))
            found.append(request);
    }
    return found;
}

QJsonObject decodedReference(const QString &reference)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(reference.toLatin1())).object();
}

QStringList headerNames(const tarvo::standin::SentRequest &request)
{
    QStringList names;
    for (const auto &[name, value] : request.headers)
        names.append(QString::fromLatin1(name).toLower());
    names.sort();
    return names;
}

QByteArray headerValue(const tarvo::standin::SentRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The sheet of important information as a presenter shows it, in either direction.
const QByteArray importantInfoHost = R"(
import QtQuick
import Tarvo

Item {
    id: host
    property var entries: []
    property bool loaded: false
    property bool rightToLeft: false
    LayoutMirroring.enabled: host.rightToLeft
    LayoutMirroring.childrenInherit: true
    Rectangle { anchors.fill: parent; color: "white" }
    ImportantInfoViewModel {
        anchors.fill: parent
        // null until the list has arrived
        importantInfo: host.loaded ? host.entries : null
    }
}
)";

int countVisible(const QQuickItem *root, const QString &objectName)
{
    int count = 0;
    for (const QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        count += child->objectName() == objectName ? 1 : 0;
        count += countVisible(child, objectName);
    }
    return count;
}

// Every visible text below `root` that lies across none of the screen's width, or past one of
// its edges: a row arranged for the other direction, or at a width it did not end up with.
QStringList textsOffScreen(QQuickItem *root, qreal width)
{
    QStringList found;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        const QString text = child->property("text").toString();
        if (child->inherits("QQuickText") && !text.isEmpty() && child->width() > 0) {
            const QRectF rect = test::sceneRectOf(child);
            if (rect.left() < -0.5 || rect.right() > width + 0.5)
                found.append(QStringLiteral("%1 \"%2\" at %3..%4")
                                 .arg(child->objectName(), text)
                                 .arg(rect.left())
                                 .arg(rect.right()));
        }
        found.append(textsOffScreen(child, width));
    }
    return found;
}

// The width of the widest of `text`'s words in `font`: the least width at which it wraps at its
// spaces alone.
qreal widestWord(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words)
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The journey as far as the search: the navigator on its stack with the stand-in's
// configuration and the answer of a search at Dublin in its environment.
struct Journey
{
    explicit Journey(int width = 390)
        : harness(QSize(width, 844))
    {
        UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
        UserDefaultsService::shared().setPtid(kPtid);
        standin.routeEngine(harness.engine());
    }

    bool searched()
    {
        stack = harness.create(test::searchPanelInStack);
        if (!stack || !harness.showAndSettle())
            return false;
        navigator = harness.waitFor(u"navigator"_s);
        environment = test::journeyEnvironment(harness);
        if (!navigator || !environment)
            return false;
        if (!QTest::qWaitFor([this] { return environment->config()->status() == u"SUCCESS"_s; }))
            return false;
        const QString session = UserDefaultsService::shared().tarvoSessionId();
        const QList<Location> places =
            test::await(SearchServices::shared().searchLocations(u"Dublin"_s, session, kPtid));
        if (places.isEmpty())
            return false;
        SearchCriteria criteria;
        criteria.pickupLocation = places.first();
        test::await(environment->results()->searchAvailability(criteria));
        return environment->results()->hasAvailResponse();
    }

    // The first car of the search whose costs `fits`, chosen and its costs in the selection.
    bool choseCar(const std::function<bool(const CostsSummary &)> &fits)
    {
        environment->setSelection(&selection);
        environment->setCosts(&costs);
        ResultsViewModel *results = environment->results();
        const QString referenceAvail = ResultsDisplay::referenceAvail(results);
        for (int row = 0; row < results->filteredVehicles()->count(); ++row) {
            const Vehicle car = results->filteredVehicles()->vehicleAt(row).value<Vehicle>();
            selection.selectVehicle(car, environment->config());
            const QString costId =
                car.prices.value_or(QList<Price>()).value(0).reference.value_or(QString());
            test::await(costs.fetchCosts(referenceAvail, costId));
            if (costs.costs() && fits(*costs.costs())) {
                selection.updateCosts(&costs);
                return true;
            }
        }
        return false;
    }

    // "Continue to protection": the rental options pushed from the top of the stack.
    bool showOptions()
    {
        auto *top = stack->property("currentItem").value<QQuickItem *>();
        if (!QMetaObject::invokeMethod(navigator, "showOptions",
                                       Q_ARG(QVariant, QVariant::fromValue(top))))
            return false;
        return QTest::qWaitFor([this] {
            return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool();
        });
    }

    test::IsolatedSettings settings;
    test::StandinFixture standin;
    // As the results and "Your rental" screens would publish them; they outlive the screens.
    SelectionViewModel selection;
    CostsViewModel costs;
    test::QuickHarness harness;
    QObject *stack = nullptr;
    QQuickItem *navigator = nullptr;
    JourneyEnvironment *environment = nullptr;
};

} // namespace

class TestRentalOptionsFlow : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    QQuickItem *within(const QString &parent, const QString &name)
    {
        QQuickItem *outer = item(parent);
        return outer ? test::QuickHarness::findItem(outer, name) : nullptr;
    }
    bool tapItem(QQuickItem *target)
    {
        if (!target)
            return false;
        test::QuickHarness::scrollIntoView(target);
        QTest::mouseClick(&m_harness->window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(target));
        return true;
    }
    // Until every transition is over and the screen holds still.
    void settle() { QVERIFY2(m_harness->waitUntilStill(), "the screen kept moving"); }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    void cleanupTestCase() { SearchCriteria::setClock({}); }

    void continueToCheckout_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left-to-right") << false;
        QTest::newRow("right-to-left") << true;
    }

    // The journey up to the rental options, built as "Your rental" leaves it: the search's
    // answer, a car with mileage plans, its costs and the chosen plan among the extras.
    void continueToCheckout()
    {
        QFETCH(bool, rightToLeft);
        const QString suffix = rightToLeft ? u"_rtl"_s : u"_ltr"_s;
        const test::ApplicationDirection direction(rightToLeft);
        Journey journey;
        m_harness = &journey.harness;
        QVERIFY(journey.searched());
        test::QuickHarness &harness = journey.harness;
        test::StandinFixture &standin = journey.standin;
        QObject *stack = journey.stack;
        JourneyEnvironment *environment = journey.environment;
        ResultsViewModel *results = environment->results();
        const QString session = UserDefaultsService::shared().tarvoSessionId();
        const QString referenceAvail = ResultsDisplay::referenceAvail(results);

        // A car whose costs offer mileage plans, bundles and at least three extras.
        SelectionViewModel &selection = journey.selection;
        CostsViewModel &costs = journey.costs;
        QVERIFY(journey.choseCar([](const CostsSummary &summary) {
            return !summary.mileagePlans.isEmpty() && summary.bundles.size() >= 2
                   && summary.extras.size() >= 3;
        }));
        QVERIFY(selection.hasTotalCost());
        const QString otherPlan = [&] {
            for (const auto &plan : selection.mileagePlans())
                if (plan && !plan->selected.value_or(false))
                    return plan->code;
            return QString();
        }();
        QVERIFY(!otherPlan.isEmpty());
        selection.selectMileagePlan(otherPlan);
        selection.addSelectedMileagePlanToExtras();
        const qsizetype extrasWithPlan = selection.extras().size();
        QVERIFY(selection.extras().last().isMileagePlanValue());

        // "Continue to protection" pushes the rental options.
        QVERIFY(journey.showOptions());
        auto *screen = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(screen);
        QSignalSpy checkoutAsked(screen, SIGNAL(checkoutRequested()));
        // The screen's own checkout view model is the journey's.
        auto *checkout = screen->property("checkout").value<CheckoutViewModel *>();
        QVERIFY(checkout);
        QCOMPARE(environment->checkout(), checkout);
        QQuickItem *bundleCard = harness.waitFor(u"bundleCard_1"_s);
        QVERIFY(bundleCard);
        QVERIFY(item(u"continueToCheckoutButton"_s)->isEnabled());
        test::verifyHeaderDirection(screen, u"options"_s, rightToLeft);
        test::verifyReadingOrder(test::QuickHarness::findItem(bundleCard, u"bundleName"_s),
                                 test::QuickHarness::findItem(bundleCard, u"bundleRadio"_s),
                                 rightToLeft);
        settle();
        harness.screenshot(u"options_screen"_s + suffix);
        {
            // The symbols sized in points of body text grow with the traveller's text size.
            struct Sized
            {
                QString holder;
                QString symbol;
                qreal points;
            };
            const QList<Sized> symbols{{u"bundleCard_1"_s, u"star.circle"_s, 30},
                                       {u"showMoreExtrasButton"_s, u"arrow.forward"_s, 24},
                                       {u"extraRow_0"_s, u"minus.rectangle"_s, 30},
                                       {u"extraRow_0"_s, u"plus.rectangle"_s, 30}};
            TarvoFont::instance()->setTextScale(1.5);
            const auto unscale = qScopeGuard([] { TarvoFont::instance()->setTextScale(1.0); });
            for (const Sized &each : symbols) {
                QQuickItem *holder = item(each.holder);
                QVERIFY2(holder, qPrintable(each.holder));
                QQuickItem *icon = test::QuickHarness::findSymbol(holder, each.symbol);
                QVERIFY2(icon, qPrintable(each.symbol));
                QVERIFY2(qAbs(icon->property("size").toReal() - 1.5 * each.points) <= 1,
                         qPrintable(each.symbol + u" is "_s
                                    + QString::number(icon->property("size").toReal())));
            }
        }
        // Built a few objects per frame, every row is arranged for the direction it is shown in
        // and at the width it is shown at: the add-ons' texts read from their own edge, beside
        // their stepper, and nothing lies off screen.
        const QStringList offScreen = textsOffScreen(screen, screen->width());
        QVERIFY2(offScreen.isEmpty(), qPrintable(offScreen.join(u"; "_s)));
        for (const QString &row : {u"extraRow_0"_s, u"extraRow_1"_s}) {
            QQuickItem *name = within(row, u"extraName"_s);
            QVERIFY2(name, qPrintable(row));
            test::verifyReadingOrder(name, within(row, u"extraDecrease"_s), rightToLeft);
            QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(),
                     int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        }
        test::verifyReadingOrder(item(u"extrasSubtitle"_s), item(u"showMoreExtrasButton"_s),
                                 rightToLeft);
        {
            // " + Show more" is as large as its symbol and text, the default spacing apart, and
            // the keyboard's ring shows whole around it.
            QQuickItem *showMore = item(u"showMoreExtrasButton"_s);
            auto *label = showMore->property("contentItem").value<QQuickItem *>();
            QVERIFY(label);
            QCOMPARE(test::sceneRectOf(showMore), test::sceneRectOf(label));
            const QList<QQuickItem *> parts = label->childItems();
            QCOMPARE(parts.size(), 2);
            const QRectF symbol = test::sceneRectOf(parts.at(0));
            const QRectF text = test::sceneRectOf(parts.at(1));
            QCOMPARE(rightToLeft ? symbol.left() - text.right() : text.left() - symbol.right(),
                     8.0);
            test::QuickHarness::scrollIntoView(showMore);
            showMore->forceActiveFocus(Qt::TabFocusReason);
            settle();
            const QString cut = test::focusRingCut(showMore);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
            harness.screenshot(u"options_show_more_focused"_s + suffix);
            showMore->setFocus(false);
        }

        // The price breakdown: the car's name before its price, the rental days under both.
        QQuickItem *carName = item(u"costsCarText"_s);
        QQuickItem *carPrice = item(u"vehiclePrice"_s);
        QQuickItem *days = item(u"rentalDays"_s);
        QVERIFY(carName && carPrice && days);
        test::QuickHarness::scrollIntoView(days);
        test::verifyReadingOrder(carName, carPrice, rightToLeft);
        QTRY_VERIFY(test::sceneRectOf(days).top() >= test::sceneRectOf(carPrice).bottom()
                    && test::sceneRectOf(days).top() >= test::sceneRectOf(carName).bottom());
        // The fees, one under the other and above the protection.
        QQuickItem *card = item(u"optionsCostsSummary"_s);
        const QList<QQuickItem *> fees = test::QuickHarness::findAll(card, u"feeRow"_s);
        QQuickItem *bundleRow = test::QuickHarness::findItem(card, u"bundleRow"_s);
        QVERIFY(!fees.isEmpty() && bundleRow);
        for (qsizetype i = 1; i < fees.size(); ++i)
            QVERIFY(test::sceneRectOf(fees.at(i)).top()
                    >= test::sceneRectOf(fees.at(i - 1)).bottom());
        QVERIFY(test::sceneRectOf(bundleRow).top() >= test::sceneRectOf(fees.last()).bottom());
        harness.screenshot(u"options_costs"_s + suffix);

        // A bundle other than the one in the rate.
        const QString chosenBundle = costs.costs()->bundles.at(1).code;
        QVERIFY(chosenBundle != selection.bundleCode().value_or(QString()));
        QVERIFY(tapItem(item(u"bundleCard_1"_s)));
        QTRY_COMPARE(selection.bundleCode().value_or(QString()), chosenBundle);

        // The first extra on the screen, once.
        QVERIFY(tapItem(within(u"extraRow_0"_s, u"extraIncrease"_s)));
        QTRY_COMPARE(selection.extras().at(0).quantityValue(), 1);

        // The sheet: its working copy holds the mileage plan too.
        QVERIFY(tapItem(item(u"showMoreExtrasButton"_s)));
        QVERIFY(harness.waitFor(u"extrasSheet"_s));
        settle();
        QCOMPARE(selection.interimExtras().size(), extrasWithPlan);
        QVERIFY(item(u"sheetExtraRow_%1"_s.arg(extrasWithPlan - 1)));
        // The third extra up to its maximum: plus then turns off and the quantity stays.
        const qint64 maximum = selection.interimExtras().at(2).maxQuantityValue();
        QVERIFY(maximum >= 1);
        QQuickItem *increase = within(u"sheetExtraRow_2"_s, u"extraIncrease"_s);
        QVERIFY(increase);
        for (qint64 i = 0; i < maximum; ++i) {
            QVERIFY(increase->isEnabled());
            QVERIFY(tapItem(increase));
        }
        QTRY_COMPARE(selection.interimExtras().at(2).quantityValue(), maximum);
        QVERIFY(!increase->isEnabled());
        tapItem(increase);
        settle();
        QCOMPARE(selection.interimExtras().at(2).quantityValue(), maximum);
        // Nothing counts before "Add".
        QCOMPARE(selection.extras().at(2).quantityValue(), 0);
        QVERIFY(harness.waitFor(u"extrasSheet"_s));
        harness.screenshot(u"options_extras_sheet"_s + suffix);
        // The close button: the symbol at the size of the sheet's text, in the system gray, at
        // the trailing edge of the list, with the default padding above and below it.
        QQuickItem *close = item(u"extrasSheetCloseButton"_s);
        QVERIFY(close);
        auto *symbol = close->property("contentItem").value<QQuickItem *>();
        QVERIFY(symbol);
        QQuickItem *description = within(u"sheetExtraRow_0"_s, u"extraDescription"_s);
        QVERIFY(description);
        QCOMPARE(symbol->height(), qreal(description->property("font").value<QFont>().pixelSize()));
        QCOMPARE(symbol->property("color").value<QColor>(), QColor(0x8e, 0x8e, 0x93));
        const QRectF closeBox = test::sceneRectOf(close);
        const QRectF symbolBox = test::sceneRectOf(symbol);
        QCOMPARE(symbolBox.top() - closeBox.top(), 16.0);
        QCOMPARE(closeBox.bottom() - symbolBox.bottom(), 16.0);
        const QRectF firstRow = test::sceneRectOf(item(u"sheetExtraRow_0"_s));
        QCOMPARE(rightToLeft ? symbolBox.left() : symbolBox.right(),
                 rightToLeft ? firstRow.left() : firstRow.right());
        // A finger still finds it.
        QVERIFY(closeBox.width() >= 44 && closeBox.height() >= 44);
        // By key, its ring shows whole, not cut by the list's top edge.
        close->forceActiveFocus(Qt::TabFocusReason);
        {
            const QString cut = test::focusRingCut(close);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        settle();
        harness.screenshot(u"options_extras_sheet_close_focused"_s + suffix);
        // The button panel casts a soft gray shadow over the list.
        const QString panelShadow =
            test::shadowMismatch(item(u"extrasPanelShadow"_s),
                                 {test::panelShadowColor(), 20, 0, 5, 30}, item(u"extrasPanel"_s));
        QVERIFY2(panelShadow.isEmpty(), qPrintable(panelShadow));
        QVERIFY(tapItem(item(u"extrasAddButton"_s)));
        QTRY_VERIFY(!item(u"extrasSheet"_s));
        QCOMPARE(selection.extras().at(2).quantityValue(), maximum);
        QCOMPARE(selection.extras().size(), extrasWithPlan);
        QVERIFY(selection.extras().last().isMileagePlanValue());

        // The chosen protection's sheet.
        QQuickItem *summaryCard = item(u"optionsCostsSummary"_s);
        QVERIFY(summaryCard);
        QVERIFY(QMetaObject::invokeMethod(summaryCard, "selectedProtectionAction"));
        QVERIFY(harness.waitFor(u"selectedProtectionSheet"_s));
        settle();
        QCOMPARE(item(u"selectedProtectionName"_s)->property("text").toString(),
                 costs.costs()->bundles.at(1).text.name);
        harness.screenshot(u"options_protection_sheet"_s + suffix);
        QVERIFY(tapItem(item(u"selectedProtectionCloseButton"_s)));
        QTRY_VERIFY(!item(u"selectedProtectionSheet"_s));

        // Continue, tapped twice while the answer is held back: one pre-reservation.
        QQuickItem *total = item(u"totalAmount"_s);
        QVERIFY(total);
        const QString totalOnScreen = total->property("text").toString();
        const Cost totalCost = *selection.totalCost();
        QCOMPARE(totalOnScreen, twoDecimalPrice(totalCost.symbol, totalCost.amount));
        QList<Extra> chosen = selection.selectedExtras();
        QCOMPARE(chosen.size(), 3); // the first extra, the third, the mileage plan
        standin.redirect->clearSent();
        standin.server.setDelay(800ms);
        QQuickItem *button = item(u"continueToCheckoutButton"_s);
        QVERIFY(tapItem(button));
        QVERIFY(tapItem(button));
        QVERIFY(QMetaObject::invokeMethod(screen, "continueToCheckout"));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(checkoutAsked.size(), 1, 10000);
        settle();
        QCOMPARE(checkoutAsked.size(), 1);
        standin.server.setDelay(0ms);

        const auto preRes = sentTo(standin, u"/preRes"_s);
        QCOMPARE(preRes.size(), 1);
        QCOMPARE(preRes[0].url.toString(), preResURL());
        QCOMPARE(preRes[0].method, "POST");
        // The length is declared by the kit: the body goes out once and is never sent again.
        QCOMPARE(headerNames(preRes[0]), (QStringList{u"content-length"_s, u"content-type"_s,
                                                      u"ptid"_s, u"tarvosessionid"_s}));
        QCOMPARE(headerValue(preRes[0], "ptid"), kPtid.toUtf8());
        QCOMPARE(headerValue(preRes[0], "tarvoSessionId"), session.toUtf8());
        const QJsonObject body = QJsonDocument::fromJson(preRes[0].body).object();
        QStringList keys = body.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{u"reference"_s, u"referenceAvail"_s, u"totalAmount"_s}));
        QCOMPARE(body.value(u"referenceAvail"_s).toString(), referenceAvail);
        QCOMPARE(body.value(u"totalAmount"_s).toDouble(), totalCost.amount);
        QCOMPARE(twoDecimalPrice(totalCost.symbol, body.value(u"totalAmount"_s).toDouble()),
                 totalOnScreen);
        // The chosen bundle's offer, carrying exactly the extras with a quantity.
        QJsonObject reference = decodedReference(body.value(u"reference"_s).toString());
        QJsonArray expected;
        for (const Extra &extra : chosen)
            expected.append(QJsonObject{{u"quantity"_s, extra.quantityValue()},
                                        {u"reference"_s, extra.reference.value_or(QString())}});
        QCOMPARE(reference.value(u"extraReferences"_s).toArray(), expected);
        reference.remove(u"extraReferences"_s);
        QCOMPARE(reference, decodedReference(selection.bundlePriceId().value_or(QString())));
        QVERIFY(checkout->hasVendorTermsAndConditions());
        // A pre-reservation pushes the checkout; the traveller comes back to the options.
        const auto backToOptions = [&] {
            QTRY_VERIFY(stack->property("currentItem").value<QQuickItem *>() != screen
                        && !stack->property("busy").toBool());
            auto *checkoutScreen = stack->property("currentItem").value<QQuickItem *>();
            QVERIFY(QMetaObject::invokeMethod(
                journey.navigator, "pop", Q_ARG(QVariant, QVariant::fromValue(checkoutScreen))));
            QTRY_VERIFY(stack->property("currentItem").value<QQuickItem *>() == screen
                        && !stack->property("busy").toBool());
        };
        backToOptions();

        // A failed pre-reservation: its message, and the button works again.
        standin.redirect->clearSent();
        standin.server.setNextStatus(500, R"({"message":"down"})");
        QVERIFY(tapItem(button));
        QQuickItem *message = harness.waitFor(u"preReservationMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), u"An unexpected error occurred."_s);
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(checkoutAsked.size(), 1);
        settle();
        harness.screenshot(u"options_prereservation_failed"_s + suffix);
        QVERIFY(tapItem(button));
        QTRY_COMPARE_WITH_TIMEOUT(checkoutAsked.size(), 2, 10000);
        QCOMPARE(sentTo(standin, u"/preRes"_s).size(), 2);
        backToOptions();

        // Back and forward again: a new checkout view model.
        QVERIFY(QMetaObject::invokeMethod(screen, "backRequested"));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!environment->checkout());
        QVERIFY(journey.showOptions());
        auto *again = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(again && again != screen);
        QVERIFY(environment->checkout());
        QVERIFY(!environment->checkout()->hasVendorTermsAndConditions());
        m_harness = nullptr;
    }

    // A quantity raised in the extras sheet: "Add" commits it, "Cancel" and the close symbol
    // throw it away, and a drag away keeps it pending, neither counted nor lost, for the next
    // opening.
    void extrasSheetWaysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("pending");
        QTest::newRow("add") << u"extrasAddButton"_s << true << true;
        QTest::newRow("cancel") << u"extrasCancelButton"_s << false << false;
        QTest::newRow("close symbol") << u"extrasSheetCloseButton"_s << false << false;
        QTest::newRow("drag away") << QString() << false << true;
    }
    void extrasSheetWaysOut()
    {
        QFETCH(QString, way);
        QFETCH(bool, committed);
        QFETCH(bool, pending);
        Journey journey;
        m_harness = &journey.harness;
        const auto forget = qScopeGuard([this] { m_harness = nullptr; });
        QVERIFY(journey.searched());
        SelectionViewModel &selection = journey.selection;
        QVERIFY(journey.choseCar([](const CostsSummary &summary) {
            return !summary.extras.isEmpty()
                   && summary.extras.first().quantityValue()
                          < summary.extras.first().maxQuantityValue();
        }));
        const qint64 before = selection.extras().first().quantityValue();
        const qint64 raised = before + 1;
        QVERIFY(journey.showOptions());
        QVERIFY(journey.harness.waitFor(u"showMoreExtrasButton"_s));
        settle();

        const auto openSheet = [this] {
            QVERIFY(tapItem(item(u"showMoreExtrasButton"_s)));
            QVERIFY(m_harness->waitFor(u"extrasSheet"_s));
            settle();
        };
        const auto shownInSheet = [this] {
            return within(u"sheetExtraRow_0"_s, u"extraIncrease"_s)
                       ? item(u"sheetExtraRow_0"_s)->property("quantity").toLongLong()
                       : -1;
        };
        openSheet();
        QVERIFY(tapItem(within(u"sheetExtraRow_0"_s, u"extraIncrease"_s)));
        QTRY_COMPARE(shownInSheet(), raised);
        QCOMPARE(selection.extras().first().quantityValue(), before);

        if (way.isEmpty()) {
            // Down by the top of the panel, above the list, as a finger takes a sheet away.
            auto *sheet = item(u"extrasSheet"_s);
            QQuickItem *panel = sheet->parentItem();
            while (panel && panel->objectName() != u"sheetPanel"_s)
                panel = panel->parentItem();
            QVERIFY(panel);
            const QRectF box = test::sceneRectOf(panel);
            const QPoint grip(int(box.center().x()), int(box.top()) + 8);
            QWindow *window = &m_harness->window();
            QTest::mousePress(window, Qt::LeftButton, {}, grip);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, grip + QPoint(0, 40 * step), 10);
            QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(0, 400), 10);
        } else {
            QVERIFY(tapItem(item(way)));
        }
        QTRY_VERIFY(!item(u"extrasSheet"_s));
        settle();
        QCOMPARE(selection.extras().first().quantityValue(), committed ? raised : before);
        QCOMPARE(selection.interimExtras().first().quantityValue(), pending ? raised : before);
        QCOMPARE(within(u"extraRow_0"_s, u"extraQuantity"_s)->property("text").toString(),
                 QString::number(committed ? raised : before));

        // The next opening shows what is still pending.
        openSheet();
        QCOMPARE(shownInSheet(), pending ? raised : before);
    }

    // However narrow the phone and large the text, the add-ons break no word without a hyphen,
    // on the screen and in the sheet, nor do the sheet's buttons. Where a word of an add-on's
    // name is wider than the room beside its stepper, the stepper goes under the name; where a
    // word of a button's label is wider than half the panel leaves it, the buttons stand one
    // above the other. Where the words fit, the stepper stays beside the name and the buttons
    // side by side.
    void addOnsBreakNoWord_data() { test::Reading::addRowsAtEachWidth(); }
    void addOnsBreakNoWord()
    {
        QFETCH(int, width);
        const auto reading = test::Reading::ofThisRow();
        Journey journey(width);
        m_harness = &journey.harness;
        const auto forget = qScopeGuard([this] { m_harness = nullptr; });
        QVERIFY(journey.searched());
        QVERIFY(journey.choseCar(
            [](const CostsSummary &summary) { return summary.extras.size() >= 3; }));
        QVERIFY(journey.showOptions());
        QVERIFY(journey.harness.waitFor(u"extraRow_1"_s));
        settle();

        // Beside the name, the stepper starts at the name's top, after it as the lines read;
        // under it, below the name and its price.
        const auto verifyStepper = [&](QQuickItem *row) {
            QQuickItem *name = test::QuickHarness::findItem(row, u"extraName"_s);
            QQuickItem *price = test::QuickHarness::findItem(row, u"extraUnitPrice"_s);
            QQuickItem *decrease = test::QuickHarness::findItem(row, u"extraDecrease"_s);
            QVERIFY2(name && price && decrease, qPrintable(row->objectName()));
            const QRectF stepper = test::sceneRectOf(decrease->parentItem());
            // What the texts draw, which a price wider than its box runs past.
            const QRectF texts = test::lettersOf(name) | test::lettersOf(price);
            const qreal widest = std::max(
                widestWord(row->property("name").toString(), name->property("font").value<QFont>()),
                QFontMetricsF(price->property("font").value<QFont>())
                    .horizontalAdvance(price->property("text").toString()));
            // The row's content, inside its padding, less the stepper and the space before it.
            const qreal room = test::sceneRectOf(row).width() - 2 * 16 - stepper.width() - 8;
            const QString where = u"%1 \"%2\", its widest word or price %3 wide beside %4"_s
                                      .arg(row->objectName(), name->property("text").toString())
                                      .arg(widest)
                                      .arg(room);
            // A pixel either way is the layout's rounding.
            if (widest <= room - 1) {
                QVERIFY2(stepper.top() == test::sceneRectOf(name).top(), qPrintable(where));
                QVERIFY2(reading.rightToLeft() ? stepper.right() <= texts.left()
                                               : stepper.left() >= texts.right(),
                         qPrintable(where));
            } else if (widest > room + 1) {
                QVERIFY2(stepper.top() >= texts.bottom(), qPrintable(where));
            }
        };
        const auto verifyWhole = [](QQuickItem *within) {
            const QStringList broken = test::wordsBroken(within);
            QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u";\n"_s)));
            const QStringList past = test::pastTheFrame(within);
            QVERIFY2(past.isEmpty(), qPrintable(past.join(u";\n"_s)));
        };

        const QString shot = u"_%1"_s.arg(width) + reading.suffix();
        for (const QString &name : {u"extraRow_0"_s, u"extraRow_1"_s}) {
            QQuickItem *row = item(name);
            QVERIFY2(row, qPrintable(name));
            test::QuickHarness::scrollIntoView(row);
            verifyStepper(row);
            verifyWhole(row->parentItem());
            if (QTest::currentTestFailed())
                return;
        }
        settle();
        m_harness->screenshot(u"options_addons"_s + shot);

        QVERIFY(tapItem(item(u"showMoreExtrasButton"_s)));
        QQuickItem *sheet = m_harness->waitFor(u"extrasSheet"_s);
        QVERIFY(sheet);
        settle();
        m_harness->screenshot(u"options_addons_sheet"_s + shot);
        verifyWhole(sheet);
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; QQuickItem *row = item(u"sheetExtraRow_%1"_s.arg(i)); ++i) {
            verifyStepper(row);
            if (QTest::currentTestFailed())
                return;
        }

        // Each label is as wide as half the panel leaves it, less the button's padding.
        QQuickItem *cancel = item(u"extrasCancelButton"_s);
        QQuickItem *add = item(u"extrasAddButton"_s);
        QVERIFY(cancel && add);
        qreal widest = 0;
        for (QQuickItem *button : {cancel, add}) {
            auto *label = button->property("contentItem").value<QQuickItem *>();
            QVERIFY(label);
            widest = std::max(widest, widestWord(label->property("text").toString(),
                                                 label->property("font").value<QFont>()));
        }
        QQuickItem *panel = item(u"extrasPanel"_s);
        QVERIFY(panel);
        const qreal half = (panel->width() - 2 * 16 - 8) / 2 - 2 * 16;
        const QRectF cancelBox = test::sceneRectOf(cancel);
        const QRectF addBox = test::sceneRectOf(add);
        const QString where = u"a word %1 wide in half of %2"_s.arg(widest).arg(half);
        if (widest <= half - 1) {
            QVERIFY2(cancelBox.top() == addBox.top(), qPrintable(where));
            test::verifyReadingOrder(cancel, add, reading.rightToLeft());
        } else if (widest > half + 1) {
            QVERIFY2(addBox.top() >= cancelBox.bottom(), qPrintable(where));
            QCOMPARE(cancelBox.width(), addBox.width());
        }
    }

    // Until the car's costs are here the button waits; a failed fetch offers a retry.
    void continueWaitsForTheCosts()
    {
        Journey journey;
        m_harness = &journey.harness;
        QVERIFY(journey.searched());
        test::QuickHarness &harness = journey.harness;
        test::StandinFixture &standin = journey.standin;
        QObject *stack = journey.stack;
        JourneyEnvironment *environment = journey.environment;
        ResultsViewModel *results = environment->results();
        const Vehicle car = results->filteredVehicles()->vehicleAt(0).value<Vehicle>();

        SelectionViewModel &selection = journey.selection;
        CostsViewModel &costs = journey.costs;
        selection.selectVehicle(car, environment->config());
        environment->setSelection(&selection);
        environment->setCosts(&costs);
        QVERIFY(journey.showOptions());
        auto *screen = stack->property("currentItem").value<QQuickItem *>();
        QQuickItem *button = harness.waitFor(u"continueToCheckoutButton"_s);
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        // Meanwhile the content and the button are drawn as placeholders, without a shimmer.
        QQuickItem *redaction = item(u"optionsRedaction"_s);
        QQuickItem *buttonRedaction = item(u"optionsButtonRedaction"_s);
        QVERIFY(redaction && buttonRedaction);
        QQuickItem *label = button->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(test::redacts(buttonRedaction, label)
                    && test::redacts(redaction, item(u"costsHeading"_s))
                    && test::redacts(redaction, item(u"costsCarText"_s)));
        QCOMPARE(test::shimmerBands(screen), 0);
        harness.screenshot(u"options_loading"_s);
        standin.redirect->clearSent();
        QVERIFY(QMetaObject::invokeMethod(screen, "continueToCheckout"));

        standin.server.setNextStatus(500, R"({"message":"down"})");
        const QString costId =
            car.prices.value_or(QList<Price>()).value(0).reference.value_or(QString());
        costs.loadCosts(ResultsDisplay::referenceAvail(results), costId);
        QVERIFY(harness.waitFor(u"costsRetryButton"_s));
        QVERIFY(!button->isEnabled());
        // Why it failed, and the retry, are not drawn over.
        settle();
        for (QQuickItem *shown : {item(u"costsFailure"_s), item(u"costsRetryButton"_s)})
            QVERIFY(!test::touchedByRedaction(redaction, shown)
                    && !test::touchedByRedaction(buttonRedaction, shown));
        harness.screenshot(u"options_costs_failed"_s);
        QVERIFY(tapItem(item(u"costsRetryButton"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(costs.status(), CostsViewModel::Status::Loaded, 10000);
        selection.updateCosts(&costs);
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(!item(u"costsRetryButton"_s));
        QVERIFY(!item(u"optionsRedaction"_s) && !item(u"optionsButtonRedaction"_s));
        QCOMPARE(sentTo(standin, u"/preRes"_s).size(), 0);
        m_harness = nullptr;
    }

    // A protection whose first price carries an empty rate reference holds no offer of its own:
    // with an extra, "Continue to checkout" holds the priced car with that extra and the checkout
    // comes, and booking it names the same.
    void emptyBundleReferenceWithAnExtraReachesTheCheckout()
    {
        Journey journey;
        m_harness = &journey.harness;
        QVERIFY(journey.searched());
        test::StandinFixture &standin = journey.standin;
        QObject *stack = journey.stack;

        // The first car's costs as the service gives them, its second protection's price
        // without a reference of its own.
        ResultsViewModel *results = journey.environment->results();
        const Vehicle car = results->filteredVehicles()->vehicleAt(0).value<Vehicle>();
        CostsAPIService costsService;
        test::await(costsService.requestCosts(ResultsDisplay::referenceAvail(results),
                                              car.firstPriceValue().reference.value_or(QString()),
                                              UserDefaultsService::shared().tarvoSessionId(),
                                              kPtid));
        const QJsonObject answer =
            test::mutated(QJsonDocument::fromJson(standin.server.requests().last().answer).object(),
                          u"bundles.1.prices.0.reference"_s, u""_s);
        standin.server.setNextStatus(200, test::bytesOf(answer));
        QVERIFY(journey.choseCar([](const CostsSummary &) { return true; }));
        QCOMPARE(journey.costs.costs()->bundles.at(1).rateReference(), std::optional(u""_s));

        QVERIFY(journey.showOptions());
        auto *screen = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(journey.harness.waitFor(u"bundleCard_1"_s));
        QVERIFY(tapItem(item(u"bundleCard_1"_s)));
        QTRY_COMPARE(journey.selection.bundlePriceId(), std::optional(u""_s));
        QVERIFY(tapItem(within(u"extraRow_0"_s, u"extraIncrease"_s)));
        QTRY_COMPARE(journey.selection.extras().at(0).quantityValue(), 1);
        const QList<Extra> chosen = journey.selection.selectedExtras();
        QCOMPARE(chosen.size(), 1);

        QVERIFY(tapItem(item(u"continueToCheckoutButton"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(stack->property("currentItem").value<QQuickItem *>() != screen
                                     && !stack->property("busy").toBool(),
                                 20'000);
        QVERIFY(journey.harness.waitFor(u"driverForm"_s));
        settle();
        journey.harness.screenshot(u"options_empty_reference_checkout"_s);
        const auto held = sentTo(standin, u"/preRes"_s);
        QCOMPARE(held.size(), 1);
        const QJsonObject onlyTheExtra{
            {u"extraReferences"_s,
             QJsonArray{
                 QJsonObject{{u"quantity"_s, 1},
                             {u"reference"_s, chosen.at(0).reference.value_or(QString())}}}}};
        const QString reference =
            QJsonDocument::fromJson(held[0].body).object().value(u"reference"_s).toString();
        QCOMPARE(decodedReference(reference), onlyTheExtra);
        const auto answered = [&standin](const QString &endpoint) {
            QList<int> statuses;
            for (const auto &request : standin.server.requests())
                if (request.path.endsWith(endpoint))
                    statuses.append(request.status);
            return statuses;
        };
        QCOMPARE(answered(u"/preRes"_s), QList<int>{200});

        // Booked as held: the reservation names the extra alone too.
        test::DriverFormTyping(journey.harness).fillDriver();
        CheckoutViewModel *checkout = journey.environment->checkout();
        QVERIFY(tapItem(item(u"termsBox"_s)));
        if (checkout->showsPrivacyConsent())
            QVERIFY(tapItem(item(u"privacyBox"_s)));
        QTRY_VERIFY(checkout->canBook());
        QVERIFY(tapItem(item(u"bookButton"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(), CheckoutViewModel::BookingState::Booked,
                                  20'000);
        const auto booked = sentTo(standin, u"/makeRes"_s);
        QCOMPARE(booked.size(), 1);
        QCOMPARE(answered(u"/makeRes"_s), QList<int>{200});
        QCOMPARE(QJsonDocument::fromJson(booked[0].body).object().value(u"reference"_s),
                 QJsonValue(reference));
        QVERIFY(checkout->confirmationId().startsWith(u"TRV-"_s));
        QCOMPARE(checkout->reservation()->extras.value_or(QList<Extra>()).size(), 1);
        m_harness = nullptr;
    }

    void importantInfoSheet_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("placeholders");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("not there yet") << false << 0 << 0 << 5 << false;
        QTest::newRow("arrived empty") << true << 0 << 0 << 0 << false;
        QTest::newRow("three entries") << true << 3 << 3 << 0 << false;
        QTest::newRow("three entries, right-to-left") << true << 3 << 3 << 0 << true;
    }

    void importantInfoSheet()
    {
        QFETCH(bool, loaded);
        QFETCH(int, entries);
        QFETCH(int, rows);
        QFETCH(int, placeholders);
        QFETCH(bool, rightToLeft);
        test::IsolatedSettings settings;
        UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
        test::QuickHarness harness;
        QVariantList list;
        const QStringList titles{u"Fuel policy: Full to full"_s, u"Deposit"_s,
                                 u"<b>Driver</b> requirements"_s};
        for (int i = 0; i < entries; ++i) {
            ImportantInfo info;
            info.title = titles.at(i);
            info.text = u"Bring a full driving licence held for at least one year, a passport "
                        "and a credit card in the main driver's name."_s;
            info.category = u"C%1"_s.arg(i);
            list.append(QVariant::fromValue(info));
        }
        QObject *host = harness.create(
            importantInfoHost,
            {{u"entries"_s, list}, {u"loaded"_s, loaded}, {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(countVisible(harness.window().contentItem(), u"importantInfoRow"_s), rows);
        QCOMPARE(countVisible(harness.window().contentItem(), u"importantInfoPlaceholder"_s),
                 placeholders);
        if (entries > 0) {
            harness.screenshot(u"options_important_info_"_s + (rightToLeft ? u"rtl"_s : u"ltr"_s));
        }
    }
};

QTEST_MAIN(TestRentalOptionsFlow)
#include "tst_rentaloptionsflow.moc"
