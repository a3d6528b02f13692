/*
 * Shows each summary card in a small QML page and checks what can be seen of it: texts,
 * visibility, sizes, order and the signals its buttons send. A test builds its record, page()
 * wraps the card's QML, and the harness creates the page with the record as an initial property.
 * After showAndSettle() has laid it out, items are looked up by object name and compared with the
 * record. Positions are compared in scene coordinates, so that items with different parents can be
 * set against each other and against the mirrored layout. Changes made later go through properties
 * of the page or the card.
 */
#include "BookingStandin.h"
#include "QuickHarness.h"
#include "TestEnvironment.h"

#include "components/PriceFormatter.h"
#include "features/summary/CostsViewModel.h"
#include "features/summary/SummaryDisplay.h"
#include "features/summary/SummaryRecords.h"
#include "models/availability/SearchCriteria.h"
#include "models/availability/VehicleResponse.h"
#include "shell/UserDefaultsService.h"

#include <QJsonDocument>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::QuickHarness;

namespace {

// A white page holding one view, `rightToLeft` mirroring it.
QByteArray page(const char *view)
{
    // The snippet lands inside the Rectangle, whose closing brace is added at the end. It must
    // give its root the id "view", or the alias has no target and the page fails to load. It takes
    // its record from a property such as page.costs, which the test sets from C++. childrenInherit
    // carries the mirroring down from the page into the card.
    return QByteArray(R"qml(
        import QtQuick
        import Tarvo
        Rectangle {
            id: page
            property bool rightToLeft: false
            property rentalCostsSummary costs
            property locationSummary where
            property searchCriteria criteria
            property vehicle car
            property alias view: view
            color: "white"
            LayoutMirroring.enabled: page.rightToLeft
            LayoutMirroring.childrenInherit: true
        )qml")
           + view + "\n}";
}

QList<QQuickItem *> shown(QQuickItem *root, const QString &name)
{
    return QuickHarness::findAll(root, name);
}

// Falls back to findChild() when findAll() returns nothing. The marker "<missing>" keeps an item
// that does not exist apart from one whose text is empty, so a comparison with an empty string
// cannot pass by accident.
QString textOf(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> items = shown(root, name);
    QQuickItem *item = items.isEmpty() ? root->findChild<QQuickItem *>(name) : items.first();
    return item ? item->property("text").toString() : u"<missing>"_s;
}

// Gives the edges as they lie on screen, so left and right stay physical sides when the layout is
// mirrored.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// isVisible() is also false when a parent is hidden, so a row inside a hidden section counts as
// not shown. A missing item gives false as well.
bool isShown(QObject *root, const QString &name)
{
    auto *item = root->findChild<QQuickItem *>(name);
    return item && item->isVisible();
}

void mirror(QuickHarness &harness, QObject *root)
{
    // The page is laid out again before returning, as callers compare positions next. A failed
    // QVERIFY marks the test as failed but leaves only this helper; the caller's following lines
    // still run.
    root->setProperty("rightToLeft", true);
    QVERIFY(harness.showAndSettle());
}

// The offer of the stand-in's search, as the results list holds it.
Vehicle offer(const test::BookingStandin &booking, int index)
{
    // The vehicle is written back to JSON bytes because the decoder reads bytes, so the car passes
    // through the same VehicleResponse decoding and conversion to Vehicle as text from the service
    // would.
    const QJsonObject json = booking.avail[u"vehicles"_s][index].toObject();
    return Vehicle(
        json::decode<VehicleResponse>(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

// Stands for a location without a name in criteria(), as against one whose name is empty.
const QString noName = u"<no name>"_s;

// A null name gives no location at all.
SearchCriteria criteria(const QString &pickup, const QString &dropoff)
{
    // Three cases for each place: a null string leaves the location out, noName gives a location
    // whose name is not set, and anything else, the empty string included, becomes its name. The
    // checks therefore use isNull(); isEmpty() would lose the empty name.
    SearchCriteria made;
    if (!pickup.isNull()) {
        Location location;
        if (pickup != noName)
            location.name = pickup;
        made.pickupLocation = location;
    }
    if (!dropoff.isNull()) {
        Location location;
        if (dropoff != noName)
            location.name = dropoff;
        made.dropoffLocation = location;
    }
    // 10:00 UTC is the same calendar day in zones from ten hours behind to almost fourteen ahead,
    // so a card reading the date in such a local zone still prints 05/03 and 08/03.
    made.pickupDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    made.pickupTime = u"10:00"_s;
    made.dropoffDate = QDateTime(QDate(2026, 3, 8), QTime(10, 0), Qt::UTC);
    made.dropoffTime = u"10:00"_s;
    return made;
}

// The search card on its page, shown; null when it could not be made.
QObject *showSearchCard(QuickHarness &harness, const SearchCriteria &criteria)
{
    // The card gets the page's width less 16 on either side. This is the room it is offered, not
    // necessarily what it fills; searchCardWidth() tells the two apart.
    QObject *root = harness.create(page(R"qml(
        LocationSummaryView {
            id: view
            x: 16; y: 16; width: page.width - 32
            searchCriteria: page.criteria
        })qml"),
                                   {{u"criteria"_s, QVariant::fromValue(criteria)}});
    // Also null when the page was made but did not settle, so one QVERIFY(root) in the caller
    // covers both.
    return root && harness.showAndSettle() ? root : nullptr;
}

} // namespace

class TestSummaryViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Held in a member so that it outlasts this function and serves the whole run. It is made
        // before the first identifier is stored.
        m_settings = std::make_unique<test::IsolatedSettings>();
        UserDefaultsService::shared().setPtid(u"host-test"_s);
    }

    void costsCardFromAStandinAnswer()
    {
        test::BookingStandin booking;
        // The view model reads the identifiers at each fetch, so the session has to be stored
        // before fetchCosts().
        UserDefaultsService::shared().setTarvoSessionId(booking.session);
        // An offer sold at a discount, so with a price to strike out.
        int index = 0;
        // Walks through the offers until the first price of one has a discount. An index past the
        // end of the array yields an empty object, which has none either, so the bound is what
        // ends the search: when index 7 fails, ++index gives 8 and the test stops here.
        while (
            !booking.avail[u"vehicles"_s][index][u"prices"_s][0].toObject().contains(u"discount"_s))
            QVERIFY(++index < 8);
        const Vehicle car = offer(booking, index);
        CostsViewModel model;
        test::await(model.fetchCosts(booking.referenceAvail, booking.offerReference(index)));
        QVERIFY(model.hasCosts());
        const CostsSummary &costs = *model.costs();
        // The lines below read the base price, the fees and the second extra without asking again,
        // so an answer lacking them has to end the test here.
        QVERIFY(costs.rentalSummary.basePrice);
        QVERIFY(costs.rentalSummary.fees && !costs.rentalSummary.fees->isEmpty());
        QVERIFY(costs.bundles.size() >= 2 && costs.extras.size() >= 2);

        RentalCostsSummary summary;
        summary.vehicle = car;
        summary.rentalSummary = costs.rentalSummary;
        summary.vehiclePrice = costs.rentalSummary.basePrice->cost;
        summary.selectedBundle = costs.bundles.last();
        // Two quantities, 2 and 0: one row's total must be twice the unit price, and the other
        // shows that this card keeps an extra nobody took.
        Extra taken = costs.extras[0];
        taken.quantity = 2;
        Extra left = costs.extras[1];
        left.quantity = 0;
        summary.selectedExtras = {taken, left};
        summary.currentTotalCost = costs.rentalSummary.totalPrice.cost;

        QuickHarness harness;
        QObject *root = harness.create(page(R"qml(
            RentalCostsSummaryView {
                id: view
                x: 16; y: 16; width: page.width - 32
                rentalCostsSumary: page.costs
            })qml"),
                                       {{u"costs"_s, QVariant::fromValue(summary)}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *view = root->property("view").value<QQuickItem *>();

        QCOMPARE(textOf(view, u"costsHeading"_s), u"Your rental"_s);
        QCOMPARE(textOf(view, u"costsCarText"_s), car.name + u" or similar "_s + car.vehicleSize);
        // The price before the discount, struck out by a line as wide as it.
        const OriginalPrice original = car.firstPrice()->discount->originalPrice;
        // The comparison price needs both the car's original price and the vehicle price set
        // above, in one currency and with the original higher.
        QVERIFY(isShown(view, u"comparisonPrice"_s));
        QCOMPARE(textOf(view, u"comparisonPrice"_s),
                 twoDecimalPrice(original.symbol, original.amount));
        auto *struck = view->findChild<QQuickItem *>(u"comparisonPrice"_s);
        QCOMPARE(struck->childItems().size(), 1);
        QCOMPARE(struck->childItems().first()->width(), struck->width());
        QCOMPARE(textOf(view, u"vehiclePrice"_s),
                 twoDecimalPrice(summary.vehiclePrice->symbol, summary.vehiclePrice->amount));
        QCOMPARE(textOf(view, u"rentalDays"_s), u"Price for %1 days"_s.arg(car.duration));

        // One row per fee, in the answer's order: "Included" or its amount.
        const QList<QQuickItem *> fees = shown(view, u"feeRow"_s);
        QCOMPARE(fees.size(), costs.rentalSummary.fees->size());
        for (qsizetype i = 0; i < fees.size(); ++i) {
            const RentalFee &fee = costs.rentalSummary.fees->at(i);
            QCOMPARE(textOf(fees[i], u"feeName"_s), fee.name);
            // A fee that does not say whether it is included counts as not included and shows its
            // amount.
            QCOMPARE(textOf(fees[i], u"feeAmount"_s),
                     fee.includedInRate.value_or(false)
                         ? u"Included"_s
                         : twoDecimalPrice(fee.amount.symbol, fee.amount.amount));
        }
        QCOMPARE(textOf(view, u"bundleName"_s), summary.selectedBundle->text.name);
        const Cost &bundle = summary.selectedBundle->bundlePrice.cost;
        QCOMPARE(textOf(view, u"bundlePrice"_s), twoDecimalPrice(bundle.symbol, bundle.amount));

        // Both extras as given, with their line totals.
        QList<QQuickItem *> extras = shown(view, u"extraRow"_s);
        QCOMPARE(extras.size(), 2);
        const Cost &unit = taken.extraPrice.cost;
        QCOMPARE(textOf(extras[0], u"extraQuantity"_s), u"2x"_s);
        QCOMPARE(textOf(extras[0], u"extraName"_s), taken.text.name);
        // The row shows the line total, not the unit price: at quantity 2 a unit price of 7.50
        // reads 15.00.
        QCOMPARE(textOf(extras[0], u"extraPrice"_s), twoDecimalPrice(unit.symbol, 2 * unit.amount));
        QCOMPARE(textOf(extras[1], u"extraQuantity"_s), u"0x"_s);
        QCOMPARE(textOf(extras[1], u"extraPrice"_s),
                 twoDecimalPrice(left.extraPrice.cost.symbol, 0));
        // Each row one line high, one below the other (the layout once kept a wrapped name's
        // height from its zero-width pass and drew rows over each other).
        for (const QList<QQuickItem *> &rows : {fees, extras}) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QVERIFY(rows[i]->height() < 40);
                // Rows may touch: each has to start at or below the bottom edge of the one before
                // it. The first has none above it.
                if (i > 0)
                    QVERIFY(rows[i]->mapToScene({0, 0}).y()
                            >= rows[i - 1]->mapToScene({0, 0}).y() + rows[i - 1]->height());
            }
        }
        QVERIFY(isShown(view, u"totalSection"_s));
        QCOMPARE(textOf(view, u"totalAmount"_s), twoDecimalPrice(summary.currentTotalCost->symbol,
                                                                 summary.currentTotalCost->amount));
        QVERIFY(harness.showAndSettle());
        harness.screenshot(u"summary_costs_card"_s);

        // The information button reaches the owner.
        QSignalSpy info(view, SIGNAL(selectedProtectionAction()));
        // A real click at the button's place in the window, so it also fails if something lies
        // over the button or the layout has moved it away.
        QTest::mouseClick(
            &harness.window(), Qt::LeftButton, {},
            QuickHarness::centreOf(view->findChild<QQuickItem *>(u"bundleInfoButton"_s)));
        QCOMPARE(info.size(), 1);

        mirror(harness, root);
        harness.screenshot(u"summary_costs_card_rtl"_s);

        // The checkout's card: no total; a card without a summary: "0.00" and the divider.
        summary.currentTotalCost.reset();
        // The page holds its own copy of the record; resetting the total in the C++ variable
        // changes nothing on screen until the property is set again. Visibility follows from
        // bindings as soon as it is, so these checks need no new layout pass.
        root->setProperty("costs", QVariant::fromValue(summary));
        QVERIFY(!isShown(view, u"totalSection"_s));
        // The flag alone empties the card: the page's record still holds the car, fees and extras,
        // yet none of them may show.
        view->setProperty("hasSummary", false);
        QCOMPARE(textOf(view, u"vehiclePrice"_s), u"0.00"_s);
        QVERIFY(!isShown(view, u"costsCarText"_s));
        QVERIFY(!isShown(view, u"rentalDays"_s));
        QVERIFY(!isShown(view, u"comparisonPrice"_s));
        QVERIFY(!isShown(view, u"bundleRow"_s));
        QVERIFY(shown(view, u"feeRow"_s).isEmpty());
        QVERIFY(shown(view, u"extraRow"_s).isEmpty());
        QVERIFY(isShown(view, u"costsDivider"_s));
    }

    void searchCardLines_data()
    {
        QTest::addColumn<QString>("pickup");
        QTest::addColumn<QString>("dropoff");
        QTest::addColumn<QStringList>("names");
        // QFETCH hands the string on still null, which criteria() needs to tell it from the empty
        // one.
        const QString none; // null: no location at all
        // Without a named pick-up the card shows no name at all, even though the drop-off has one.
        QTest::newRow("no pick-up") << none << u"Cork"_s << QStringList();
        QTest::newRow("pick-up without a name") << noName << u"Cork"_s << QStringList();
        QTest::newRow("no drop-off") << u"Dublin"_s << none << QStringList{u"Dublin"_s};
        QTest::newRow("drop-off without a name")
            << u"Dublin"_s << noName << QStringList{u"Dublin"_s};
        // The second line appears only if the drop-off's name differs from the pick-up's, so a
        // return to the same place is named once.
        QTest::newRow("same place") << u"Dublin"_s << u"Dublin"_s << QStringList{u"Dublin"_s};
        QTest::newRow("two places") << u"Dublin Airport"_s << u"Cork City"_s
                                    << QStringList{u"Dublin Airport"_s, u"Cork City"_s};
        // A name that is there counts, though empty: an empty line, and another name after it.
        QTest::newRow("pick-up with an empty name")
            << u""_s << u"Cork"_s << QStringList{QString(), u"Cork"_s};
        QTest::newRow("drop-off with an empty name")
            << u"Dublin"_s << u""_s << QStringList{u"Dublin"_s, QString()};
        // Two empty names are equal, so the same rule leaves a single line, and that line is
        // empty.
        QTest::newRow("both names empty") << u""_s << u""_s << QStringList{QString()};
    }

    void searchCardLines()
    {
        QFETCH(QString, pickup);
        QFETCH(QString, dropoff);
        QFETCH(QStringList, names);
        QuickHarness harness;
        QObject *root = showSearchCard(harness, criteria(pickup, dropoff));
        QVERIFY(root);
        auto *view = root->property("view").value<QQuickItem *>();
        QStringList shownNames;
        // Visits the pick-up first, so the comparison below also fixes which name belongs to which
        // line. Hidden lines are left out of the list, while a visible line with no text adds an
        // empty entry.
        for (const QString &line : {u"summaryPickupName"_s, u"summaryDropoffName"_s}) {
            if (isShown(view, line))
                shownNames.append(textOf(view, line));
        }
        QCOMPARE(shownNames, names);
        // The dates and both symbols are there in each row, whatever names are missing.
        QCOMPARE(textOf(view, u"summaryDates"_s), u"05/03 10:00 - 08/03 10:00"_s);
        QVERIFY(isShown(view, u"editSymbol"_s));
        QVERIFY(isShown(view, u"routeSymbol"_s));
        if (names.size() == 2) {
            harness.screenshot(u"summary_search_card"_s);
            // The route symbol leads and the edit symbol trails, on the right in right-to-left.
            auto *route = view->findChild<QQuickItem *>(u"routeSymbol"_s);
            auto *edit = view->findChild<QQuickItem *>(u"editSymbol"_s);
            // Left edges in the scene, since x() alone is relative to each symbol's own parent.
            QVERIFY(route->mapToScene({0, 0}).x() < edit->mapToScene({0, 0}).x());
            mirror(harness, root);
            QVERIFY(route->mapToScene({0, 0}).x() > edit->mapToScene({0, 0}).x());
            harness.screenshot(u"summary_search_card_rtl"_s);
        }
    }

    // A name line stretches the card over the width it is given; the dates line alone keeps
    // it as wide as its content, centred, with the edit symbol right after the dates and the
    // border right after the symbol.
    void searchCardWidth_data()
    {
        // Only the pick-up varies, as the test passes no drop-off; a null pick-up leaves the dates
        // as the only line.
        QTest::addColumn<QString>("pickup");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("fullWidth");
        QTest::newRow("dates alone") << QString() << false << false;
        QTest::newRow("dates alone, right-to-left") << QString() << true << false;
        QTest::newRow("with a name") << u"Dublin"_s << false << true;
        QTest::newRow("with a name, right-to-left") << u"Dublin"_s << true << true;
    }

    void searchCardWidth()
    {
        QFETCH(QString, pickup);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, fullWidth);
        QuickHarness harness;
        QObject *root = showSearchCard(harness, criteria(pickup, QString()));
        QVERIFY(root);
        // Mirroring comes before the rectangles are taken, because they are plain copies that do
        // not follow a later layout.
        if (rightToLeft)
            mirror(harness, root);
        auto *view = root->property("view").value<QQuickItem *>();
        // The view's own rectangle is the room it was offered; the border inside it shows how much
        // the card really takes.
        const QRectF offered = sceneRect(view);
        auto *borderItem = view->findChild<QQuickItem *>(u"summaryBorder"_s);
        QVERIFY(borderItem);
        const QRectF border = sceneRect(borderItem);
        const QRectF dates = sceneRect(view->findChild<QQuickItem *>(u"summaryDates"_s));
        const QRectF edit = sceneRect(view->findChild<QQuickItem *>(u"editSymbol"_s));
        const QRectF route = sceneRect(view->findChild<QQuickItem *>(u"routeSymbol"_s));
        if (fullWidth) {
            QCOMPARE(border.width(), offered.width());
        } else {
            QVERIFY(border.width() < offered.width());
            // The implicit width is what the content asks for, so the border is exactly that wide.
            // Equal space on both sides, checked next, means it is centred.
            QCOMPARE(border.width(), view->implicitWidth());
            QCOMPARE(border.left() - offered.left(), offered.right() - border.right());
            // The dates, then the symbol at the usual distance, then the card's margin.
            const qreal gap =
                rightToLeft ? dates.left() - edit.right() : edit.left() - dates.right();
            QCOMPARE(gap, 20.0);
        }
        // Whatever its width, the route symbol leads and the edit symbol trails, each at the
        // same distance from its edge of the border.
        const qreal leadingMargin =
            rightToLeft ? border.right() - route.right() : route.left() - border.left();
        const qreal trailingMargin =
            rightToLeft ? edit.left() - border.left() : border.right() - edit.right();
        QVERIFY(leadingMargin > 0);
        QCOMPARE(trailingMargin, leadingMargin);
        // Makes the row's name fit for a file name: "dates alone, right-to-left" becomes
        // "dates_alone_right_to_left". Each row thus gets its own screenshot.
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.remove(u',').replace(u' ', u'_').replace(u'-', u'_');
        harness.screenshot(u"summary_search_card_width_"_s + name);
    }

    void searchCardElidesALongName()
    {
        QuickHarness harness;
        const QString longName = u"Dublin Airport Terminal 2 Arrivals Hall Car Rental Centre"_s;
        // With the same name for both places only the pick-up line shows, so one long line is
        // under test.
        QObject *root = showSearchCard(harness, criteria(longName, longName));
        QVERIFY(root);
        auto *view = root->property("view").value<QQuickItem *>();
        auto *name = view->findChild<QQuickItem *>(u"summaryPickupName"_s);
        QVERIFY(name->property("truncated").toBool());
        auto *edit = view->findChild<QQuickItem *>(u"editSymbol"_s);
        // The name has to give way, not the symbol: its right edge stays within the card and it
        // keeps its full implicit width.
        QVERIFY(edit->mapToScene({edit->width(), 0}).x()
                <= view->mapToScene({view->width(), 0}).x());
        QCOMPARE(edit->width(), edit->implicitWidth());
        harness.screenshot(u"summary_search_card_long_name"_s);
    }

    void selectedCarCard()
    {
        test::BookingStandin booking;
        QuickHarness harness;
        // Has to come before the page is created, because the images start loading through this
        // engine as soon as their sources are set.
        booking.standin.routeEngine(harness.engine());
        Vehicle car = offer(booking, 0);
        QVERIFY(car.pictureUrl().scheme() == u"https"_s);
        QObject *root = harness.create(page(R"qml(
            SelectedCarView {
                id: view
                x: 16; y: 16; width: page.width - 32
                vehicle: page.car
            })qml"),
                                       {{u"car"_s, QVariant::fromValue(car)}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *view = root->property("view").value<QQuickItem *>();
        QCOMPARE(textOf(view, u"carName"_s), car.name);
        // The size is named only as part of "or similar"; a car without that flag leaves the text
        // empty.
        QCOMPARE(textOf(view, u"carSimilar"_s),
                 car.orSimilar ? u"or similar "_s + car.vehicleSize : QString());
        auto *picture = view->findChild<QQuickItem *>(u"selectedCarPicture"_s);
        // Searched for inside the picture, since the vendor's logo has an inner item called
        // "image" too.
        auto *image = picture->findChild<QQuickItem *>(u"image"_s);
        // Pictures load asynchronously, so a settled layout does not mean they are there; the test
        // waits up to ten seconds for each.
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, 10000); // Image.Ready
        auto *logo = view->findChild<QQuickItem *>(u"selectedCarVendorLogo"_s);
        QTRY_COMPARE_WITH_TIMEOUT(
            logo->findChild<QQuickItem *>(u"image"_s)->property("status").toInt(), 1, 10000);
        QCOMPARE(isShown(view, u"fuelPolicyName"_s),
                 SummaryDisplay::fuelPolicyName(car).has_value());
        QVERIFY(harness.showAndSettle());
        harness.screenshot(u"summary_selected_car"_s);
        mirror(harness, root);
        harness.screenshot(u"summary_selected_car_rtl"_s);

        // A picture that is not there: the note in its place; a plain-http one is never asked.
        booking.standin.redirect->clearSent();
        // "x.svg" becomes "x-missing.svg", an address with no picture behind it. The logo keeps
        // its host and changes only to plain http, so it is the scheme that makes the card leave
        // its source empty.
        car.pictureURL = car.pictureURL->replace(u".svg"_s, u"-missing.svg"_s);
        car.vendorImage = u"http://"_s + QUrl(car.vendorImage).host() + u"/logo.svg"_s;
        root->setProperty("car", QVariant::fromValue(car));
        // Waiting for the failure also gives a request for the logo time to go out, which the loop
        // over the sent requests would then catch.
        QTRY_VERIFY_WITH_TIMEOUT(isShown(picture, u"imageFailure"_s), 10000);
        QVERIFY(!logo->findChild<QQuickItem *>(u"image"_s)->property("source").toUrl().isValid());
        for (const auto &sent : booking.standin.redirect->sent())
            QCOMPARE(sent.url.scheme(), u"https"_s);
        root->setProperty("rightToLeft", false);
        QVERIFY(harness.showAndSettle());
        harness.screenshot(u"summary_selected_car_failed"_s);

        // No car: nothing, and no room taken.
        view->setProperty("hasVehicle", false);
        QVERIFY(!view->isVisible());
    }

    void pickupDropoffSummary()
    {
        // The date texts are shown as given, so they need no particular format. The drop-off has
        // no phone, for the check on its empty line.
        LocationSummary where;
        where.pickupLocation.name = u"Dublin Airport"_s;
        where.pickupLocation.phone = u"+353 1 234 5678"_s;
        where.pickupDateTime = u"Thu 05 Mar 10:00 AM"_s;
        where.dropoffLocation.name = u"Cork City Centre, Parnell Place"_s;
        where.dropoffLocation.phone = QString();
        where.dropoffDateTime = u"Sun 08 Mar 10:00 AM"_s;

        QuickHarness harness;
        // The record is filled from the start but hasSummary is false: the flag decides what is
        // shown, not the record's content.
        QObject *root = harness.create(page(R"qml(
            PickupDropoffSummaryView {
                id: view
                x: 16; y: 16; width: page.width - 32
                summary: page.where
                hasSummary: false
            })qml"),
                                       {{u"where"_s, QVariant::fromValue(where)}});
        QVERIFY(root);
        QVERIFY(harness.showAndSettle());
        auto *view = root->property("view").value<QQuickItem *>();
        auto *bar = view->findChild<QQuickItem *>(u"timelineBar"_s);
        auto *stops = view->findChild<QQuickItem *>(u"stops"_s);

        // Without a summary: the heading, the button and two dots touching.
        QCOMPARE(textOf(view, u"pickupDropoffHeading"_s), u"Pick-up & drop-off"_s);
        QVERIFY(isShown(view, u"mapButton"_s));
        QVERIFY(!stops->isVisible());
        // The bar joins the two dots, so a height of 0 is what makes them touch.
        QCOMPARE(bar->height(), 0.0);
        harness.screenshot(u"summary_pickup_dropoff_empty"_s);

        view->setProperty("hasSummary", true);
        // Heights come from the layout, so it has to settle before they are compared; visibility
        // alone would not need it.
        QVERIFY(harness.showAndSettle());
        QVERIFY(stops->isVisible());
        // Rules out stops that were never laid out: at height 0 the next check would hold as 0 =
        // 0. Stops 120 high ask for a bar of 90.
        QVERIFY(stops->height() > 50);
        QCOMPARE(bar->height(), 0.75 * stops->height());
        auto *pickupStop = view->findChild<QQuickItem *>(u"pickupStop"_s);
        auto *dropoffStop = view->findChild<QQuickItem *>(u"dropoffStop"_s);
        QCOMPARE(textOf(pickupStop, u"stopDateTime"_s), where.pickupDateTime);
        QCOMPARE(textOf(pickupStop, u"stopName"_s), where.pickupLocation.name);
        QCOMPARE(textOf(pickupStop, u"stopPhone"_s), where.pickupLocation.phone);
        QCOMPARE(textOf(dropoffStop, u"stopName"_s), where.dropoffLocation.name);
        // An empty phone keeps its line.
        QVERIFY(isShown(dropoffStop, u"stopPhone"_s));
        QVERIFY(dropoffStop->findChild<QQuickItem *>(u"stopPhone"_s)->height() > 0);
        harness.screenshot(u"summary_pickup_dropoff"_s);

        // "Map" asks the owner, each time.
        QSignalSpy map(view, SIGNAL(mapRequested()));
        auto *button = view->findChild<QQuickItem *>(u"mapButton"_s);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(button));
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(button));
        QCOMPARE(map.size(), 2);
        // Keys go to the item that has the focus, so the button takes it first. Return must then
        // send the same signal as a click, raising the count from 2 to 3.
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&harness.window(), Qt::Key_Return);
        QCOMPARE(map.size(), 3);

        mirror(harness, root);
        harness.screenshot(u"summary_pickup_dropoff_rtl"_s);

        // The line keeps its last height while the stops are gone.
        const qreal last = bar->height();
        view->setProperty("hasSummary", false);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(bar->height(), last);
    }

private:
    // Shared by the tests of this class and released with the test object.
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

// Unlike the tests without a window, these need a full GUI application for windows, input and
// screenshots.
QTEST_MAIN(TestSummaryViews)
#include "tst_summaryviews.moc"
