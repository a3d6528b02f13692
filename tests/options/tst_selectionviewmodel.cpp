/*
 * Exercises SelectionViewModel from outside: tests hand it a car and a cost summary, make choices
 * on it, then check its lists, signals and totals. The helpers at the top build the input, and
 * summary() returns a fresh value on each call, so a test can alter its copy without touching
 * another's. Order matters within a test: update() takes the ids from the car set before it and
 * replaces earlier choices, so quantities, bundles and plans are picked after it. Signal spies are
 * likewise created after the setup, which keeps the setup's own signals out of the counts. Tests
 * with a _data twin run once for each row of that table.
 */
#include "features/options/SelectionViewModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// The defaults give euros, which most fixtures want. Passing empty strings describes a cost
// without a currency, and other values let a test mix two currencies.
Cost cost(double amount, const QString &currency = u"EUR"_s, const QString &symbol = u"€"_s)
{
    Cost value;
    value.amount = amount;
    value.currency = currency;
    value.symbol = symbol;
    return value;
}

// The rate flag has three states, absent, false and true, and callers use all of them. Without a
// reference the prices stay unset, which gives a bundle that can be chosen but has no price id.
ExtrasBundle bundle(const QString &code, double price, std::optional<bool> includedInRate,
                    std::optional<QString> reference = std::nullopt)
{
    ExtrasBundle value;
    value.code = code;
    value.bundlePrice.cost = cost(price);
    value.includedInRate = includedInRate;
    if (reference) {
        Price first;
        first.reference = reference;
        value.prices = {first};
    }
    return value;
}

// The quantity is stored next to the maximum without any check, so callers can build an extra that
// already exceeds its limit.
Extra extra(const QString &code, double unitPrice, qint64 quantity, qint64 maxQuantity)
{
    Extra value;
    value.code = code;
    value.extraPrice.cost = cost(unitPrice);
    value.quantity = quantity;
    value.maxQuantity = maxQuantity;
    // Set explicitly, because adding a mileage plan drops extras whose flag is absent; with false,
    // the extra survives that step.
    value.isMileagePlan = false;
    return value;
}

// The reference is derived from the code, for example "MP-UNL" for "UNL", so a test can tell that
// it was carried over to the extra made from the plan.
MileagePlan plan(const QString &code, double price, bool selected = false)
{
    MileagePlan value;
    value.code = code;
    value.text.name = u"Plan "_s + code;
    value.reference = u"MP-"_s + code;
    value.cost = cost(price);
    value.selected = selected;
    return value;
}

// A rental of 100 in EUR whose base price names EUR, with two bundles (the second included
// in the rate), a child seat and GPS, and two mileage plans.
CostsSummary summary()
{
    CostsSummary value;
    value.bundles = {bundle(u"BASIC"_s, 0, std::nullopt, u"REF-BASIC"_s),
                     bundle(u"FULL"_s, 20, true, u"REF-FULL"_s)};
    // Both extras start at quantity 0, so they add nothing to the totals until a test raises one.
    value.extras = {extra(u"CSEAT"_s, 4.5, 0, 3), extra(u"GPS"_s, 5, 0, 1)};
    // The empty entry in the middle must keep its place: the list still counts three plans, and
    // "UNL" stays at index 2.
    value.mileagePlans = {plan(u"200"_s, 0, true), std::nullopt, plan(u"UNL"_s, 30)};
    value.rentalSummary.totalPrice.cost = cost(100);
    BasePrice base;
    // The base amount of 80 differs from the total price of 100 on purpose: expected totals build
    // on 100, so a mix-up of the two prices would show.
    base.cost = cost(80);
    value.rentalSummary.basePrice = base;
    return value;
}

// The reference of the car's first price is what the selection reports as its costs id after an
// update.
Vehicle car(const QString &id, const QString &reference)
{
    Vehicle value;
    value.id = id;
    value.vendorName = u"Elm"_s;
    Price price;
    price.reference = reference;
    value.prices = QList<Price>{price};
    return value;
}

// Turns extras into short strings such as "CSEAT=2", so one comparison covers order, codes and
// quantities. A missing quantity shows as -1 and can't be mistaken for 0.
QStringList codesOf(const QList<Extra> &extras)
{
    QStringList codes;
    for (const Extra &e : extras)
        codes.append(e.code + u'=' + QString::number(e.quantity.value_or(-1)));
    return codes;
}

} // namespace

// Qt Test calls the private slots one by one. Each test builds its own selection, so no state
// passes from one to the next.
class TestSelectionViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newSelectionIsEmpty()
    {
        SelectionViewModel selection;
        QVERIFY(!selection.bundleCode() && !selection.bundlePriceId() && !selection.costsId()
                && !selection.vehicleId());
        QVERIFY(selection.extras().isEmpty() && selection.interimExtras().isEmpty());
        QVERIFY(selection.bundles().isEmpty() && selection.mileagePlans().isEmpty());
        QCOMPARE(selection.status(), SelectionViewModel::Status::Initial);
        QCOMPARE(SelectionViewModel::rawValue(selection.status()), u"INITIAL"_s);
        QCOMPARE(SelectionViewModel::statusFromRawValue(u"INITIAL"_s),
                 SelectionViewModel::Status::Initial);
        // The lookup is case-sensitive: lower case yields no status instead of falling back to the
        // initial one.
        QVERIFY(!SelectionViewModel::statusFromRawValue(u"initial"_s));
        QVERIFY(!selection.isSelected());
        QVERIFY(!selection.rentalSummary() && !selection.vehicle());
        QVERIFY(!selection.selectedMileagePlan());
        QVERIFY(!selection.totalCost() && !selection.rentalCost());
        // Unlike the total and rental costs, the extras cost is present even with nothing loaded:
        // amount 0 with an empty currency and symbol.
        QCOMPARE(selection.extrasCost(), cost(0, QString(), QString()));
    }

    // The bundle included in the rate is the one chosen, with its first price's reference.
    void bundleIncludedInTheRate_data()
    {
        QTest::addColumn<QList<ExtrasBundle>>("bundles");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("priceId");

        // An absent flag and a false one are both passed over, and the first true one wins, so C
        // is taken although D is included as well.
        QTest::newRow("absent, false, true, true: the third") << QList<ExtrasBundle>{
            bundle(u"A"_s, 1, std::nullopt, u"RA"_s), bundle(u"B"_s, 2, false, u"RB"_s),
            bundle(u"C"_s, 3, true, u"RC"_s),
            bundle(u"D"_s, 4, true, u"RD"_s)} << u"C"_s << u"RC"_s;
        QTest::newRow("none included")
            << QList<ExtrasBundle>{bundle(u"A"_s, 1, false, u"RA"_s),
                                   bundle(u"B"_s, 2, std::nullopt, u"RB"_s)}
            << QString() << QString();
        // The code and the price id are independent: the bundle is chosen although it has no price
        // to take an id from.
        QTest::newRow("included without prices")
            << QList<ExtrasBundle>{bundle(u"A"_s, 1, true)} << u"A"_s << QString();
    }
    void bundleIncludedInTheRate()
    {
        QFETCH(QList<ExtrasBundle>, bundles);
        QFETCH(QString, code);
        QFETCH(QString, priceId);
        SelectionViewModel selection;
        // The car has to be set before the update, since the vehicle and costs ids checked below
        // come from it.
        selection.setVehicle(car(u"V1"_s, u"COST-1"_s));
        CostsSummary costs = summary();
        costs.bundles = bundles;
        selection.update(costs);
        QCOMPARE(selection.bundles(), bundles);
        QCOMPARE(selection.bundleCode().value_or(QString()), code);
        // Checked besides the value, because value_or alone can't tell an absent code from one
        // that is present but empty.
        QCOMPARE(selection.bundleCode().has_value(), !code.isEmpty());
        QCOMPARE(selection.bundlePriceId().value_or(QString()), priceId);
        QCOMPARE(selection.bundlePriceId().has_value(), !priceId.isEmpty());
        QCOMPARE(selection.vehicleId(), u"V1"_s);
        QCOMPARE(selection.costsId(), u"COST-1"_s);

        // Picking another bundle records it; the list stays as it came.
        selection.selectBundle(bundle(u"X"_s, 9, false, u"RX"_s));
        QCOMPARE(selection.bundleCode(), u"X"_s);
        QCOMPARE(selection.bundlePriceId(), u"RX"_s);
        QCOMPARE(selection.bundles(), bundles);
    }

    // An update without costs clears the bundles, the chosen bundle and the rental summary. Extras
    // with their quantities, mileage plans and the costs id stay, but without a rental summary
    // there is no total.
    void updateWithoutCostsKeepsExtrasAndPlans()
    {
        SelectionViewModel selection;
        selection.setVehicle(car(u"V1"_s, u"COST-1"_s));
        selection.update(summary());
        selection.setExtraQuantity(u"GPS"_s, 1);
        selection.update(std::nullopt);
        QVERIFY(selection.bundles().isEmpty());
        QVERIFY(!selection.bundleCode() && !selection.bundlePriceId());
        QVERIFY(!selection.rentalSummary());
        QCOMPARE(codesOf(selection.extras()), (QStringList{u"CSEAT=0"_s, u"GPS=1"_s}));
        QCOMPARE(selection.interimExtras(), selection.extras());
        QCOMPARE(selection.mileagePlans().size(), 3);
        QCOMPARE(selection.costsId(), u"COST-1"_s);
        QVERIFY(!selection.totalCost());
    }

    // The same costs again bring back what they say, whatever the traveller changed.
    void updateReplacesEveryChoice()
    {
        SelectionViewModel selection;
        selection.update(summary());
        // The first bundle is BASIC, so the next update has to move the choice back to FULL, the
        // one included in the rate.
        selection.selectBundle(summary().bundles.first());
        selection.setExtraQuantity(u"CSEAT"_s, 2);
        selection.setInterimExtraQuantity(u"GPS"_s, 1);
        selection.selectMileagePlan(u"UNL"_s);
        // This appends an extra for UNL, which the next update must remove again along with the
        // changed quantities.
        selection.addSelectedMileagePlanToExtras();
        selection.update(summary());
        QCOMPARE(selection.bundleCode(), u"FULL"_s);
        QCOMPARE(selection.extras(), summary().extras);
        QCOMPARE(selection.interimExtras(), summary().extras);
        QCOMPARE(selection.mileagePlans(), summary().mileagePlans);
        QCOMPARE(selection.selectedMileagePlan()->code, u"200"_s);
    }

    // Quantities are stored as given, at least 0; only the first extra with the code changes,
    // and the committed list resets the sheet's working copy.
    void extraQuantities_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QStringList>("expected");

        // The last entry in each expected list is a second extra with the code CSEAT. It must stay
        // at 1, which shows that the change stops at the first match.
        QTest::newRow("within bounds")
            << u"CSEAT"_s << qint64(2) << QStringList{u"CSEAT=2"_s, u"GPS=0"_s, u"CSEAT=1"_s};
        QTest::newRow("negative is 0")
            << u"CSEAT"_s << qint64(-3) << QStringList{u"CSEAT=0"_s, u"GPS=0"_s, u"CSEAT=1"_s};
        // The maximum is the steppers' to keep, not the selection's.
        QTest::newRow("above the maximum is kept")
            << u"CSEAT"_s << qint64(7) << QStringList{u"CSEAT=7"_s, u"GPS=0"_s, u"CSEAT=1"_s};
        QTest::newRow("no maximum, kept")
            << u"GPS"_s << qint64(1) << QStringList{u"CSEAT=0"_s, u"GPS=1"_s, u"CSEAT=1"_s};
        QTest::newRow("unknown code")
            << u"WIFI"_s << qint64(1) << QStringList{u"CSEAT=0"_s, u"GPS=0"_s, u"CSEAT=1"_s};
    }
    void extraQuantities()
    {
        QFETCH(QString, code);
        QFETCH(qint64, quantity);
        QFETCH(QStringList, expected);
        SelectionViewModel selection;
        CostsSummary costs = summary();
        Extra noMaximum = extra(u"GPS"_s, 5, 0, 0);
        // Leaves the maximum absent, which is a different case from the maximum of 0 passed just
        // above.
        noMaximum.maxQuantity.reset();
        costs.extras = {extra(u"CSEAT"_s, 4.5, 0, 3), noMaximum, extra(u"CSEAT"_s, 1, 1, 5)};
        selection.update(costs);

        // The sheet's copy is tried first: the committed list must not move, and discarding copies
        // that list back over the edits.
        selection.setInterimExtraQuantity(code, quantity);
        QCOMPARE(codesOf(selection.interimExtras()), expected);
        QCOMPARE(selection.extras(), costs.extras);
        selection.discardInterimExtras();
        QCOMPARE(selection.interimExtras(), costs.extras);

        // The committed setter ends with the same quantities and also overwrites the working copy,
        // so both lists are equal afterwards.
        selection.setExtraQuantity(code, quantity);
        QCOMPARE(codesOf(selection.extras()), expected);
        QCOMPARE(selection.interimExtras(), selection.extras());
    }

    // Every quantity change is announced, also one that changes nothing: a code no extra has,
    // or the quantity the extra already has.
    void quantityChangesAreAlwaysAnnounced_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("quantity");

        QTest::newRow("sheet, matching code") << false << u"CSEAT"_s << qint64(2);
        QTest::newRow("sheet, unknown code") << false << u"WIFI"_s << qint64(2);
        // The seat starts at 0 in the summary, so setting it to 0 changes nothing and must still
        // be announced.
        QTest::newRow("sheet, same quantity") << false << u"CSEAT"_s << qint64(0);
        QTest::newRow("committed, matching code") << true << u"CSEAT"_s << qint64(2);
        QTest::newRow("committed, unknown code") << true << u"WIFI"_s << qint64(2);
        QTest::newRow("committed, same quantity") << true << u"CSEAT"_s << qint64(0);
    }
    void quantityChangesAreAlwaysAnnounced()
    {
        QFETCH(bool, committed);
        QFETCH(QString, code);
        QFETCH(qint64, quantity);
        SelectionViewModel selection;
        selection.update(summary());
        QSignalSpy extras(&selection, &SelectionViewModel::extrasChanged);
        QSignalSpy interim(&selection, &SelectionViewModel::interimExtrasChanged);

        if (committed)
            selection.setExtraQuantity(code, quantity);
        else
            selection.setInterimExtraQuantity(code, quantity);
        // Changing the committed list emits both signals once, since the working copy is reset
        // with it. Changing the working copy emits just its own.
        QCOMPARE(extras.count(), committed ? 1 : 0);
        QCOMPARE(interim.count(), 1);
    }

    // The stepper's increase stops at the maximum, also for a quantity that came in above it.
    void canIncreaseUpToTheMaximum()
    {
        SelectionViewModel selection;
        CostsSummary costs = summary();
        // The seat may go from 0 up to 2, while GPS arrives with 3 against a maximum of 1 and so
        // can't be increased from the start.
        costs.extras = {extra(u"CSEAT"_s, 4.5, 0, 2), extra(u"GPS"_s, 5, 3, 1)};
        selection.update(costs);
        ExtrasListModel *rows = selection.extrasModel();
        // Reads the role from the model on each call, so the answer reflects the quantity at that
        // moment.
        const auto canIncrease = [rows](int row) {
            return rows->data(rows->index(row), ExtrasListModel::CanIncreaseRole).toBool();
        };
        QVERIFY(canIncrease(0));
        QVERIFY(!canIncrease(1));
        QSignalSpy moved(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        // Four taps on plus, each reported only while plus is on, as the stepper does.
        for (int tap = 0; tap < 4; ++tap) {
            if (canIncrease(0))
                selection.setExtraQuantity(u"CSEAT"_s,
                                           selection.extras().first().quantityValue() + 1);
        }
        QCOMPARE(selection.extras().first().quantity, 2);
        QVERIFY(!canIncrease(0));
        QCOMPARE(rows->data(rows->index(0), ExtrasListModel::QuantityRole).toLongLong(), 2);
        // Quantity changes move the rows in place.
        QCOMPARE(moved.count(), 2);
        QCOMPARE(reset.count(), 0);
        // Going down from above the maximum takes one off; plus stays off above it.
        selection.setExtraQuantity(u"GPS"_s, 2);
        QCOMPARE(selection.extras().at(1).quantity, 2);
        QVERIFY(!canIncrease(1));
    }

    // The sheet's working copy reaches the totals only once added.
    void interimExtrasCountOnlyOnceAdded()
    {
        SelectionViewModel selection;
        selection.update(summary());
        selection.setInterimExtraQuantity(u"CSEAT"_s, 2);
        // Rental 100 plus the included FULL bundle at 20; the two seats in the working copy are
        // not counted yet.
        QCOMPARE(selection.totalCost()->amount, 120.0);
        QVERIFY(selection.selectedExtras().isEmpty());
        selection.commitInterimExtras();
        // Two seats at 4.5 add 9 to the 120.
        QCOMPARE(selection.totalCost()->amount, 129.0);
        QCOMPARE(codesOf(selection.selectedExtras()), QStringList{u"CSEAT=2"_s});
    }

    void selectMileagePlan()
    {
        SelectionViewModel selection;
        selection.update(summary());
        // Plan 200 comes in selected, and choosing UNL must unselect it, so that one plan at most
        // is chosen. The empty entry between them is passed over and kept.
        selection.selectMileagePlan(u"UNL"_s);
        QCOMPARE(selection.mileagePlans().at(0)->selected, false);
        QVERIFY(!selection.mileagePlans().at(1));
        QCOMPARE(selection.mileagePlans().at(2)->selected, true);
        QCOMPARE(selection.selectedMileagePlan()->code, u"UNL"_s);
        // A null code matches no plan, which is how a choice is cleared.
        selection.selectMileagePlan(QString());
        QVERIFY(!selection.selectedMileagePlan());
    }

    // The chosen plan becomes one extra at the end, in the totals and in the sheet's copy.
    void mileagePlanAsAnExtra()
    {
        SelectionViewModel selection;
        CostsSummary costs = summary();
        Extra unknownKind = extra(u"OLD"_s, 9, 1, 1);
        // With the flag absent, it is unknown whether this extra is a mileage plan. It stays until
        // a plan is added and is then removed.
        unknownKind.isMileagePlan.reset();
        costs.extras.append(unknownKind);
        selection.update(costs);
        selection.setExtraQuantity(u"CSEAT"_s, 1);

        // With no plan chosen, adding does nothing: seat, GPS and OLD all remain, which makes
        // three.
        selection.selectMileagePlan(QString());
        selection.addSelectedMileagePlanToExtras();
        QCOMPARE(selection.extras().size(), 3);

        // Adding UNL replaces the extra made from plan 200 instead of joining it. OLD is gone too,
        // so its 9 is missing from the total below.
        selection.selectMileagePlan(u"200"_s);
        selection.addSelectedMileagePlanToExtras();
        selection.selectMileagePlan(u"UNL"_s);
        selection.addSelectedMileagePlanToExtras();
        QCOMPARE(codesOf(selection.extras()), (QStringList{u"CSEAT=1"_s, u"GPS=0"_s, u"UNL=1"_s}));
        const Extra &added = selection.extras().last();
        QCOMPARE(added.isMileagePlan, true);
        QCOMPARE(added.maxQuantity, 1);
        QCOMPARE(added.reference, u"MP-UNL"_s);
        QCOMPARE(added.extraPrice.cost.amount, 30.0);
        QCOMPARE(selection.interimExtras(), selection.extras());
        // Rental 100 + bundle 20 + seat 4.5 + plan 30.
        QCOMPARE(selection.totalCost()->amount, 154.5);
        // The sheet's "Add" keeps the plan.
        selection.setInterimExtraQuantity(u"GPS"_s, 1);
        selection.commitInterimExtras();
        QCOMPARE(codesOf(selection.selectedExtras()),
                 (QStringList{u"CSEAT=1"_s, u"GPS=1"_s, u"UNL=1"_s}));
        QCOMPARE(selection.totalCost()->amount, 159.5);
    }

    void totals_data()
    {
        QTest::addColumn<bool>("hasSummary");
        QTest::addColumn<bool>("hasBasePrice");
        QTest::addColumn<QString>("bundleCode");
        QTest::addColumn<bool>("duplicateBundle");
        QTest::addColumn<double>("extrasAmount");
        QTest::addColumn<bool>("hasTotal");
        QTest::addColumn<double>("total");

        // Rental 100, bundle 20, seats 3 × 4.5 = 13.5, GPS 5 × 0 = nothing.
        QTest::newRow("rental, bundle and extras")
            << true << true << u"FULL"_s << false << 13.5 << true << 133.5;
        // An empty code means that no bundle is chosen; the test then turns off the rate flag of
        // FULL so that the update doesn't pick it.
        QTest::newRow("no bundle") << true << true << QString() << false << 13.5 << true << 113.5;
        QTest::newRow("unknown bundle code")
            << true << true << u"NONE"_s << false << 13.5 << true << 113.5;
        // The second FULL costs 999, so a total of 133.5 proves that the price came from the
        // first.
        QTest::newRow("first of two bundles with the code")
            << true << true << u"FULL"_s << true << 13.5 << true << 133.5;
        // Without a base price there is no currency to show the totals in, so none is given, while
        // the extras still add up to 13.5. The 0.0 is a filler that is not compared.
        QTest::newRow("no base price")
            << true << false << u"FULL"_s << false << 13.5 << false << 0.0;
        QTest::newRow("no costs yet")
            << false << false << QString() << false << 13.5 << false << 0.0;
    }
    void totals()
    {
        QFETCH(bool, hasSummary);
        QFETCH(bool, hasBasePrice);
        QFETCH(QString, bundleCode);
        QFETCH(bool, duplicateBundle);
        QFETCH(bool, hasTotal);
        SelectionViewModel selection;
        CostsSummary costs = summary();
        // The total price names another currency: the base price's is the one shown.
        costs.rentalSummary.totalPrice.cost = cost(100, u"GBP"_s, u"£"_s);
        if (!hasBasePrice)
            costs.rentalSummary.basePrice.reset();
        if (duplicateBundle)
            costs.bundles.append(bundle(u"FULL"_s, 999, false));
        // Index 1 is FULL, the one bundle the summary marks as included.
        if (bundleCode.isEmpty())
            costs.bundles[1].includedInRate = false;
        selection.update(costs);
        // Without costs the extras stay as the last costs left them.
        if (!hasSummary)
            selection.update(std::nullopt);
        // Has to follow the updates, because one with costs would put the seat back to 0. It also
        // works after an update without costs, as the extras are still there.
        selection.setExtraQuantity(u"CSEAT"_s, 3);
        // The bundle passed in costs 0, yet the expected totals contain 20: the price is looked up
        // by code in the current bundles, not taken from the argument. A code that isn't among
        // them adds nothing.
        if (!bundleCode.isEmpty())
            selection.selectBundle(bundle(bundleCode, 0, false));
        QCOMPARE(selection.bundleCode().value_or(QString()), bundleCode);

        QCOMPARE(codesOf(selection.selectedExtras()), QStringList{u"CSEAT=3"_s});
        // QTEST reads the expected value from the named column of the current row, so this column
        // and "total" need no QFETCH.
        QTEST(selection.extrasCost().amount, "extrasAmount");
        const QString symbol = hasBasePrice ? u"€"_s : QString();
        QCOMPARE(selection.extrasCost().symbol, symbol);
        QCOMPARE(selection.extrasCost().currency, hasBasePrice ? u"EUR"_s : QString());
        QCOMPARE(selection.totalCost().has_value(), hasTotal);
        QCOMPARE(selection.rentalCost().has_value(), hasTotal);
        if (hasTotal) {
            QTEST(selection.totalCost()->amount, "total");
            QCOMPARE(selection.totalCost()->currency, u"EUR"_s);
            QCOMPARE(selection.totalCost()->symbol, u"€"_s);
            // The amount is the total price of 100, not the base price of 80; the base price
            // supplies the currency and symbol.
            QCOMPARE(selection.rentalCost()->amount, 100.0);
            QCOMPARE(selection.rentalCost()->currency, u"EUR"_s);
        }
    }

    // Another car starts a new selection: nothing of the previous car's costs can be booked.
    void anotherCarResetsTheSelection()
    {
        SelectionViewModel selection;
        selection.setVehicle(car(u"V1"_s, u"COST-1"_s));
        selection.update(summary());
        // The seat, the plan and the extra made from it give the reset something to clear in each
        // list.
        selection.setExtraQuantity(u"CSEAT"_s, 1);
        selection.selectMileagePlan(u"UNL"_s);
        selection.addSelectedMileagePlanToExtras();
        QVERIFY(selection.totalCost());

        QSignalSpy totals(&selection, &SelectionViewModel::totalsChanged);
        QSignalSpy bundleCode(&selection, &SelectionViewModel::bundleCodeChanged);
        QSignalSpy extrasChanged(&selection, &SelectionViewModel::extrasChanged);
        selection.selectVehicle(car(u"V2"_s, u"COST-2"_s), nullptr);
        QCOMPARE(selection.vehicle()->id, u"V2"_s);
        QVERIFY(!selection.bundleCode() && !selection.bundlePriceId());
        // Both ids stay empty even though the new car has a reference, until costs for it arrive.
        QVERIFY(!selection.costsId() && !selection.vehicleId());
        QVERIFY(selection.bundles().isEmpty());
        QVERIFY(selection.extras().isEmpty() && selection.interimExtras().isEmpty());
        QVERIFY(selection.mileagePlans().isEmpty());
        QVERIFY(!selection.rentalSummary());
        QVERIFY(selection.selectedExtras().isEmpty());
        QVERIFY(!selection.totalCost());
        QCOMPARE(selection.extrasModel()->rowCount(), 0);
        // The number of total signals is left open, whereas the bundle code and the extras must
        // each be announced exactly once.
        QVERIFY(totals.count() > 0);
        QCOMPARE(bundleCode.count(), 1);
        QCOMPARE(extrasChanged.count(), 1);

        // The new car's costs fill it again.
        selection.update(summary());
        QCOMPARE(selection.costsId(), u"COST-2"_s);
        // Back to 100 plus 20: the seat and the UNL plan chosen for the first car are not carried
        // over.
        QCOMPARE(selection.totalCost()->amount, 120.0);
    }
};

// Runs the tests on a core application without a GUI, which is enough for the item model too. The
// moc output is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestSelectionViewModel)
#include "tst_selectionviewmodel.moc"
