/*
 * Exercises the option views of a rental booking in a real Qt Quick window and checks their
 * geometry, keyboard focus, choices and failure texts. Most tests load one of the QML host
 * documents below into a `test::QuickHarness`; two put together a document of their own. The
 * helpers build the vehicles, plans, pictures and cost answers that go in as initial properties,
 * or come back through a fixture network standing in for the real one. A test then lets the window
 * settle, looks items up by `objectName`, sends taps or keys, and compares scene rectangles and
 * model values. `NetworkManager` and `TarvoFont` are shared by the process, so a test that changes
 * them puts them back on its way out.
 */
#include "Await.h"
#include "ButtonChecks.h"
#include "Direction.h"
#include "FixtureNetwork.h"
#include "HeldKey.h"
#include "QuickHarness.h"
#include "Redaction.h"
#include "TestEnvironment.h"
#include "VisibleItems.h"

#include "features/options/SelectionViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "models/availability/Vehicle.h"
#include "models/booking/CostsRecords.h"
#include "models/booking/CostsResponse.h"
#include "models/booking/CostsSummary.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"
#include "shell/TarvoFont.h"
#include "shell/UserDefaultsService.h"

#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// The inline block as the screen stacks it, inset by 16 on both sides (x 16, width less 32).
// `plans` is a `var`, so a test can pass a list that holds an empty entry. The selection is a
// model of the host's own, as the tests using this document pass none.
const QByteArray blockDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property vehicle vehicle
    property var plans: []
    property SelectionViewModel selection: SelectionViewModel {}
    Column {
        width: host.width - 32
        x: 16
        spacing: 20
        MerchandiseFeaturesView {
            objectName: "features"
            width: parent.width
            vehicle: host.vehicle
        }
        MileagePlansView {
            objectName: "plans"
            width: parent.width
            mileagePlans: host.plans
            selectionViewModel: host.selection
        }
    }
}
)";

// Every feature of the vehicle in the kit's bottom sheet, shown.
const QByteArray featuresSheetDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property vehicle vehicle
    MerchandiseFeaturesSheet {
        objectName: "sheet"
        vehicle: host.vehicle
        isShowing: true
    }
}
)";

// The chosen car, and its vendor over the features, on a page that mirrors with `rightToLeft`.
const QByteArray carDocument = R"(
import QtQuick
import Tarvo
Rectangle {
    id: page
    property vehicle car
    property bool rightToLeft: false
    property alias view: view
    property alias header: header
    color: "white"
    LayoutMirroring.enabled: page.rightToLeft
    LayoutMirroring.childrenInherit: true
    SelectedCarView {
        id: view
        x: 16; y: 16; width: page.width - 32
        vehicle: page.car
    }
    SuppliedByVendorMerchandiseHeaderView {
        id: header
        x: 16; y: view.y + view.height + 24; width: page.width - 32
        vehicle: page.car
    }
}
)";

// The plans of the selection on a page that mirrors with `rightToLeft`.
const QByteArray plansDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property SelectionViewModel selection
    property bool rightToLeft: false
    LayoutMirroring.enabled: host.rightToLeft
    LayoutMirroring.childrenInherit: true
    MileagePlansView {
        objectName: "plans"
        x: 16; y: 16; width: host.width - 32
        mileagePlans: host.selection.mileagePlans
        selectionViewModel: host.selection
    }
}
)";

// The bundles of `costs` on a page that mirrors with `rightToLeft`.
const QByteArray bundlesDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property SelectionViewModel selection
    property CostsViewModel costs
    property bool rightToLeft: false
    LayoutMirroring.enabled: host.rightToLeft
    LayoutMirroring.childrenInherit: true
    ProtectionOptionsView {
        objectName: "bundles"
        x: 16; y: 16; width: host.width - 32
        selection: host.selection
        costs: host.costs
    }
}
)";

// The three lists a key chooses in, one under the other as on the screens, with a button after
// them so that the last stop has a next one.
const QByteArray choiceListsDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property SelectionViewModel selection
    property CostsViewModel costs
    Column {
        x: 16; y: 16; width: host.width - 32
        spacing: 20
        MileagePlansView {
            width: parent.width
            mileagePlans: host.selection.mileagePlans
            selectionViewModel: host.selection
        }
        ProtectionOptionsView {
            width: parent.width
            selection: host.selection
            costs: host.costs
        }
        ExtrasOptionsView {
            width: parent.width
            selection: host.selection
        }
        PrimaryButton { objectName: "after"; width: parent.width; text: "After" }
    }
}
)";

// One extra between two buttons, its quantity stored by the host as a row's creator does. The
// card's quantity and whether plus is on come back in the order `order` names, as the roles of
// one row change in no set order: "quantity" or "limit" first, the other at once, or the other
// only on a later turn of the event loop, as on a busy machine.
const QByteArray stepperDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property int quantity: 0
    property int maximum: 2
    property string order: "quantity"
    property bool later: false
    property int shownQuantity: 0
    property bool shownCanIncrease: true
    function showQuantity() { host.shownQuantity = host.quantity }
    function showLimit() { host.shownCanIncrease = host.quantity < host.maximum }
    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: host.showLimit()
    Column {
        width: host.width - 32
        x: 16
        y: 16
        spacing: 12
        PrimaryButton { objectName: "before"; width: parent.width; text: "Before" }
        ExtraProtectionCellView {
            width: parent.width
            name: "Child seat"
            description: "For children from 9 to 18 kg"
            unitPrice: ({ symbol: "€", amount: 7.5 })
            quantity: host.shownQuantity
            canIncrease: host.shownCanIncrease
            onQuantityRequested: q => {
                host.quantity = q
                const first = host.order === "quantity" ? host.showQuantity : host.showLimit
                const second = host.order === "quantity" ? host.showLimit : host.showQuantity
                first()
                if (host.later)
                    Qt.callLater(second)
                else
                    second()
            }
        }
        PrimaryButton { objectName: "after"; width: parent.width; text: "After" }
    }
}
)";

// Here the view itself is the root, so the properties given to `create` land on it directly.
// Leaving `importantInfo` out therefore keeps whatever the view starts with, which one test relies
// on.
const QByteArray infoDocument = R"(
import QtQuick
import Tarvo
ImportantInfoViewModel {
    objectName: "sheet"
}
)";

// Builds a car with `inclusions` features named "Feature 1", "Feature 2" and so on; 0 gives an
// empty list. The first two get a description and the rest keep `desc` unset, so the number of
// description lines on show is the smaller of 2 and the number of rows.
Vehicle carWith(int inclusions)
{
    Vehicle vehicle;
    vehicle.id = u"V1"_s;
    vehicle.vendorName = u"Sixt"_s;
    QList<FreeInclusion> list;
    for (int i = 0; i < inclusions; ++i) {
        FreeInclusion inclusion;
        inclusion.text.name = u"Feature %1"_s.arg(i + 1);
        // The second has an empty description, which still makes a line of its own.
        if (i == 0)
            inclusion.text.desc = u"No hidden charges at the desk"_s;
        else if (i == 1)
            inclusion.text.desc = QString();
        list.append(inclusion);
    }
    vehicle.freeInclusions = list;
    return vehicle;
}

// Wraps a plan in a `QVariant`, so it can stand in a `QVariantList` beside an empty entry. A
// missing `cost` or `selected` stays missing on the plan, which differs from a price of zero or a
// plan marked as not selected. The name is made from the code: "STD" becomes "STD plan".
QVariant plan(const QString &code, std::optional<Cost> cost, std::optional<bool> selected)
{
    MileagePlan value;
    value.code = code;
    value.text.name = code + u" plan"_s;
    value.cost = cost;
    value.selected = selected;
    return QVariant::fromValue(value);
}

// A PNG picture of `size` pixels in one colour.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the picture is complete there once `save`
    // returns. The format has no transparency, and `save` needs the device to be open for writing
    // already.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The same plan as a plain value, without a cost, for tests that fill a `CostsSummary` instead of
// handing a list to QML.
MileagePlan planValue(const QString &code, bool selected)
{
    return plan(code, std::nullopt, selected).value<MileagePlan>();
}

// The costs answer of the test data with its first bundles renamed, and recoded where `codes`
// says.
QByteArray costsWithBundleNames(const QStringList &names, const QStringList &codes = {})
{
    // Starts from the stored answer, so everything but the names and codes stays as in the test
    // data. An unreadable file gives an empty answer; the tests check `hasCosts()` right after
    // fetching, before they read any bundle.
    QFile file(QStringLiteral(TARVO_TEST_DATA "/booking/costs.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray bundles = answer[u"bundles"_s].toArray();
    // Stops at the shorter of the two lists: with two names, the third bundle and those after it
    // keep their own.
    for (qsizetype i = 0; i < bundles.size() && i < names.size(); ++i) {
        // Qt's JSON objects and arrays are values, so each level taken out here is a copy. The
        // changed text has to go back into the bundle, the bundle into the array and the array
        // into the answer, or the new name would be lost.
        QJsonObject bundle = bundles[i].toObject();
        QJsonObject text = bundle[u"text"_s].toObject();
        text[u"name"_s] = names[i];
        bundle[u"text"_s] = text;
        // `codes` may be shorter than `names` or left out; a bundle beyond its end keeps the code
        // from the file.
        if (i < codes.size())
            bundle[u"code"_s] = codes[i];
        bundles[i] = bundle;
    }
    answer[u"bundles"_s] = bundles;
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Costs fetched, with the session their request needs, from `answer` served as "/costs"; the
// kit's requests go to the fixture network for as long as this lives.
struct FetchedCosts
{
    // The order matters. The ids and the route to the fixture network must be in place, and the
    // answer served, before `fetchCosts` runs. `await` then holds the constructor until the fetch
    // is over, so a test can read `costs` on its next line. Whether the fetch succeeded is left
    // for the test to check.
    explicit FetchedCosts(const QByteArray &answer)
    {
        UserDefaultsService::shared().setPtid(u"host-test"_s);
        UserDefaultsService::shared().setTarvoSessionId(u"session-test"_s);
        NetworkManager::shared().setAccessManager(&network);
        network.serve(endpointUrl(costsURL()), {200, answer, {}});
        test::await(costs.fetchCosts(u"avail-ref"_s, u"offer-ref"_s));
    }
    // Runs before the members are destroyed, so the shared manager has let go of `network` by the
    // time it is gone.
    ~FetchedCosts() { NetworkManager::shared().setAccessManager(nullptr); }
    // A copy would reset the shared manager when it died, while the first object was still relying
    // on its route.
    FetchedCosts(const FetchedCosts &) = delete;
    FetchedCosts &operator=(const FetchedCosts &) = delete;

    // Declared first, so the isolated settings exist before the constructor's body writes the two
    // ids, and are the last member to go.
    test::IsolatedSettings settings;
    test::FixtureNetwork network;
    CostsViewModel costs;
};

// An amount in euros with its symbol. The number of decimals is left to the view: 12.5 is expected
// on screen as "€12.50".
Cost euros(double amount)
{
    Cost cost;
    cost.amount = amount;
    cost.currency = u"EUR"_s;
    cost.symbol = u"€"_s;
    return cost;
}

} // namespace

// Qt Test calls each private slot as a test, and one with a partner ending in `_data` once for
// each row that the partner adds. The rows of a test run in the same process, so every function
// makes its own harness and models and leaves nothing on the shared objects for the next row.
class TestRentalViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At most four rows show, but the button comes with the fourth feature, not the fifth: 3
    // features give 3 rows and no button, 4 give 4 rows and the button, 6 give 4 rows and the
    // button.
    void featuresShowTheFirstFourAndOfferTheRest_data()
    {
        QTest::addColumn<int>("inclusions");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("showMore");
        QTest::newRow("none") << 0 << 0 << false;
        QTest::newRow("three") << 3 << 3 << false;
        QTest::newRow("exactly four") << 4 << 4 << true;
        QTest::newRow("six") << 6 << 4 << true;
    }
    void featuresShowTheFirstFourAndOfferTheRest()
    {
        QFETCH(int, inclusions);
        QFETCH(int, rows);
        QFETCH(bool, showMore);
        test::IsolatedSettings settings;
        // Made after the isolated settings and so destroyed before them: the views are gone by the
        // time the settings are put back.
        test::QuickHarness harness;
        QObject *host = harness.create(blockDocument,
                                       {{u"vehicle"_s, QVariant::fromValue(carWith(inclusions))}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickItem *block = harness.waitFor(u"features"_s);
        QVERIFY(block);
        QCOMPARE(test::countVisible(block, u"featureRow"_s), rows);
        // `findItem` gives a null pointer for an item that is not there, so the conversion to
        // `bool` compares "found" with what the row expects.
        QCOMPARE(bool(test::QuickHarness::findItem(block, u"showMoreButton"_s)), showMore);
        // The important information is always offered; the inline block has no close button.
        QVERIFY(test::QuickHarness::findItem(block, u"importantInfoLink"_s));
        QVERIFY(!test::QuickHarness::findItem(block, u"featuresCloseButton"_s));
        QCOMPARE(test::visibleTexts(block, u"vendorTitle"_s),
                 QList<QString>{u"Supplied by Sixtfor you"_s});
        // A missing description makes no line; an empty one does.
        const int described = qMin(rows, 2);
        // With 6 features, 4 rows show and 2 of them have a description; with 0 there is neither a
        // row nor a line.
        QCOMPARE(test::countVisible(block, u"featureDescription"_s), described);
        // The description stands the default spacing under the name.
        if (rows > 0) {
            // Looking inside the row, not the block, keeps the name and the description from the
            // same feature. The first match is enough, as the first feature has a description
            // whenever there is a row.
            QQuickItem *row = test::QuickHarness::findItem(block, u"featureRow"_s);
            QQuickItem *name = test::QuickHarness::findItem(row, u"featureName"_s);
            QQuickItem *description = test::QuickHarness::findItem(row, u"featureDescription"_s);
            QVERIFY(name && description);
            QCOMPARE(test::sceneRectOf(description).top() - test::sceneRectOf(name).bottom(), 8.0);
        }
        // The links are as large as their symbol and text, and the keyboard's ring shows whole
        // around them.
        for (const QString &name : {u"importantInfoLink"_s, u"showMoreButton"_s}) {
            // Below four features there is no `showMoreButton`, and the loop passes over it;
            // whether it should be there was settled above.
            QQuickItem *link = test::QuickHarness::findItem(block, name);
            if (!link)
                continue;
            auto *content = link->property("contentItem").value<QQuickItem *>();
            QVERIFY(content);
            QCOMPARE(test::sceneRectOf(link), test::sceneRectOf(content));
            // The reason counts: Qt Quick Controls set `visualFocus` for focus that came by
            // keyboard, not for focus given without such a reason, and the ring would not be
            // drawn.
            link->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(link->property("visualFocus").toBool());
            QVERIFY(harness.showAndSettle());
            // The helper answers with a description of what cuts the ring, empty when it is whole,
            // so the text can go straight into the failure message.
            const QString cut = test::focusRingCut(link);
            QVERIFY2(cut.isEmpty(), qPrintable(name + u": "_s + cut));
        }
        // The loop ends on `showMoreButton`, so the picture shows the ring around that link.
        if (inclusions == 4)
            harness.screenshot(u"options_features_link_focused"_s);
    }

    // By keyboard, a stepper button that turns off under the focus hands it to the other one,
    // ring and all: Tab then goes on from the card, not from the top of the screen. Whichever of
    // the quantity and the maximum comes back first, and however late the other, round after
    // round.
    void stepperKeepsTheFocusAtItsEnds_data()
    {
        // The hard rows are those with a maximum of 1, where one press turns one button off and
        // the other on. With the limit first, plus goes off while the card is still shown 0, so
        // for a moment minus is off too and nothing can take the focus. With the quantity first,
        // the same gap comes on the way down from 1 to 0. `later` stretches the gap over a turn of
        // the event loop.
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("later");
        QTest::newRow("quantity first") << false << 2 << u"quantity"_s << false;
        QTest::newRow("right to left") << true << 2 << u"quantity"_s << false;
        QTest::newRow("maximum 1, quantity first") << false << 1 << u"quantity"_s << false;
        QTest::newRow("maximum 1, limit first") << false << 1 << u"limit"_s << false;
        QTest::newRow("maximum 1, limit first, quantity later") << false << 1 << u"limit"_s << true;
        QTest::newRow("maximum 1, quantity first, limit later")
            << false << 1 << u"quantity"_s << true;
        QTest::newRow("maximum 2, limit first, quantity later") << true << 2 << u"limit"_s << true;
    }
    void stepperKeepsTheFocusAtItsEnds()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(int, maximum);
        QFETCH(QString, order);
        QFETCH(bool, later);
        // This document has no `rightToLeft` property to set; it mirrors with
        // `TarvoTheme.rightToLeft`. The direction is therefore changed for the application, before
        // the host is created.
        test::ApplicationDirection direction(rightToLeft);
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QObject *host = harness.create(stepperDocument);
        QVERIFY(host);
        // The host has already worked out its limit with the default maximum of 2. That needs no
        // second go, since at quantity 0 plus is on for a maximum of 1 as well; the next press
        // works it out with the new number.
        host->setProperty("maximum", maximum);
        host->setProperty("order", order);
        host->setProperty("later", later);
        QVERIFY(harness.showAndSettle());
        QQuickWindow &window = harness.window();
        // A function and not a stored pointer, since the focus moves between the checks.
        const auto focused = [&window] { return window.activeFocusItem(); };
        QQuickItem *root = window.contentItem();
        QQuickItem *before = test::QuickHarness::findItem(root, u"before"_s);
        QQuickItem *after = test::QuickHarness::findItem(root, u"after"_s);
        QQuickItem *minus = test::QuickHarness::findItem(root, u"extraDecrease"_s);
        QQuickItem *plus = test::QuickHarness::findItem(root, u"extraIncrease"_s);
        QVERIFY(before && after && minus && plus);
        // The stored quantity, which the press changes at once. `shownQuantity` is what the card
        // has been told, and may lag behind it.
        const auto quantity = [host] { return host->property("quantity").toInt(); };

        // Minus is off at 0: Tab goes from the button before straight to plus.
        before->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        // Minus comes before plus in the Tab order, so landing on plus shows that a button that is
        // off is skipped.
        QCOMPARE(focused(), plus);
        // Every round starts and ends at quantity 0 with the focus on plus, so the rounds can
        // follow each other without setting anything up again.
        for (int round = 0; round < 20; ++round) {
            // Up to the maximum, by Space and Return in turn: the focus ends on minus.
            for (int step = 1; step <= maximum; ++step) {
                QCOMPARE(focused(), plus);
                // Odd steps press Space and even ones Return. With a maximum of 2 that is Space to
                // 1 and Return to 2; with a maximum of 1, Space alone.
                QTest::keyClick(&window, step % 2 ? Qt::Key_Space : Qt::Key_Return);
                QCOMPARE(quantity(), step);
                // The next press has to wait for this. The card knows the quantity only through
                // `shownQuantity`, so a press before it catches up would start from the old
                // number.
                QTRY_COMPARE(host->property("shownQuantity").toInt(), step);
            }
            // Waits instead of comparing once, since in the `later` rows the limit or the quantity
            // arrives on another turn of the event loop, and the focus can move only after that.
            QTRY_VERIFY(!plus->isEnabled());
            QTRY_COMPARE(focused(), minus);
            QVERIFY(minus->property("visualFocus").toBool());
            // Once per row is enough for the picture and for the trip to the button after the card
            // and back. Both end with the focus on minus again, where the way down starts.
            if (round == 0) {
                QVERIFY(harness.waitUntilStill());
                harness.screenshot(u"options_stepper_at_maximum"_s
                                   + (rightToLeft ? u"_rtl"_s : u"_ltr"_s));
                QTest::keyClick(&window, Qt::Key_Tab);
                QCOMPARE(focused(), after);
                // Going back from `after` passes over plus, which is off at the maximum, and lands
                // on minus.
                QTest::keyClick(&window, Qt::Key_Backtab);
                QCOMPARE(focused(), minus);
            }

            // Down to 0 the same way: the focus ends on plus.
            for (int step = maximum - 1; step >= 0; --step) {
                // `step` is the quantity the press should leave: from 2 the loop expects 1, then
                // 0; from 1, just 0.
                QCOMPARE(focused(), minus);
                QTest::keyClick(&window, Qt::Key_Space);
                QCOMPARE(quantity(), step);
                QTRY_COMPARE(host->property("shownQuantity").toInt(), step);
            }
            QTRY_VERIFY(!minus->isEnabled());
            QTRY_COMPARE(focused(), plus);
            QVERIFY(plus->property("visualFocus").toBool());
            // The next round presses plus first, so it has to be on again before this one ends.
            QTRY_VERIFY(plus->isEnabled());
        }
        // At 0 minus is off once more, so going back from plus leaves the card for the button
        // before it.
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(focused(), before);
    }

    // A key held on a stepper button steps once as it goes down and once with each repeat, up
    // to the stepper's limit; there the focus goes to the other button, which the key held
    // from before does not step.
    void aHeldKeyStepsToTheLimit_data()
    {
        // Adds the rows for these three keys and fills the columns `key` and `form` that the test
        // fetches. `form` is passed on to `holdKey`, which sends the repeats in that form.
        test::addHeldKeyRows({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space});
    }
    void aHeldKeyStepsToTheLimit()
    {
        QFETCH(Qt::Key, key);
        QFETCH(test::KeyRepeats, form);
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QObject *host = harness.create(stepperDocument);
        QVERIFY(host);
        // High enough for the first hold to end below the limit and for the second to run into it.
        host->setProperty("maximum", 9);
        QVERIFY(harness.showAndSettle());
        QQuickWindow &window = harness.window();
        QQuickItem *root = window.contentItem();
        QQuickItem *minus = test::QuickHarness::findItem(root, u"extraDecrease"_s);
        QQuickItem *plus = test::QuickHarness::findItem(root, u"extraIncrease"_s);
        QVERIFY(minus && plus);
        plus->forceActiveFocus(Qt::TabFocusReason);

        // One press and 5 repeats make 6 steps, from 0 to 6. That is still below 9, so the focus
        // stays on plus.
        test::holdKey(&window, key, form, 5);
        QCOMPARE(host->property("quantity").toInt(), 6);
        QCOMPARE(window.activeFocusItem(), plus);
        QTest::qWait(100);
        // Another 6 events would make 12, but the third of them reaches 9. Plus then goes off and
        // minus takes the focus, while the 3 events left over must not step it down: the quantity
        // stays 9.
        test::holdKey(&window, key, form, 5);
        QCOMPARE(host->property("quantity").toInt(), 9);
        QTRY_COMPARE(window.activeFocusItem(), minus);
        // Minus has the focus now but must not look pressed by a key that went down on the other
        // button.
        QVERIFY(!minus->property("down").toBool());
        QTest::qWait(100);
        // A new press does count on minus: the press and 2 repeats are 3 steps down, from 9 to 6.
        test::holdKey(&window, key, form, 2);
        QCOMPARE(host->property("quantity").toInt(), 6);
    }

    // Without a choice there are no cards, so a single plan gives no price although it has a cost.
    // From two entries on, a price keeps two decimals: 12.5 gives "€12.50" and 40 gives "€40.00".
    // The empty entry adds no card, and a plan without a cost reads "0.00", without a symbol.
    void mileagePlansAreAChoiceFromTwoOn_data()
    {
        QTest::addColumn<QVariantList>("plans");
        QTest::addColumn<QStringList>("prices");
        QTest::newRow("none") << QVariantList{} << QStringList{};
        QTest::newRow("one") << QVariantList{plan(u"STD"_s, euros(12.5), true)} << QStringList{};
        QTest::newRow("two, two decimals kept")
            << QVariantList{plan(u"STD"_s, euros(12.5), {}), plan(u"UNL"_s, euros(40), {})}
            << QStringList{u"€12.50"_s, u"€40.00"_s};
        QTest::newRow("an empty entry and one without a cost")
            << QVariantList{plan(u"STD"_s, euros(12.5), true), QVariant(),
                            plan(u"FREE"_s, std::nullopt, false)}
            << QStringList{u"€12.50"_s, u"0.00"_s};
    }
    void mileagePlansAreAChoiceFromTwoOn()
    {
        QFETCH(QVariantList, plans);
        QFETCH(QStringList, prices);
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QObject *host = harness.create(
            blockDocument, {{u"vehicle"_s, QVariant::fromValue(carWith(1))}, {u"plans"_s, plans}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickItem *list = harness.waitFor(u"plans"_s);
        QVERIFY(list);
        QCOMPARE(test::visibleTexts(list, u"planPrice"_s), prices);
        // The price stands the default spacing under the name.
        for (int i = 0; i < plans.size(); ++i) {
            // Not every index has a card: a lone plan has none, and the empty entry leaves the
            // list one card short. Those indexes are passed over; the prices compared above
            // already fix how many cards there are.
            QQuickItem *card = test::QuickHarness::findItem(list, u"mileagePlan_%1"_s.arg(i));
            if (!card)
                continue;
            const QRectF name =
                test::sceneRectOf(test::QuickHarness::findItem(card, u"planName"_s));
            const QRectF price =
                test::sceneRectOf(test::QuickHarness::findItem(card, u"planPrice"_s));
            QCOMPARE(price.top() - name.bottom(), 8.0);
        }
        // No plan's radio is on unless the plan says it is selected.
        int on = 0;
        // `&&` binds more tightly than `?:`, so the whole condition decides between 1 and 0. An
        // empty entry is never asked for its value.
        for (const QVariant &entry : plans)
            on += entry.isValid() && entry.value<MileagePlan>().isSelected() ? 1 : 0;
        int shownOn = 0;
        for (int i = 0; i < plans.size(); ++i) {
            QQuickItem *card = test::QuickHarness::findItem(list, u"mileagePlan_%1"_s.arg(i));
            shownOn += card && card->property("chosen").toBool() ? 1 : 0;
        }
        // Where no cards are shown, a selected plan has no radio to turn on: the row with one plan
        // counts 1 in `on` but expects 0 on screen. In the row with an empty entry, "STD" alone is
        // on.
        QCOMPARE(shownOn, prices.isEmpty() ? 0 : on);
    }

    // Only a card's content chooses its plan: a tap in the margin between the content and the
    // border does nothing, on either side, in either direction. The radio and the keyboard
    // still choose.
    void mileageCardMarginTakesNoTap_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left-to-right") << false;
        QTest::newRow("right-to-left") << true;
    }
    void mileageCardMarginTakesNoTap()
    {
        QFETCH(bool, rightToLeft);
        test::IsolatedSettings settings;
        // Declared before the harness, so it outlives the QML that holds a pointer to it.
        SelectionViewModel selection;
        CostsSummary summary;
        // "STD" starts as chosen and the taps go to the card of "UNL", so a tap that wrongly
        // counted would show in `chosen()`.
        summary.mileagePlans = {planValue(u"STD"_s, true), planValue(u"UNL"_s, false)};
        selection.update(summary);
        // An empty text when nothing is chosen, so a choice that got lost fails the comparison
        // instead of reading an optional without a value.
        const auto chosen = [&selection] {
            const std::optional<MileagePlan> plan = selection.selectedMileagePlan();
            return plan ? plan->code : QString();
        };
        test::QuickHarness harness;
        QObject *host =
            harness.create(plansDocument, {{u"selection"_s, QVariant::fromValue(&selection)},
                                           {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        // A choice publishes new plans, which the cards read again.
        const auto cardOf = [&harness](int index) {
            return test::QuickHarness::findItem(harness.window().contentItem(),
                                                u"mileagePlan_%1"_s.arg(index));
        };
        QVERIFY(harness.waitFor(u"mileagePlan_1"_s));
        // Where the card was before any tap. The points below come from this rectangle, and taps
        // that do nothing leave it in place.
        const QRectF box = test::sceneRectOf(cardOf(1));
        const qreal margin = cardOf(1)->property("leftPadding").toReal();
        QCOMPARE(margin, 16.0);
        // Halfway into the margin on the left, right, top and bottom, which is 8 in from the
        // border. Rounding to whole pixels for the click moves a point by half a pixel at most, so
        // it stays well inside the 16.
        const QList<QPointF> inMargin{{box.left() + margin / 2, box.center().y()},
                                      {box.right() - margin / 2, box.center().y()},
                                      {box.center().x(), box.top() + margin / 2},
                                      {box.center().x(), box.bottom() - margin / 2}};
        for (const QPointF &at : inMargin) {
            QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, at.toPoint());
            // Gives a wrong reaction time to appear. Comparing right after the click could pass
            // before the choice had changed.
            QVERIFY(harness.waitUntilStill());
            QCOMPARE(chosen(), u"STD"_s);
        }
        harness.screenshot(u"options_mileage_margins"_s + (rightToLeft ? u"_rtl"_s : u"_ltr"_s));

        // Just inside the margin, the content takes the tap: the card's plan.
        const QPointF inside = rightToLeft ? QPointF(box.right() - margin - 2, box.center().y())
                                           : QPointF(box.left() + margin + 2, box.center().y());
        // The point is 18 in from the edge where reading starts, the margin of 16 and 2 more, so
        // it is the first bit of content and not the middle of the card.
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, inside.toPoint());
        QTRY_COMPARE(chosen(), u"UNL"_s);
        QTRY_VERIFY(cardOf(1) && cardOf(1)->property("chosen").toBool());
        // The other card's radio takes it back.
        QVERIFY(harness.waitUntilStill());
        // The radio is aimed at by its centre, looked up inside card 0, since each card has a
        // radio of the same name.
        QTest::mouseClick(
            &harness.window(), Qt::LeftButton, {},
            test::QuickHarness::centreOf(test::QuickHarness::findItem(cardOf(0), u"planRadio"_s)));
        QTRY_COMPARE(chosen(), u"STD"_s);
        // And Return on the focused card.
        QVERIFY(harness.waitUntilStill());
        cardOf(1)->forceActiveFocus(Qt::TabFocusReason);
        // "STD" was chosen just before, so a Return that did nothing would leave it and fail the
        // next check.
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QTRY_COMPARE(chosen(), u"UNL"_s);
    }

    // A choice by key keeps the focus where it was, with its ring, however the list publishes
    // the choice; Tab then goes on to the next item. Each item is one stop for Tab.
    void aChoiceByKeyKeepsTheFocus_data()
    {
        // Names the list under test; it picks the check that follows the key press and goes into
        // the picture's name.
        QTest::addColumn<QString>("list");
        // The controls Tab stops at, in order, each as "holder/control" or "control".
        QTest::addColumn<QStringList>("stops");
        // The stop Space is pressed on.
        QTest::addColumn<int>("chosen");
        // The last stop lies outside the list: after the plans comes the first bundle card. The
        // row needs a stop after the chosen one, since the test ends by tabbing from there to
        // `stops[chosen + 1]`.
        QTest::newRow("mileage plans") << u"plans"_s
                                       << QStringList{u"mileagePlan_0"_s, u"mileagePlan_1"_s,
                                                      u"mileagePlan_2"_s, u"bundleCard_0"_s}
                                       << 1;
        QTest::newRow("protection")
            << u"protection"_s
            << QStringList{u"bundleCard_0"_s, u"bundleCard_1"_s, u"showMoreExtrasButton"_s} << 1;
        // Every extra has a button of the same name, so the path names the row first. With a
        // quantity of 0 minus is off, which leaves plus as the one stop in a row.
        QTest::newRow("extras") << u"extras"_s
                                << QStringList{u"showMoreExtrasButton"_s,
                                               u"extraRow_0/extraIncrease"_s,
                                               u"extraRow_1/extraIncrease"_s, u"after"_s}
                                << 2;
    }
    void aChoiceByKeyKeepsTheFocus()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, stops);
        QFETCH(int, chosen);
        // Keeps the network route and the costs alive for the whole test. The harness comes later,
        // so it is destroyed first and its QML never outlives the models.
        FetchedCosts fetched(costsWithBundleNames({u"Basic cover"_s, u"Full cover"_s}));
        CostsViewModel &costs = fetched.costs;
        QVERIFY(costs.hasCosts());
        // A copy of the fetched summary with its plans replaced, so that their number and codes
        // are known here while bundles and extras come from the test data.
        CostsSummary summary = *costs.costs();
        summary.mileagePlans = {planValue(u"STD"_s, true), planValue(u"UNL"_s, false),
                                planValue(u"XL"_s, false)};
        SelectionViewModel selection;
        selection.update(summary);
        // The extras row steps the second extra from 0 to 1. With a maximum of 1, plus would go
        // off and hand its focus to minus, which is another test's matter; from 2 on it stays on
        // and keeps the focus.
        QVERIFY(summary.extras.size() >= 2 && summary.extras.at(1).maxQuantityValue() >= 2);

        test::QuickHarness harness;
        QObject *host =
            harness.create(choiceListsDocument, {{u"selection"_s, QVariant::fromValue(&selection)},
                                                 {u"costs"_s, QVariant::fromValue(&costs)}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickWindow &window = harness.window();
        // Follows the path one name at a time, each looked up inside the last:
        // "extraRow_1/extraIncrease" finds the row and then its button. A missing part gives null.
        // It searches anew at each call, as a list may replace its items when it publishes a
        // choice.
        const auto stop = [&](const QString &path) -> QQuickItem * {
            QQuickItem *at = window.contentItem();
            for (const QString &name : path.split(u'/'))
                at = at ? test::QuickHarness::findItem(at, name) : nullptr;
            return at;
        };
        // Just for the failure messages, which say where the focus went instead of where it was
        // wanted.
        const auto focusedName = [&] {
            QQuickItem *focused = window.activeFocusItem();
            return focused ? focused->objectName() : u"(none)"_s;
        };
        // Waits for the part before the slash, so a row is there before the button inside it is
        // asked for.
        for (const QString &path : stops)
            QVERIFY2(harness.waitFor(path.section(u'/', 0, 0)), qPrintable(path));

        // One stop per item.
        QQuickItem *first = stop(stops.first());
        QVERIFY(first);
        first->forceActiveFocus(Qt::TabFocusReason);
        // One Tab per stop: a card with two stops inside, or a skipped one, would put the focus on
        // something other than the next name in the list.
        for (qsizetype i = 1; i < stops.size(); ++i) {
            QTest::keyClick(&window, Qt::Key_Tab);
            QVERIFY2(window.activeFocusItem() == stop(stops.at(i)),
                     qPrintable(stops.at(i) + u" wanted, focus on "_s + focusedName()));
        }
        // Back from the last stop to the one to press. For the plans that is from index 3 to index
        // 1, so two presses.
        for (qsizetype i = stops.size() - 1; i > chosen; --i)
            QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(window.activeFocusItem(), stop(stops.at(chosen)));

        // Space chooses; the focus stays, with its ring.
        QTest::keyClick(&window, Qt::Key_Space);
        if (list == u"plans"_s) {
            // Without a choice this compares the code of a default plan and fails, instead of
            // reading an empty optional while it waits.
            QTRY_COMPARE(selection.selectedMileagePlan().value_or(MileagePlan()).code, u"UNL"_s);
            QTRY_VERIFY(stop(stops.at(chosen))->property("chosen").toBool());
        } else if (list == u"protection"_s) {
            QTRY_COMPARE(selection.bundleCode().value_or(QString()), summary.bundles.at(1).code);
        } else {
            // Index 1 because the stop pressed is the button in `extraRow_1`.
            QTRY_COMPARE(selection.extras().at(1).quantityValue(), 1);
        }
        // The choice has reached the model by now, but the list may still be publishing it; the
        // focus is judged after that has come to rest.
        QVERIFY(harness.waitUntilStill());
        // Looked up again after the choice: had the list rebuilt its items, the focus would have
        // to be on the new one, not on an item on its way out.
        QQuickItem *kept = stop(stops.at(chosen));
        QVERIFY2(window.activeFocusItem() == kept, qPrintable(u"focus on "_s + focusedName()));
        QVERIFY(kept->property("visualFocus").toBool());
        harness.screenshot(u"options_choice_by_key_"_s + list);
        QTest::keyClick(&window, Qt::Key_Tab);
        QVERIFY2(window.activeFocusItem() == stop(stops.at(chosen + 1)),
                 qPrintable(stops.at(chosen + 1) + u" wanted, focus on "_s + focusedName()));
    }

    // A bundle's name wraps over as many lines as it needs, whole, beside the radio; the price
    // follows under the last line and the card grows around both.
    void protectionNamesWrapWhole_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left-to-right") << false;
        QTest::newRow("right-to-left") << true;
    }
    void protectionNamesWrapWhole()
    {
        QFETCH(bool, rightToLeft);
        // Too long for one line beside the radio at the window's width; the test makes sure of
        // that by asking for two lines or more before it measures.
        const QString longName =
            u"Premium protection with zero excess, glass, tyres and roadside assistance"_s;
        FetchedCosts fetched(costsWithBundleNames({longName, u"Full protection"_s}));
        CostsViewModel &costs = fetched.costs;
        QVERIFY(costs.hasCosts());
        // Makes sure the rename came through the fetch, so that a later failure points to the view
        // and not to the data.
        QCOMPARE(costs.costs()->bundles.first().text.name, longName);
        SelectionViewModel selection;
        selection.updateCosts(&costs);

        test::QuickHarness harness;
        QObject *host =
            harness.create(bundlesDocument, {{u"selection"_s, QVariant::fromValue(&selection)},
                                             {u"costs"_s, QVariant::fromValue(&costs)},
                                             {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickItem *card = harness.waitFor(u"bundleCard_0"_s);
        QQuickItem *next = harness.waitFor(u"bundleCard_1"_s);
        QVERIFY(card && next);
        QQuickItem *name = test::QuickHarness::findItem(card, u"bundleName"_s);
        QQuickItem *price = test::QuickHarness::findItem(card, u"bundlePrice"_s);
        QQuickItem *radio = test::QuickHarness::findItem(card, u"bundleRadio"_s);
        QVERIFY(name && price && radio);
        QCOMPARE(name->property("text").toString(), longName);
        // The line count comes out of the layout, so it is waited for; the rectangles are then
        // read once everything is still.
        QTRY_VERIFY(name->property("lineCount").toInt() >= 2);
        QVERIFY(!name->property("truncated").toBool());
        QVERIFY(harness.waitUntilStill());
        const QRectF nameBox = test::sceneRectOf(name);
        const QRectF priceBox = test::sceneRectOf(price);
        const QRectF cardBox = test::sceneRectOf(card);
        // The text's own height has to fit into its item, with half a pixel allowed for rounding.
        // Together with `truncated` this rules out a last line that hangs over the price.
        QVERIFY(nameBox.height() >= name->property("contentHeight").toReal() - 0.5);
        // The price follows the default spacing under the name's last line.
        QCOMPARE(priceBox.top() - nameBox.bottom(), 8.0);
        // At least 16 under the price, so the card has grown by the extra lines; the next card
        // then has to start below it.
        QVERIFY(cardBox.bottom() >= priceBox.bottom() + 16 - 0.5);
        QVERIFY(test::sceneRectOf(next).top() >= cardBox.bottom());
        // The name reads from its own edge and stops short of the radio.
        test::verifyReadingOrder(name, radio, rightToLeft);
        // Right-to-left puts the radio on the left, so the name must start to the right of it;
        // otherwise the name must end before the radio's left edge.
        QVERIFY(rightToLeft ? nameBox.left() >= test::sceneRectOf(radio).right()
                            : nameBox.right() <= test::sceneRectOf(radio).left());
        // The alignment after mirroring, not the one set in the view, as only that one follows the
        // page's direction.
        QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(),
                 int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        // A short name keeps to one line.
        QCOMPARE(test::QuickHarness::findItem(next, u"bundleName"_s)->property("lineCount").toInt(),
                 1);
        harness.screenshot(u"options_protection_long_name"_s
                           + (rightToLeft ? u"_rtl"_s : u"_ltr"_s));
    }

    // The sheets' close symbols and filled stars are sized in points of body text: they grow
    // with the traveller's text size, and their buttons with them.
    void sheetSymbolsFollowTheTextSize_data()
    {
        // Each row is a piece of QML that the test sets into a host item. The names `host.bundle`
        // and `host.car` belong to that host, so a new row can use these two and no others.
        // `points` is the symbol's size at a text scale of 1.
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<qreal>("points");
        const QByteArray selected = "SelectedProtectionView { bundle: host.bundle }";
        const QByteArray rental = "RentalProtectionView { bundle: host.bundle }";
        QTest::newRow("chosen protection, close") << selected << u"xmark"_s << 24.0;
        QTest::newRow("chosen protection, star") << selected << u"star.fill"_s << 24.0;
        QTest::newRow("rental protection, close") << rental << u"xmark"_s << 24.0;
        QTest::newRow("rental protection, star") << rental << u"star.fill"_s << 24.0;
        QTest::newRow("important info, close")
            << QByteArray("ImportantInfoViewModel {}") << u"xmark"_s << 24.0;
        QTest::newRow("recommended cars, close")
            << QByteArray("RecommendedCarsDisclaimerView {}") << u"xmark"_s << 24.0;
        QTest::newRow("map, close")
            << QByteArray("SingleLocationMapView { vehicle: host.car }") << u"xmark"_s << 24.0;
        QTest::newRow("features header, close")
            << QByteArray("SuppliedByVendorMerchandiseHeaderView { vehicle: host.car; "
                          "dismissible: true }")
            << u"xmark"_s << 24.0;
        // No size of its own: the body text's.
        QTest::newRow("important info, entry")
            << QByteArray("ImportantInfoViewModel {}") << u"creditcard"_s << 16.0;
    }
    void sheetSymbolsFollowTheTextSize()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, symbol);
        QFETCH(qreal, points);
        // Set before the document is created and put back by the guard, even when a check leaves
        // the function early. The font object is shared, and another test in this class expects
        // body text of exactly 16 pixels.
        TarvoFont::instance()->setTextScale(2.0);
        const auto unscale = qScopeGuard([] { TarvoFont::instance()->setTextScale(1.0); });
        test::QuickHarness harness;
        // Puts the row's view inside an `Item` that offers a bundle and a car. Both are default
        // values, since the symbols are what is looked for and not the texts.
        const QByteArray document = "import QtQuick\nimport Tarvo\n"
                                    "Item {\n    id: host\n"
                                    "    property extrasBundle bundle\n"
                                    "    property vehicle car\n    "
                                    + view + "\n}\n";
        QQuickItem *host = harness.create<QQuickItem>(
            document, {{u"bundle"_s, QVariant::fromValue(ExtrasBundle())},
                       {u"car"_s, QVariant::fromValue(Vehicle())}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickItem *icon = test::QuickHarness::findSymbol(host, symbol);
        QVERIFY(icon);
        // Twice the size in points, give or take 1: 24 must be drawn between 47 and 49, and 16
        // between 31 and 33.
        QVERIFY2(qAbs(icon->property("size").toReal() - 2.0 * points) <= 1,
                 qPrintable(u"drawn at "_s + QString::number(icon->property("size").toReal())));
        // The parent is the button or row around the symbol. Shrinking the symbol by half a pixel
        // on each side forgives rounding, but a parent that kept its old size would no longer
        // contain it.
        const QRectF box = test::sceneRectOf(icon->parentItem());
        QVERIFY(box.contains(test::sceneRectOf(icon).adjusted(0.5, 0.5, -0.5, -0.5)));
    }

    // A card is on while the chosen bundle's code is its own, the empty code too; with no
    // bundle chosen every card is off.
    void chosenCardFollowsTheBundleCode_data()
    {
        // `chosen` is an index into the bundles, with -1 for choosing none; `on` holds the
        // expected radio of each card in order.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QList<bool>>("on");
        QTest::newRow("none chosen") << -1 << QList<bool>{false, false};
        QTest::newRow("empty code chosen") << 0 << QList<bool>{true, false};
        QTest::newRow("other chosen") << 1 << QList<bool>{false, true};
    }
    void chosenCardFollowsTheBundleCode()
    {
        QFETCH(int, chosen);
        QFETCH(QList<bool>, on);
        FetchedCosts fetched(costsWithBundleNames({u"Basic"_s, u"Full"_s}, {u""_s, u"FULL"_s}));
        CostsViewModel &costs = fetched.costs;
        QVERIFY(costs.hasCosts());
        QCOMPARE(costs.costs()->bundles.first().code, QString());
        SelectionViewModel selection;
        if (chosen >= 0)
            selection.selectBundle(costs.costs()->bundles.at(chosen));
        // No choice and a choice are told apart by whether the optional holds a value, not by the
        // text of the code. The view has to keep to the same distinction.
        QCOMPARE(selection.bundleCode().has_value(), chosen >= 0);

        test::QuickHarness harness;
        QVERIFY(harness.create(bundlesDocument, {{u"selection"_s, QVariant::fromValue(&selection)},
                                                 {u"costs"_s, QVariant::fromValue(&costs)}}));
        QVERIFY(harness.showAndSettle());
        for (int card = 0; card < on.size(); ++card) {
            QQuickItem *item = harness.waitFor(u"bundleCard_"_s + QString::number(card));
            QVERIFY(item);
            QQuickItem *radio = test::QuickHarness::findItem(item, u"bundleRadio"_s);
            QVERIFY(radio);
            QCOMPARE(radio->property("isSelected").toBool(), on.at(card));
        }
    }

    // Each picture is as wide as its slot says and as high as its own shape makes it at that
    // width: nothing cropped, no band above or below it, however tall or wide the picture.
    void selectedCarPicturesKeepTheirShape_data()
    {
        // The expected heights follow from the slot's width times the picture's height over its
        // width. The car's slot is 200 wide: 800 by 600 gives 150, 640 by 360 gives 112.5 and 300
        // by 400 gives 800 / 3. The card's logo is 60 wide: 200 by 64 gives 19.2 and 30 by 60
        // gives 120.
        QTest::addColumn<QSize>("carPixels");
        QTest::addColumn<QSize>("logoPixels");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<qreal>("carHeight");
        QTest::addColumn<qreal>("logoHeight");
        QTest::newRow("4:3 car, square logo")
            << QSize(800, 600) << QSize(120, 120) << false << 150.0 << 60.0;
        QTest::newRow("4:3 car, square logo, right-to-left")
            << QSize(800, 600) << QSize(120, 120) << true << 150.0 << 60.0;
        QTest::newRow("wide car, wide logo")
            << QSize(640, 360) << QSize(200, 64) << false << 112.5 << 19.2;
        QTest::newRow("tall car, tall logo")
            << QSize(300, 400) << QSize(30, 60) << false << 800.0 / 3 << 120.0;
    }

    void selectedCarPicturesKeepTheirShape()
    {
        QFETCH(QSize, carPixels);
        QFETCH(QSize, logoPixels);
        QFETCH(bool, rightToLeft);
        QFETCH(qreal, carHeight);
        QFETCH(qreal, logoHeight);
        test::FixtureNetwork network;
        NetworkManager::shared().setAccessManager(&network);
        // Declared after `network`, so it runs first on the way out and the shared manager never
        // points at a destroyed network. The harness, declared later still, is gone before either.
        const auto unroute =
            qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });
        const QUrl carUrl(u"https://pictures.example.com/car.png"_s);
        const QUrl logoUrl(u"https://pictures.example.com/logo.png"_s);
        network.serve(carUrl, {200, pngOf(carPixels, QColor(0x1e, 0x88, 0xe5)), {}});
        network.serve(logoUrl, {200, pngOf(logoPixels, QColor(0xf5, 0x7c, 0x00)), {}});

        Vehicle car;
        car.name = u"Peugeot 208"_s;
        car.orSimilar = true;
        car.vehicleSize = u"Economy"_s;
        car.vendorName = u"Sixt"_s;
        car.pictureURL = carUrl.toString();
        car.vendorImage = logoUrl.toString();
        test::QuickHarness harness;
        QObject *root = harness.create(
            carDocument, {{u"car"_s, QVariant::fromValue(car)}, {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *view = root->property("view").value<QQuickItem *>();
        auto *picture = view->findChild<QQuickItem *>(u"selectedCarPicture"_s);
        auto *logo = view->findChild<QQuickItem *>(u"selectedCarVendorLogo"_s);
        auto *headerLogo = root->property("header").value<QQuickItem *>()->findChild<QQuickItem *>(
            u"vendorLogo"_s);
        // The heights depend on the pictures' own shapes, which are known once they have loaded.
        // Each slot gets up to ten seconds before anything is measured.
        for (QQuickItem *slot : {picture, logo, headerLogo})
            QTRY_COMPARE_WITH_TIMEOUT(
                slot->findChild<QQuickItem *>(u"image"_s)->property("status").toInt(), 1, 10000);
        // The heights have just changed what lies below them, so the layout is settled a second
        // time before the rectangles are read.
        QVERIFY(harness.showAndSettle());

        // Over the features the logo is 100 wide, and as high as its shape needs there.
        const qreal headerLogoHeight = 100.0 * logoPixels.height() / logoPixels.width();
        // The header's logo height is worked out from the pixels, not taken from the row: 200 by
        // 64 gives 32 at a width of 100, and 30 by 60 gives 200.
        for (const auto &[slot, width, height] :
             {std::tuple{picture, 200.0, carHeight}, std::tuple{logo, 60.0, logoHeight},
              std::tuple{headerLogo, 100.0, headerLogoHeight}}) {
            QCOMPARE(slot->width(), width);
            QVERIFY2(qAbs(slot->height() - height) < 0.5,
                     qPrintable(u"%1: %2 high, not %3"_s.arg(slot->objectName())
                                    .arg(slot->height())
                                    .arg(height)));
            // The picture fills its slot: fitted in, it leaves no band on any side.
            auto *image = slot->findChild<QQuickItem *>(u"image"_s);
            // The painted size is that of the picture itself within its item. If it matches the
            // slot both ways, nothing is left over at the sides, above or below.
            QVERIFY(qAbs(image->property("paintedWidth").toReal() - width) < 0.5);
            QVERIFY(qAbs(image->property("paintedHeight").toReal() - height) < 0.5);
        }
        // The car at the trailing edge, the logo at the leading one.
        const QRectF card = test::sceneRectOf(view);
        // Trailing is the right edge, or the left one when mirrored, so both sides of the
        // comparison switch together.
        QCOMPARE(rightToLeft ? test::sceneRectOf(picture).left()
                             : test::sceneRectOf(picture).right(),
                 rightToLeft ? card.left() : card.right());
        QCOMPARE(rightToLeft ? test::sceneRectOf(logo).right() : test::sceneRectOf(logo).left(),
                 rightToLeft ? card.right() : card.left());
        // The logo's row starts below the car's picture, however high that is.
        QVERIFY(test::sceneRectOf(logo).top() >= test::sceneRectOf(picture).bottom());
        // Turns the row's name into one fit for a file: "4:3 car, square logo" becomes
        // "43_car_square_logo".
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.remove(u',').remove(u':').replace(u' ', u'_');
        harness.screenshot(u"options_selected_car_shape_"_s + name);
    }

    // A picture that cannot be loaded leaves why in its place, whole, in the default font: not
    // cut to the picture's width, not over what stands beside it, and read in full by assistive
    // technology. The chosen car's picture and logo, and the vendor's logo over the features,
    // inline and in the sheet with its close button.
    void pictureFailureReadsWhole_data()
    {
        // The fuel policy stands beside the logo, so its rows check that the message keeps clear
        // of it; without one the logo has no neighbour.
        QTest::addColumn<bool>("fuelPolicy");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("beside the fuel policy") << true << false;
        QTest::newRow("beside the fuel policy, right-to-left") << true << true;
        QTest::newRow("logo alone") << false << false;
    }
    void pictureFailureReadsWhole()
    {
        QFETCH(bool, fuelPolicy);
        QFETCH(bool, rightToLeft);
        test::FixtureNetwork network; // answers 404 to every address
        NetworkManager::shared().setAccessManager(&network);
        const auto unroute =
            qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });

        Vehicle car;
        car.name = u"Peugeot 208"_s;
        car.orSimilar = true;
        car.vehicleSize = u"Economy"_s;
        car.vendorName = u"Sixt"_s;
        car.pictureURL = u"https://pictures.example.com/car-gone.png"_s;
        car.vendorImage = u"https://pictures.example.com/logo-gone.png"_s;
        // `text` is an optional and has to be given a value before its name can be set through
        // `->`.
        if (fuelPolicy) {
            FuelPolicy policy;
            policy.code = u"FF"_s;
            policy.text = TextInfo();
            policy.text->name = u"Full to full"_s;
            car.fuelPolicy = policy;
        }
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        // The header appears twice, without and with its close button. The object names on the
        // three views keep apart items that have the same name inside them.
        const QByteArray document = R"(
import QtQuick
import Tarvo
Rectangle {
    id: page
    property vehicle car
    property bool rightToLeft: false
    color: "white"
    LayoutMirroring.enabled: page.rightToLeft
    LayoutMirroring.childrenInherit: true
    Column {
        x: 16; y: 16; width: page.width - 32
        spacing: 24
        SelectedCarView { objectName: "car"; width: parent.width; vehicle: page.car }
        SuppliedByVendorMerchandiseHeaderView {
            objectName: "inline"; width: parent.width; vehicle: page.car
        }
        SuppliedByVendorMerchandiseHeaderView {
            objectName: "sheet"; width: parent.width; vehicle: page.car; dismissible: true
        }
    }
}
)";
        QObject *root = harness.create(
            document, {{u"car"_s, QVariant::fromValue(car)}, {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *window = harness.window().contentItem();
        // Finds the holder first and then the item inside it, as `vendorLogo` exists in both
        // headers. Gives null when either is missing.
        auto find = [&](const QString &outer, const QString &name) {
            QQuickItem *holder = test::QuickHarness::findItem(window, outer);
            return holder ? test::QuickHarness::findItem(holder, name) : nullptr;
        };
        // A picture's place and the item its message must not run over; `beside` is null where
        // nothing stands next to it.
        struct Slot
        {
            QQuickItem *slot;
            QQuickItem *beside;
        };
        const QList<Slot> slots = {
            {find(u"car"_s, u"selectedCarPicture"_s), find(u"car"_s, u"selectedCarFeatures"_s)},
            {find(u"car"_s, u"selectedCarVendorLogo"_s), find(u"car"_s, u"fuelPolicyName"_s)},
            {find(u"inline"_s, u"vendorLogo"_s), nullptr},
            {find(u"sheet"_s, u"vendorLogo"_s), find(u"sheet"_s, u"featuresCloseButton"_s)},
        };
        // The overlap check further down skips a null neighbour. This makes sure the fuel policy
        // was really found in the rows that have one, so the check cannot pass by missing it.
        QCOMPARE(slots.at(1).beside != nullptr, fuelPolicy);
        const QString expected = u"Failed to load image: The server answered with status 404."_s;
        for (const Slot &each : slots) {
            QVERIFY(each.slot);
            // The message takes the picture's place after the request has failed, so all four
            // slots are awaited before the layout is measured.
            QTRY_VERIFY_WITH_TIMEOUT(each.slot->property("failed").toBool(), 10000);
        }
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"options_picture_failure_"_s
                           + (fuelPolicy ? u"fuel_policy"_s : u"logo_alone"_s)
                           + (rightToLeft ? u"_rtl"_s : QString()));

        // The page between its side margins of 16; top and bottom are left as they are.
        const QRectF page = test::sceneRectOf(window).adjusted(16, 0, -16, 0);
        for (qsizetype i = 0; i < slots.size(); ++i) {
            const Slot &each = slots.at(i);
            const QString where = u"slot %1 (%2)"_s.arg(i).arg(each.slot->objectName());
            auto *note = each.slot->findChild<QQuickItem *>(u"imageFailure"_s);
            QVERIFY2(note && note->isVisible(), qPrintable(where));
            QCOMPARE(note->property("text").toString(), expected);
            QVERIFY2(!note->property("truncated").toBool(), qPrintable(where));
            // `fontInfo` tells which font is really drawn, as opposed to the one asked for. It
            // reaches C++ as a script value, hence the way through `QJSValue`.
            const int pixelSize =
                note->property("fontInfo").value<QJSValue>().property(u"pixelSize"_s).toInt();
            QVERIFY2(pixelSize == 16,
                     qPrintable(u"%1: drawn at %2 px"_s.arg(where).arg(pixelSize)));
            // All of it inside the slot, the slot inside the page and clear of its neighbour.
            const QRectF slot = test::sceneRectOf(each.slot);
            // A rectangle cut down to the slot equals itself only if it lay inside to begin with.
            // It is shrunk by half a pixel on each side first, so that rounding does not count as
            // sticking out.
            QVERIFY2(test::drawnRectOf(note).adjusted(0.5, 0.5, -0.5, -0.5).intersected(slot)
                         == test::drawnRectOf(note).adjusted(0.5, 0.5, -0.5, -0.5),
                     qPrintable(where));
            // Here the page grows by half a pixel instead, for the same reason.
            QVERIFY2(page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(slot), qPrintable(where));
            if (each.beside)
                QVERIFY2(!slot.intersects(test::sceneRectOf(each.beside)), qPrintable(where));
            // Asks the accessibility layer itself, which may give no interface at all for an item;
            // that is checked before the name is read.
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(note);
            QVERIFY(read);
            QCOMPARE(read->text(QAccessible::Name), expected);
        }
    }

    // The features sheet is the kit's bottom sheet, as high as the features: four leave no
    // empty band above them; more than the screen holds take all but the strip at the top and
    // scroll.
    void featuresSheetFitsTheFeatures_data()
    {
        // One number on each side of the limit: four features need less than the screen offers,
        // thirty need more, so each branch of the test is reached by a row.
        QTest::addColumn<int>("inclusions");
        QTest::newRow("four") << 4;
        QTest::newRow("thirty") << 30;
    }
    void featuresSheetFitsTheFeatures()
    {
        QFETCH(int, inclusions);
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QObject *host = harness.create(featuresSheetDocument,
                                       {{u"vehicle"_s, QVariant::fromValue(carWith(inclusions))}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickItem *features = harness.waitFor(u"featuresSheet"_s);
        QVERIFY(features);
        QVERIFY(harness.waitUntilStill());
        // Unlike the inline block, which stops at four, the sheet has a row for every feature.
        QCOMPARE(test::countVisible(features, u"featureRow"_s), inclusions);
        const qreal screen = harness.window().height();
        const QRectF shown = test::sceneRectOf(features);
        // The height the features would take if nothing limited them; it decides which of the two
        // shapes below is expected.
        const qreal needed = features->property("contentHeight").toReal();
        // Framed by the sheet's margins, wider at the bottom.
        QCOMPARE(shown.bottom(), screen - 32);
        // The 48 are the margins, 16 above and 32 below, and the 24 are the strip left free at the
        // top. On a screen 800 high, features of up to 728 fit and the list is exactly as high as
        // they are.
        if (needed + 48 <= screen - 24) {
            QCOMPARE(shown.height(), needed);
            QVERIFY(shown.top() > screen / 2);
        } else {
            // The list starts under the strip and its top margin, at 40, and ends 32 above the
            // screen's bottom. For 800 that is from 40 to 768, which is 728, the same as 800 - 24
            // - 48.
            QCOMPARE(shown.top(), 24.0 + 16);
            QCOMPARE(shown.height(), screen - 24 - 48);
            const QPoint from = test::QuickHarness::centreOf(features);
            // Pulls the list up by 400 in ten moves of 40. The content has to follow by more than
            // 200, which leaves room for the distance a drag needs before it starts to scroll.
            QTest::mousePress(&harness.window(), Qt::LeftButton, {}, from);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(&harness.window(), from - QPoint(0, 40 * i), 10);
            QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, from - QPoint(0, 400), 10);
            QTRY_VERIFY(features->property("contentY").toReal() > 200);
        }
        harness.screenshot(u"options_features_sheet_"_s + QString::number(inclusions));
    }

    // The important information opens in the system's full-height sheet: all but the strip at
    // the top, its content from edge to edge down to the bottom.
    void importantInfoIsAFullHeightSheet()
    {
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QObject *host =
            harness.create(blockDocument, {{u"vehicle"_s, QVariant::fromValue(carWith(2))}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        // Opened the way a traveller would, through the link in the inline block, so the link's
        // action is checked along with the sheet.
        QVERIFY(harness.tap(u"importantInfoLink"_s));
        QQuickItem *sheet = harness.waitFor(u"importantInfoSheet"_s);
        QVERIFY(sheet);
        QVERIFY(harness.waitUntilStill());
        const QRectF shown = test::sceneRectOf(sheet);
        // The same strip and top margin as in the features sheet, 24 and 16, but no margin below
        // or at the sides: the bottom and the width are the window's own.
        QCOMPARE(shown.top(), 24.0 + 16);
        // The factor turns the window's whole number into a floating-point one, so that both sides
        // of the comparison have the same type.
        QCOMPARE(shown.bottom(), harness.window().height() * 1.0);
        QCOMPARE(shown.width(), harness.window().width() * 1.0);
        harness.screenshot(u"options_important_info_sheet"_s);
    }

    void importantInfoWaitsOnlyForAListNotThereYet_data()
    {
        // An invalid `info` stands for a list that has not come, which is not the same as one that
        // came with nothing in it: the first shows 5 placeholders, the second neither placeholders
        // nor rows.
        QTest::addColumn<QVariant>("info");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("placeholders");
        ImportantInfo deposit{u"Deposit"_s, u"Held at pick-up."_s, u"PAYMENT"_s};
        ImportantInfo fuel{u"Fuel"_s, u"Full to full."_s, u"FUEL"_s};
        QTest::newRow("not there yet") << QVariant() << 0 << 5;
        QTest::newRow("came empty") << QVariant(QVariantList{}) << 0 << 0;
        QTest::newRow("two entries")
            << QVariant(QVariantList{QVariant::fromValue(deposit), QVariant::fromValue(fuel)}) << 2
            << 0;
    }
    void importantInfoWaitsOnlyForAListNotThereYet()
    {
        QFETCH(QVariant, info);
        QFETCH(int, rows);
        QFETCH(int, placeholders);
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QVariantMap properties;
        // An invalid value is left out instead of being passed on, so the view's property keeps
        // its initial state. Passing it would set the property, and the case of a list not there
        // yet would no longer be the one under test.
        if (info.isValid())
            properties.insert(u"importantInfo"_s, info);
        QObject *sheet = harness.create(infoDocument, properties);
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QQuickItem *root = harness.window().contentItem();
        QCOMPARE(test::countVisible(root, u"importantInfoRow"_s), rows);
        QCOMPARE(test::countVisible(root, u"importantInfoPlaceholder"_s), placeholders);
        // The sheet can be closed in each of the three states, also while the list is still
        // awaited.
        QVERIFY(harness.waitFor(u"importantInfoCloseButton"_s));
    }
};

// Supplies `main` and runs the class's tests. The include after it is needed because the class
// with `Q_OBJECT` is declared in this source and not in a header: without it the meta-object code
// would not be compiled in and the program would not link.
QTEST_MAIN(TestRentalViews)
#include "tst_rentalviews.moc"
