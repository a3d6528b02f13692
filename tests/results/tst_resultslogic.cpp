/*
 * Checks the logic behind a results page: where the knobs of a price range slider sit and move,
 * which texts a car card shows, which loyalty programs go with a chosen car, and which currency
 * names the prices. Table-driven slots take their inputs and expected values from the `_data` slot
 * of the same name, while the remaining slots walk one object through a fixed sequence. Objects
 * under test are built inside the slot, so no row or slot depends on what ran before it. The
 * slider is set up with bounds, width and optional price points before it is asked anything, and
 * it returns new values that the caller passes back in. The currency slot is the one where order
 * matters most: configuration, answer, pick and next answer each build on the step before.
 */
#include "ResultsTestData.h"
#include "TestEnvironment.h"

#include "features/options/SelectionViewModel.h"
#include "features/results/CurrencyListModel.h"
#include "features/results/RangeSliderLogic.h"
#include "features/results/ResultsDisplay.h"
#include "features/results/ResultsViewModel.h"
#include "shell/ConfigViewModel.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace tarvo;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots as test functions and calls a test's `_data` slot first, then the
// test once per row. Column names are matched as strings at run time, so renaming a column means
// changing its QFETCH or QTEST too.
class TestResultsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knobPositions_data()
    {
        QTest::addColumn<double>("lowerBound");
        QTest::addColumn<double>("upperBound");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("leftX");
        QTest::addColumn<double>("rightX");

        // A knob's x is its share of the span times the width: (25 - 0) / 100 * 200 = 50, and (75
        // - 0) / 100 * 200 = 150.
        QTest::newRow("quarter and three quarters")
            << 0.0 << 100.0 << 200.0 << 25.0 << 75.0 << 50.0 << 150.0;
        // The position counts from the lower bound, not from zero: price 40 lies at x 0 when the
        // bounds are 40 to 100.
        QTest::newRow("full range") << 40.0 << 100.0 << 300.0 << 40.0 << 100.0 << 0.0 << 300.0;
        // Bounds come in as the floor and ceiling of prices; fractions are dropped.
        QTest::newRow("fractional bounds")
            << 40.7 << 100.2 << 600.0 << 40.0 << 100.0 << 0.0 << 600.0;
        // No span: the knobs sit at the two ends whatever the range says.
        QTest::newRow("zero span") << 55.0 << 55.0 << 300.0 << 55.0 << 55.0 << 0.0 << 300.0;
        QTest::newRow("no width") << 0.0 << 100.0 << 0.0 << 25.0 << 75.0 << 0.0 << 0.0;
    }
    void knobPositions()
    {
        QFETCH(double, lowerBound);
        QFETCH(double, upperBound);
        QFETCH(double, width);
        QFETCH(double, lower);
        QFETCH(double, upper);
        RangeSliderLogic logic;
        logic.setLowerBound(lowerBound);
        logic.setUpperBound(upperBound);
        logic.setWidth(width);
        // Floating-point QCOMPARE and QTEST tolerate a relative error only, so the rows that
        // expect 0.0 leave practically no room for rounding.
        QTEST(logic.leftX(lower), "leftX");
        QTEST(logic.rightX(upper), "rightX");
        // The zero span and zero width rows are the reason for this check: dividing by the span
        // without a special case would give NaN or infinity there.
        QVERIFY(std::isfinite(logic.leftX(lower)) && std::isfinite(logic.rightX(upper)));
    }

    void continuousDrags_data()
    {
        QTest::addColumn<bool>("upperKnob");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");

        // Bounds 0...100 on 200 points, range 25...75.
        QTest::newRow("lower before the track") << false << -30.0 << 0.0 << 75.0;
        // On this track x is twice the price, so 170 means 85. That is above the upper value 75,
        // and the drag is ignored: the knob keeps 25 instead of stopping at 75.
        QTest::newRow("lower past the upper knob") << false << 170.0 << 25.0 << 75.0;
        // 150 / 2 = 75 equals the upper value, which is allowed; only going beyond it is refused.
        QTest::newRow("lower meets the upper knob") << false << 150.0 << 75.0 << 75.0;
        // An undefined x counts as the start of the track, so NaN never reaches the stored range.
        QTest::newRow("lower undefined") << false << std::nan("") << 0.0 << 75.0;
        // Unlike the lower knob, the upper one is clamped here: x 10 means price 5, and the result
        // is the lower value 25, not the old 75.
        QTest::newRow("upper held at the lower knob") << true << 10.0 << 25.0 << 25.0;
        QTest::newRow("upper past the track") << true << 260.0 << 25.0 << 100.0;
        QTest::newRow("upper inside") << true << 101.0 << 25.0 << 50.5;
    }
    void continuousDrags()
    {
        QFETCH(bool, upperKnob);
        QFETCH(double, x);
        RangeSliderLogic logic;
        logic.setLowerBound(0);
        logic.setUpperBound(100);
        logic.setWidth(200);
        // Both drags start from the range 25 to 75. The knob that is not dragged gets its starting
        // value as a constant, so its column merely repeats that constant.
        const double lower = upperKnob ? 25.0 : logic.lowerAfterDrag(x, 25.0, 75.0);
        const double upper = upperKnob ? logic.upperAfterDrag(x, 25.0, 75.0) : 75.0;
        QTEST(lower, "lower");
        QTEST(upper, "upper");
    }

    void snappedDrags_data()
    {
        QTest::addColumn<QList<qreal>>("points");
        QTest::addColumn<double>("lowerBound");
        QTest::addColumn<double>("upperBound");
        QTest::addColumn<bool>("upperKnob");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");

        const QList<qreal> points{10, 20, 40};
        // Bounds 0...40 on 400 points: the points sit at 100, 200 and 400.
        QTest::newRow("tie goes to the lower price")
            << points << 0.0 << 40.0 << false << 150.0 << 10.0 << 40.0;
        // x 151 is price 15.1, which is nearer to 20 than to 10. One point of track to the left,
        // at 150, the distances are equal and 10 wins.
        QTest::newRow("just past the middle")
            << points << 0.0 << 40.0 << false << 151.0 << 20.0 << 40.0;
        // The nearest price point is chosen, not the bound: left of the track the lower knob still
        // lands on 10, although the lower bound is 0.
        QTest::newRow("before the track")
            << points << 0.0 << 40.0 << false << -50.0 << 10.0 << 40.0;
        QTest::newRow("upper at the end") << points << 0.0 << 40.0 << true << 390.0 << 0.0 << 40.0;
        // x 90 is price 9, whose nearest point is 10. The upper knob may go that low because the
        // lower value is 0.
        QTest::newRow("upper to the first point")
            << points << 0.0 << 40.0 << true << 90.0 << 0.0 << 10.0;
        // A point outside the bounds counts as the bound, so the knob stays on the track.
        QTest::newRow("point below the bounds")
            << QList<qreal>{-20, 30} << 0.0 << 40.0 << false << -5.0 << 0.0 << 40.0;
        // The point 70 is treated as 40, which sits at x 400, so a drag to the end of the track
        // yields the bound and not 70.
        QTest::newRow("point above the bounds")
            << QList<qreal>{10, 70} << 0.0 << 40.0 << true << 400.0 << 0.0 << 40.0;
    }
    void snappedDrags()
    {
        QFETCH(QList<qreal>, points);
        QFETCH(double, lowerBound);
        QFETCH(double, upperBound);
        QFETCH(bool, upperKnob);
        QFETCH(double, x);
        RangeSliderLogic logic;
        logic.setLowerBound(lowerBound);
        logic.setUpperBound(upperBound);
        logic.setPricePoints(points);
        logic.setWidth(400);
        const double lower = upperKnob ? 0.0 : logic.lowerAfterDrag(x, 0.0, 40.0);
        const double upper = upperKnob ? logic.upperAfterDrag(x, 0.0, 40.0) : 40.0;
        QTEST(lower, "lower");
        QTEST(upper, "upper");
        // Holds for the rows with points outside the bounds as well: their marks must be drawn at
        // an end of the 400 wide track, not beyond it.
        for (const qreal position : logic.pricePointPositions())
            QVERIFY(position >= 0 && position <= 400);
    }

    void knobsNeverCross()
    {
        // With 10 points of track per unit of price, x 400, 200 and 100 stand for the prices 40,
        // 20 and 10. With price points a refused move returns the dragged knob's old value for
        // either knob; the upper one is not clamped to the lower value as it is without points.
        RangeSliderLogic logic;
        logic.setLowerBound(0);
        logic.setUpperBound(40);
        logic.setPricePoints({10, 20, 40});
        logic.setWidth(400);
        // Lower knob to a point above the upper value: nothing changes.
        QCOMPARE(logic.lowerAfterDrag(400, 10, 20), 10.0);
        // To the point equal to the upper value: the knobs meet.
        QCOMPARE(logic.lowerAfterDrag(200, 10, 20), 20.0);
        // Upper knob below the lower value: nothing changes.
        QCOMPARE(logic.upperAfterDrag(100, 20, 40), 40.0);
    }

    // Arrow keys move a knob to the next price point, or by one whole price without points.
    void keyboardSteps_data()
    {
        QTest::addColumn<QList<qreal>>("points");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("stepped");
        // Given out of order and with one point below the bounds on purpose. Within the bounds 0
        // to 40 the stops work out as 0, 10, 20 and 40.
        const QList<qreal> points{20, 10, 40, -5};
        QTest::newRow("next point up, unsorted points") << points << 10.0 << 1 << 20.0;
        QTest::newRow("next point down") << points << 20.0 << -1 << 10.0;
        // A value that is not itself a point moves to the nearest stop in the given direction:
        // from 15 upwards that is 20.
        QTest::newRow("between points") << points << 15.0 << 1 << 20.0;
        QTest::newRow("point below the bounds is the bound") << points << 10.0 << -1 << 0.0;
        QTest::newRow("no point beyond the last") << points << 40.0 << 1 << 40.0;
        QTest::newRow("whole step up") << QList<qreal>{} << 12.0 << 1 << 13.0;
        // The step goes to the next whole price, so 12.4 becomes 13 and not 13.4. Downwards it
        // becomes 12 and not 11.4.
        QTest::newRow("fraction up to the next whole") << QList<qreal>{} << 12.4 << 1 << 13.0;
        QTest::newRow("fraction down to the whole below") << QList<qreal>{} << 12.4 << -1 << 12.0;
        QTest::newRow("held at the lower bound") << QList<qreal>{} << 0.0 << -1 << 0.0;
        QTest::newRow("held at the upper bound") << QList<qreal>{} << 40.0 << 1 << 40.0;
    }
    void keyboardSteps()
    {
        QFETCH(QList<qreal>, points);
        QFETCH(double, value);
        QFETCH(int, direction);
        RangeSliderLogic logic;
        logic.setLowerBound(0);
        logic.setUpperBound(40);
        logic.setPricePoints(points);
        logic.setWidth(400);
        QTEST(logic.steppedValue(value, direction), "stepped");
    }

    void zeroSpanKeepsTheRange()
    {
        RangeSliderLogic logic;
        logic.setLowerBound(55);
        logic.setUpperBound(55);
        logic.setWidth(300);
        // Covers x before, on and past the track. With equal bounds no x can be turned into a
        // price, so each drag has to return the value it was given.
        for (const double x : {-10.0, 0.0, 150.0, 300.0, 1000.0}) {
            QCOMPARE(logic.lowerAfterDrag(x, 55, 55), 55.0);
            QCOMPARE(logic.upperAfterDrag(x, 55, 55), 55.0);
        }
        // A price point equal to both bounds must not bring the division by the span back in:
        // dragging and stepping keep 55, and no mark is placed.
        logic.setPricePoints({55});
        QCOMPARE(logic.lowerAfterDrag(150, 55, 55), 55.0);
        QVERIFY(logic.pricePointPositions().isEmpty());
        QVERIFY(!logic.hasSpan());
        QCOMPARE(logic.steppedValue(55, 1), 55.0);
    }

    void cardTexts_data()
    {
        // An index into test::sampleOffers(), so the rows depend on the order of that list.
        QTest::addColumn<int>("offer");
        QTest::addColumn<QString>("doors");
        QTest::addColumn<QString>("seats");
        QTest::addColumn<QString>("transmission");
        QTest::addColumn<QString>("orSimilar");
        QTest::addColumn<QString>("price");

        QTest::newRow("automatic, or similar")
            << 0 << u"5 doors"_s << u"5 seats"_s << u"Automatic"_s << u"or similar Compact SUV"_s
            << u"£217.01"_s;
        QTest::newRow("manual, two decimals kept")
            << 1 << u"3 doors"_s << u"4 seats"_s << u"Manual"_s << QString() << u"€45.00"_s;
        // Counts that are no numbers give no label; a car without a price reads 0.00.
        QTest::newRow("no numbers, no price")
            << 2 << QString() << QString() << u"Automatic"_s << u"or similar "_s << u"0.00"_s;
        QTest::newRow("first of two prices")
            << 3 << u"5 doors"_s << u"5 seats"_s << u"Manual"_s << QString() << u"€99.50"_s;
    }
    void cardTexts()
    {
        QFETCH(int, offer);
        // A fresh vehicle is decoded for each row, and all five texts are read from that same
        // vehicle.
        const Vehicle vehicle(test::decodeOffer(test::sampleOffers().at(offer)));
        QTEST(ResultsDisplay::doorsLabel(vehicle), "doors");
        QTEST(ResultsDisplay::seatsLabel(vehicle), "seats");
        QTEST(ResultsDisplay::transmissionLabel(vehicle), "transmission");
        QTEST(ResultsDisplay::orSimilarLine(vehicle), "orSimilar");
        QTEST(ResultsDisplay::priceText(vehicle), "price");
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        // The column type must match the streamed values exactly, which is why the rows write
        // qint64(4) and not a plain 4, which would be an int.
        QTest::addColumn<qint64>("value");

        QTest::newRow("plain") << u"4"_s << true << qint64(4);
        QTest::newRow("padded") << u" 5 "_s << true << qint64(5);
        // Cut, not rounded: 4.7 gives 4, where rounding would give 5.
        QTest::newRow("fraction cut") << u"4.7"_s << true << qint64(4);
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("word") << u"four"_s << false << qint64(0);
        // The whole text has to be a number; a leading 4 followed by something else is not enough.
        QTest::newRow("range") << u"4-5"_s << false << qint64(0);
        QTest::newRow("infinite") << u"inf"_s << false << qint64(0);
        QTest::newRow("not a number") << u"nan"_s << false << qint64(0);
        // 1e300 is finite but far outside the range of qint64, and converting such a double to an
        // integer is undefined in C++, so it has to be turned away before the conversion.
        QTest::newRow("too large") << u"1e300"_s << false << qint64(0);
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        const auto number = ResultsDisplay::wholeNumber(text);
        QCOMPARE(number.has_value(), isNumber);
        // Rows without a number carry 0 in the value column only to fill it; it is not compared,
        // and an empty optional must not be dereferenced.
        if (number)
            QTEST(*number, "value");
    }

    // The first price with two decimals, rounded as printf rounds; without prices 0.00 and no
    // symbol; an amount that is no finite number shows no price at all.
    void priceText_data()
    {
        // Tells a vehicle whose prices were never set from one whose list is set but empty. Both
        // must read 0.00.
        QTest::addColumn<bool>("hasPrices");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("expected");
        constexpr double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("rounded") << true << QList<double>{45.678} << u"€45.68"_s;
        QTest::newRow("whole") << true << QList<double>{45} << u"€45.00"_s;
        // A binary tie: printf rounds it to even.
        QTest::newRow("binary tie") << true << QList<double>{0.125} << u"€0.12"_s;
        QTest::newRow("no grouping") << true << QList<double>{1234567.5} << u"€1234567.50"_s;
        QTest::newRow("second price ignored") << true << QList<double>{45, 9.99} << u"€45.00"_s;
        QTest::newRow("empty prices") << true << QList<double>{} << u"0.00"_s;
        QTest::newRow("no prices") << false << QList<double>{} << u"0.00"_s;
        // The result is an empty text, without even the symbol, which sets a broken amount apart
        // from a missing price and its 0.00.
        QTest::newRow("infinite") << true << QList<double>{infinity} << QString();
        QTest::newRow("not a number")
            << true << QList<double>{std::numeric_limits<double>::quiet_NaN()} << QString();
    }
    void priceText()
    {
        QFETCH(bool, hasPrices);
        QFETCH(QList<double>, amounts);
        QFETCH(QString, expected);
        Vehicle vehicle;
        if (hasPrices) {
            QList<Price> prices;
            for (double amount : amounts) {
                Price price;
                price.cost.symbol = u"€"_s;
                price.cost.amount = amount;
                prices.append(price);
            }
            vehicle.prices = prices;
        }
        QCOMPARE(ResultsDisplay::priceText(vehicle), expected);
    }

    // A host whose C library writes decimal commas (a German one) still reads a point.
    void priceTextIgnoresTheNumericLocale()
    {
        Vehicle vehicle;
        Price price;
        price.cost.symbol = u"€"_s;
        price.cost.amount = 45;
        vehicle.prices = QList<Price>{price};
        // Declared outside the block so that the text made under the comma locale can be compared
        // after `comma` has gone out of scope.
        QString text;
        {
            test::CommaNumericLocale comma;
            // Whether a comma locale exists depends on the host, so its absence skips the test
            // instead of failing it.
            if (!comma.active())
                QSKIP("no comma locale to be had");
            char printed[16];
            // Proves that the C library really prints commas at this moment. Without this the
            // final comparison could pass without having tested anything.
            std::snprintf(printed, sizeof printed, "%.2f", 45.0);
            QCOMPARE(QByteArray(printed), QByteArray("45,00"));
            text = ResultsDisplay::priceText(vehicle);
        }
        QCOMPARE(text, u"€45.00"_s);
    }

    void loyaltyProgramsOfAChosenCar_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("hasSupplier");
        QTest::addColumn<qint64>("supplierId");

        QTest::newRow("name holds the vendor") << u"Zeno"_s << true << qint64(12);
        QTest::newRow("letter case ignored") << u"ELMSTONE"_s << true << qint64(11);
        QTest::newRow("unknown vendor") << u"Avalon"_s << false << qint64(0);
        // Every name contains the empty text; a car without a vendor matches nothing.
        QTest::newRow("no vendor name") << QString() << false << qint64(0);
    }
    void loyaltyProgramsOfAChosenCar()
    {
        QFETCH(QString, vendor);
        QFETCH(bool, hasSupplier);
        ConfigResponse config = test::configWith({});
        LoyaltyProgram partner;
        partner.id = 1;
        partner.name = u"Skymiles"_s;
        // Has an id but no name and comes first in the supplier list. It must not be taken for a
        // match: the Zeno row expects 12, and the unknown vendor expects nothing.
        LoyaltyProgram unnamed;
        unnamed.id = 10;
        LoyaltyProgram elmstone;
        elmstone.id = 11;
        elmstone.name = u"Elmstone Rewards"_s;
        LoyaltyProgram zeno;
        zeno.id = 12;
        // Lower case here against "Zeno" in the row: the program's name must contain the vendor's
        // name, with letter case ignored.
        zeno.name = u"zeno club"_s;
        config.partnerLoyaltyPrograms = {partner};
        config.supplierLoyaltyPrograms = {unnamed, elmstone, zeno};

        ConfigViewModel configViewModel;
        configViewModel.setConfigResponse(config);
        SelectionViewModel selection;
        Vehicle vehicle;
        vehicle.name = u"Car"_s;
        vehicle.vendorName = vendor;
        selection.selectVehicle(vehicle, &configViewModel);

        QVERIFY(selection.hasVehicle());
        QCOMPARE(selection.vehicle()->name, u"Car"_s);
        // The partner program is expected in every row, whatever the vendor, so unlike the
        // supplier program it does not depend on the vendor's name.
        QCOMPARE(selection.partnerLoyaltyProgram()->id, 1);
        QCOMPARE(selection.hasSupplierLoyaltyProgram(), hasSupplier);
        if (hasSupplier)
            QTEST(selection.supplierLoyaltyProgram()->id, "supplierId");

        // Without a configuration nothing matches, and the car is still stored.
        selection.selectVehicle(vehicle, nullptr);
        QVERIFY(selection.hasVehicle());
        // The same selection object is used again, so this also shows that the partner found by
        // the first call is cleared and not kept.
        QVERIFY(!selection.hasPartnerLoyaltyProgram());
        QVERIFY(!selection.hasSupplierLoyaltyProgram());
    }

    void currencyRowsAndHeader()
    {
        test::IsolatedSettings settings;
        ConfigViewModel config;
        ResultsViewModel results;
        CurrencyListModel model;
        // The model is given pointers to both view models. It is declared after them and is
        // therefore destroyed first.
        model.setConfig(&config);
        model.setResults(&results);
        QCOMPARE(model.rowCount(), 0);
        // Nothing known: no label at all, rather than brackets around nothing, and no row.
        QCOMPARE(model.shownLabel(), QString());
        QCOMPARE(model.shownRow(), -1);
        // Half a currency shows the half that is there.
        QCOMPARE(CurrencyListModel::label({u"EUR"_s, QString()}), u"EUR"_s);
        QCOMPARE(CurrencyListModel::label({QString(), u"Euro"_s}), u"Euro"_s);

        config.setConfigResponse(
            test::configWith({{u"USD"_s, u"US Dollar"_s}, {u"EUR"_s, u"Euro"_s}}));
        QCOMPARE(model.rowCount(), 2);
        // Rows keep the order of the configuration: USD is row 0 and EUR row 1. The label puts the
        // name first and the code in brackets.
        QCOMPARE(model.data(model.index(1), CurrencyListModel::LabelRole).toString(),
                 u"Euro (EUR)"_s);
        QCOMPARE(model.data(model.index(0), CurrencyListModel::CodeRole).toString(), u"USD"_s);

        // The answer's currency, found in the configuration.
        QSignalSpy shown(&model, &CurrencyListModel::shownCurrencyChanged);
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        // Only asks that the change was announced at least once, leaving the number of signals
        // open.
        QVERIFY(shown.count() > 0);
        QCOMPARE(model.shownLabel(), u"Euro (EUR)"_s);
        QCOMPARE(model.shownRow(), 1);
        // A picked currency names the prices once an answer in it is shown; until then (or
        // when its search failed) the cards still show the answer's.
        results.updateCurrency({u"GBP"_s, u"British Pound"_s});
        QCOMPARE(model.shownLabel(), u"Euro (EUR)"_s);
        AvailResponse inPounds = test::answerWith(test::sampleOffers());
        // The configuration lists only USD and EUR, so the name "British Pound" expected next can
        // only come from the currency picked above.
        inPounds.selection.currencyCode = u"GBP"_s;
        results.setAvailResponse(inPounds);
        QCOMPARE(model.shownLabel(), u"British Pound (GBP)"_s);
        // A currency the configuration does not list has no row.
        QCOMPARE(model.shownRow(), -1);
        // A later search in another currency (the panel's own) is named by its answer.
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QCOMPARE(model.shownLabel(), u"Euro (EUR)"_s);
    }
};

// Supplies a main() that runs the slots with a QCoreApplication, so no display is needed. The moc
// include after it is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestResultsLogic)
#include "tst_resultslogic.moc"
