#include "Direction.h"
#include "QuickHarness.h"
#include "TestEnvironment.h"
#include "VisibleItems.h"

#include "features/options/SelectionViewModel.h"
#include "models/availability/Vehicle.h"
#include "models/booking/CostsRecords.h"
#include "models/booking/CostsResponse.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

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

// One extra between two buttons, its quantity stored by the host as a row's creator does.
const QByteArray stepperDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property int quantity: 0
    property int maximum: 2
    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true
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
            quantity: host.quantity
            canIncrease: host.quantity < host.maximum
            onQuantityRequested: q => host.quantity = q
        }
        PrimaryButton { objectName: "after"; width: parent.width; text: "After" }
    }
}
)";

const QByteArray infoDocument = R"(
import QtQuick
import Tarvo
ImportantInfoViewModel {
    objectName: "sheet"
}
)";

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

QVariant plan(const QString &code, std::optional<Cost> cost, std::optional<bool> selected)
{
    MileagePlan value;
    value.code = code;
    value.text.name = code + u" plan"_s;
    value.cost = cost;
    value.selected = selected;
    return QVariant::fromValue(value);
}

Cost euros(double amount)
{
    Cost cost;
    cost.amount = amount;
    cost.currency = u"EUR"_s;
    cost.symbol = u"€"_s;
    return cost;
}

} // namespace

class TestRentalViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        test::QuickHarness harness;
        QObject *host = harness.create(blockDocument,
                                       {{u"vehicle"_s, QVariant::fromValue(carWith(inclusions))}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickItem *block = harness.waitFor(u"features"_s);
        QVERIFY(block);
        QCOMPARE(test::countVisible(block, u"featureRow"_s), rows);
        QCOMPARE(bool(test::QuickHarness::findItem(block, u"showMoreButton"_s)), showMore);
        // The important information is always offered; the inline block has no close button.
        QVERIFY(test::QuickHarness::findItem(block, u"importantInfoLink"_s));
        QVERIFY(!test::QuickHarness::findItem(block, u"featuresCloseButton"_s));
        QCOMPARE(test::visibleTexts(block, u"vendorTitle"_s),
                 QList<QString>{u"Supplied by Sixtfor you"_s});
        // A missing description makes no line; an empty one does.
        const int described = qMin(rows, 2);
        QCOMPARE(test::countVisible(block, u"featureDescription"_s), described);
    }

    // By keyboard, a stepper button that turns off under the focus hands it to the other one,
    // ring and all: Tab then goes on from the card, not from the top of the screen.
    void stepperKeepsTheFocusAtItsEnds_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void stepperKeepsTheFocusAtItsEnds()
    {
        QFETCH(bool, rightToLeft);
        test::ApplicationDirection direction(rightToLeft);
        test::IsolatedSettings settings;
        test::QuickHarness harness;
        QObject *host = harness.create(stepperDocument);
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QQuickWindow &window = harness.window();
        const auto focused = [&window] { return window.activeFocusItem(); };
        QQuickItem *root = window.contentItem();
        QQuickItem *before = test::QuickHarness::findItem(root, u"before"_s);
        QQuickItem *after = test::QuickHarness::findItem(root, u"after"_s);
        QQuickItem *minus = test::QuickHarness::findItem(root, u"extraDecrease"_s);
        QQuickItem *plus = test::QuickHarness::findItem(root, u"extraIncrease"_s);
        QVERIFY(before && after && minus && plus);

        // Minus is off at 0: Tab goes from the button before straight to plus.
        before->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(focused(), plus);
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(host->property("quantity").toInt(), 1);
        QCOMPARE(focused(), plus);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(host->property("quantity").toInt(), 2);
        QVERIFY(!plus->isEnabled());
        QCOMPARE(focused(), minus);
        QVERIFY(minus->property("visualFocus").toBool());
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"options_stepper_at_maximum"_s + (rightToLeft ? u"_rtl"_s : u"_ltr"_s));
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(focused(), after);

        // Down to 0 the same way: the focus ends on plus.
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(focused(), minus);
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(host->property("quantity").toInt(), 0);
        QCOMPARE(focused(), plus);
        QVERIFY(plus->property("visualFocus").toBool());
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(focused(), before);
    }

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
        // No plan's radio is on unless the plan says it is selected.
        int on = 0;
        for (const QVariant &entry : plans)
            on += entry.isValid() && entry.value<MileagePlan>().isSelected() ? 1 : 0;
        int shownOn = 0;
        for (int i = 0; i < plans.size(); ++i) {
            QQuickItem *card = test::QuickHarness::findItem(list, u"mileagePlan_%1"_s.arg(i));
            shownOn += card && card->property("chosen").toBool() ? 1 : 0;
        }
        QCOMPARE(shownOn, prices.isEmpty() ? 0 : on);
    }

    void importantInfoWaitsOnlyForAListNotThereYet_data()
    {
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
        if (info.isValid())
            properties.insert(u"importantInfo"_s, info);
        QObject *sheet = harness.create(infoDocument, properties);
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QQuickItem *root = harness.window().contentItem();
        QCOMPARE(test::countVisible(root, u"importantInfoRow"_s), rows);
        QCOMPARE(test::countVisible(root, u"importantInfoPlaceholder"_s), placeholders);
        QVERIFY(harness.waitFor(u"importantInfoCloseButton"_s));
    }
};

QTEST_MAIN(TestRentalViews)
#include "tst_rentalviews.moc"
