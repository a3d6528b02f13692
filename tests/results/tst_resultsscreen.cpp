#include "Await.h"
#include "Direction.h"
#include "FixtureNetwork.h"
#include "QuickHarness.h"
#include "ResultsTestData.h"
#include "ShadowChecks.h"
#include "TestEnvironment.h"

#include "features/results/RangeSliderLogic.h"
#include "features/results/ResultsViewModel.h"
#include "network/NetworkManager.h"
#include "shell/ConfigViewModel.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

const QByteArray cardDocument = R"(
import QtQuick
import Tarvo
CarResultCard {
    width: 358
}
)";

const QByteArray sheetDocument = R"(
import QtQuick
import Tarvo
FiltersAndSortView {}
)";

// The sheet on a page that mirrors with `rightToLeft`.
const QByteArray mirroredSheetDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property ResultsViewModel results
    property bool rightToLeft: false
    LayoutMirroring.enabled: host.rightToLeft
    LayoutMirroring.childrenInherit: true
    FiltersAndSortView {
        anchors.fill: parent
        results: host.results
    }
}
)";

const QByteArray currencyDocument = R"(
import QtQuick
import Tarvo
CurrencyListView {
    id: list
    property alias config: currencies.config
    property var pickedCodes: []
    model: CurrencyListModel { id: currencies }
    onPicked: (currency) => list.pickedCodes = list.pickedCodes.concat([currency.code])
}
)";

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : u"<missing>"_s;
}

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x1e, 0x88, 0xe5));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A fresh address per test row: Qt Quick caches pictures by address for the whole process.
QUrl pictureAddress()
{
    static int next = 0;
    return QUrl(u"https://pictures.example.com/card-car-%1.png"_s.arg(++next));
}

} // namespace

class TestResultsScreen : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    // Items hidden by their own `visible` are still found here.
    QQuickItem *anyItem(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = anyItem(child, name))
                return found;
        return nullptr;
    }
    bool tap(const QString &name) { return m_harness->tap(name); }
    // A finger drag from `from` to `to` in steps, as the knobs see it.
    void drag(QPoint from, QPoint to)
    {
        QWindow *window = &m_harness->window();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QTest::mouseMove(window, at, 10);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, to, 10);
    }

private Q_SLOTS:
    void cardShowsTheOffer_data()
    {
        QTest::addColumn<int>("offer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orSimilar");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("days");

        QTest::newRow("automatic with mileage")
            << 0 << u"Volkswagen ID.4"_s << u"or similar Compact SUV"_s
            << QStringList{u"5 doors"_s, u"5 seats"_s, u"Unlimited"_s, u"Automatic"_s,
                           u"Electric"_s}
            << u"£217.01"_s << u"Price for 3 days"_s;
        QTest::newRow("manual without mileage")
            << 1 << u"Ford Fiesta"_s << QString()
            << QStringList{u"3 doors"_s, u"4 seats"_s, u"Manual"_s, u"Petrol"_s} << u"€45.00"_s
            << u"Price for 3 days"_s;
        // Counts that are no numbers leave their chips without text; no price reads 0.00;
        // markup in a name is shown as it is.
        QTest::newRow("no numbers, no price, markup in the name")
            << 2 << u"<b>Mystery</b> van"_s
            << u"or similar "_s
            // A car built from an offer always has a fuel type, empty when the offer had none.
            << QStringList{QString(), QString(), u"Automatic"_s, QString()} << u"0.00"_s
            << u"Price for 3 days"_s;
    }
    void cardShowsTheOffer()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        QFETCH(int, offer);
        QFETCH(QStringList, chips);
        QFETCH(QString, price);
        test::QuickHarness harness;
        m_harness = &harness;
        const Vehicle vehicle(test::decodeOffer(test::sampleOffers().at(offer)));
        QObject *card =
            harness.create(cardDocument, {{u"vehicle"_s, QVariant::fromValue(vehicle)}});
        QVERIFY(card);
        QVERIFY(harness.showAndSettle());

        QTEST(textOf(item(u"carName"_s)), "name");
        QCOMPARE(item(u"carName"_s)->property("textFormat").toInt(), int(Qt::PlainText));
        QTEST(textOf(item(u"orSimilarLine"_s)), "orSimilar");
        QTEST(textOf(item(u"daysText"_s)), "days");

        QQuickItem *features = item(u"vehicleFeatures"_s);
        QVERIFY(features);
        QStringList shown;
        for (const char *chip :
             {"doorsChip", "seatsChip", "mileageChip", "transmissionChip", "fuelChip"}) {
            QQuickItem *chipItem = anyItem(features, QString::fromLatin1(chip));
            QVERIFY(chipItem);
            if (chipItem->isVisible())
                shown.append(textOf(anyItem(chipItem, u"chipText"_s)));
        }
        QCOMPARE(shown, chips);

        // The information symbol is in the system gray.
        QCOMPARE(item(u"importantInfoButton"_s)->property("iconColor").value<QColor>(),
                 QColor(0x8e, 0x8e, 0x93));
        // The offers have no picture addresses: both slots wait with their spinner.
        for (const QString &slot : {u"carPicture"_s, u"vendorLogo"_s}) {
            QQuickItem *spinner = anyItem(item(slot), u"pictureWaiting"_s);
            QVERIFY2(spinner && spinner->isVisible(), qPrintable(slot));
        }

        QQuickItem *priceItem = anyItem(harness.window().contentItem(), u"priceText"_s);
        QVERIFY(priceItem);
        QCOMPARE(priceItem->isVisible(), !price.isEmpty());
        if (!price.isEmpty())
            QCOMPARE(textOf(priceItem), price);

        // Each button reports its own tap, once.
        QSignalSpy deal(card, SIGNAL(action()));
        QSignalSpy info(card, SIGNAL(getImportantInfo()));
        QVERIFY(tap(u"viewDealButton"_s));
        QVERIFY(tap(u"importantInfoButton"_s));
        QCOMPARE(deal.count(), 1);
        QCOMPARE(info.count(), 1);
        // The rest of the card does not react.
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(item(u"carName"_s)));
        QCOMPARE(deal.count() + info.count(), 2);
        harness.screenshot(u"results_card_%1"_s.arg(offer));
        m_harness = nullptr;
    }

    void placeholderCardDoesNothing()
    {
        test::QuickHarness harness;
        m_harness = &harness;
        QObject *card =
            harness.create(cardDocument, {{u"vehicle"_s, QVariant::fromValue(Vehicle::sample())},
                                          {u"redacted"_s, true}});
        QVERIFY(card);
        QVERIFY(harness.showAndSettle());
        QSignalSpy deal(card, SIGNAL(action()));
        QSignalSpy info(card, SIGNAL(getImportantInfo()));
        // Both buttons are there and take the tap, as on a card without actions.
        for (const QString &name : {u"viewDealButton"_s, u"importantInfoButton"_s}) {
            QQuickItem *button = item(name);
            QVERIFY(button);
            QVERIFY2(button->isEnabled(), qPrintable(name));
        }
        QVERIFY(tap(u"viewDealButton"_s));
        QVERIFY(tap(u"importantInfoButton"_s));
        QCOMPARE(deal.count() + info.count(), 0);
        // Redaction is all there is to a placeholder: nothing on it is dimmed, and its
        // pictures show no spinner.
        for (QQuickItem *at = item(u"viewDealButton"_s); at; at = at->parentItem())
            QCOMPARE(at->opacity(), 1.0);
        QCOMPARE(
            test::QuickHarness::findAll(harness.window().contentItem(), u"pictureWaiting"_s).size(),
            0);
        harness.screenshot(u"results_card_placeholder"_s);
        m_harness = nullptr;
    }

    // The four rows stand 24 apart (the column's spacing and the padding of the rows around
    // it), inside 16 at the card's top and bottom; the car's picture is 200 wide and as high as
    // its shape makes it at that width, with room for the spinner until it loads; a picture that
    // fails leaves why, whole, beside the feature chips.
    void cardRowsAndPicture_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("status");
        QTest::addColumn<qreal>("pictureHeight");
        QTest::newRow("4:3 picture") << QSize(800, 600) << 200 << 150.0;
        QTest::newRow("wide picture") << QSize(640, 360) << 200 << 112.5;
        QTest::newRow("tall picture") << QSize(300, 400) << 200 << 800.0 / 3;
        QTest::newRow("picture that fails") << QSize() << 404 << -1.0; // as high as the note
    }
    void cardRowsAndPicture()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, status);
        QFETCH(qreal, pictureHeight);
        test::IsolatedSettings settings;
        test::useHostFont();
        test::FixtureNetwork network;
        NetworkManager::shared().setAccessManager(&network);
        const auto unroute =
            qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });
        const QUrl address = pictureAddress();
        network.serve(address, {status, pixels.isValid() ? pngOf(pixels) : QByteArray(), {}});
        VehicleResponse offer = test::decodeOffer(test::sampleOffers().at(0));
        Vehicle vehicle(offer);
        vehicle.pictureURL = address.toString();
        test::QuickHarness harness;
        m_harness = &harness;
        QObject *card =
            harness.create(cardDocument, {{u"vehicle"_s, QVariant::fromValue(vehicle)}});
        QVERIFY(card);
        QVERIFY(harness.showAndSettle());
        QQuickItem *picture = item(u"carPicture"_s);
        QVERIFY(picture);
        auto *image = picture->findChild<QQuickItem *>(u"image"_s);
        QVERIFY(image);
        if (status == 200)
            QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(anyItem(picture, u"imageFailure"_s)->isVisible(), 10000);
        QVERIFY(harness.waitUntilStill());

        if (status == 200) {
            QCOMPARE(picture->width(), 200.0);
        } else {
            QQuickItem *note = anyItem(picture, u"imageFailure"_s);
            QVERIFY(note->property("contentWidth").toReal() <= picture->width() + 0.5);
            QVERIFY(note->property("contentHeight").toReal() <= picture->height() + 0.5);
            QVERIFY(test::sceneRectOf(item(u"featureRow"_s))
                        .contains(test::sceneRectOf(picture).adjusted(0.5, 0.5, -0.5, -0.5)));
            QVERIFY(!test::sceneRectOf(picture).intersects(
                test::sceneRectOf(item(u"vehicleFeatures"_s))));
            pictureHeight = note->property("contentHeight").toReal();
        }
        QVERIFY2(qAbs(picture->height() - pictureHeight) < 0.5,
                 qPrintable(u"%1 high, not %2"_s.arg(picture->height()).arg(pictureHeight)));
        if (status == 200) {
            // Fitted in, the picture fills its slot: no band on any side.
            QVERIFY(qAbs(image->property("paintedWidth").toReal() - 200) < 0.5);
            QVERIFY(qAbs(image->property("paintedHeight").toReal() - pictureHeight) < 0.5);
        }

        // The card as high as its content (the harness stretches it over the window).
        auto *cardItem = qobject_cast<QQuickItem *>(card);
        const QRectF box = test::sceneRectOf(cardItem).adjusted(
            0, 0, 0, cardItem->implicitHeight() - cardItem->height());
        const QRectF title = test::sceneRectOf(item(u"titleRow"_s));
        const QRectF features = test::sceneRectOf(item(u"featureRow"_s));
        const QRectF vendor = test::sceneRectOf(item(u"vendorRow"_s));
        const QRectF deal = test::sceneRectOf(item(u"viewDealButton"_s));
        QCOMPARE(title.top() - box.top(), 16.0);
        QCOMPARE(features.top() - title.bottom(), 24.0);
        QCOMPARE(vendor.top() - features.bottom(), 24.0);
        QCOMPARE(deal.top() - vendor.bottom(), 24.0);
        QCOMPARE(box.bottom() - deal.bottom(), 16.0);
        // The picture's row is as high as the picture, when that is the higher of the two.
        QVERIFY(qAbs(features.height()
                     - qMax(pictureHeight, item(u"vehicleFeatures"_s)->implicitHeight()))
                < 0.5);
        harness.screenshot(u"results_card_rows_"_s
                           + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        m_harness = nullptr;
    }

    void filtersSheetDrivesTheViewModel()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        // Made before the harness, so it outlives the items that use it.
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QCOMPARE(results.selectedSortOption(), u"Recommended"_s);
        QObject *sheet =
            harness.create(sheetDocument, {{u"results"_s, QVariant::fromValue(&results)}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QSignalSpy dismissed(sheet, SIGNAL(dismissRequested()));

        // The groups come in the text order of their keys. Every heading stands from the start;
        // the options come with the first pass, and the column is laid out again after them.
        QTRY_VERIFY(item(u"option_vendorName_1"_s));
        QTRY_VERIFY(item(u"option_transmissionType_1"_s));
        const auto inKeyOrder = [this] {
            qreal lastY = -1;
            for (const QString &key :
                 {u"carCategory"_s, u"fuelPolicy"_s, u"fuelType"_s, u"mileage"_s,
                  u"passengerQuantity"_s, u"transmissionType"_s, u"vendorName"_s}) {
                QQuickItem *group = item(u"group_"_s + key);
                if (!group || group->parentItem()->y() <= lastY)
                    return false;
                lastY = group->parentItem()->y();
            }
            return true;
        };
        QTRY_VERIFY(inKeyOrder());
        // Nothing active yet: no count, no reset.
        QVERIFY(!item(u"filteredCount"_s));
        harness.screenshot(u"results_filters_sheet_open"_s);
        // The bar's white background casts a soft gray shadow, 5 points down.
        const QString barShadow = test::shadowMismatch(item(u"filtersBarShadow"_s),
                                                       {test::panelShadowColor(), 20, 0, 5, 30},
                                                       item(u"filtersBarBackground"_s));
        QVERIFY2(barShadow.isEmpty(), qPrintable(barShadow));

        // Transmission options in string order: "Automatic", "Manual".
        QCOMPARE(item(u"option_transmissionType_1"_s)->property("label").toString(), u"Manual"_s);
        QVERIFY(tap(u"option_transmissionType_1"_s));
        QCOMPARE(results.selectedFilterOptions().value(u"transmissionType"_s),
                 QSet<QString>{u"Manual"_s});
        // The count follows the tick at once, in its narrow column beside the button.
        QCOMPARE(textOf(item(u"filteredCount"_s)), u"2 cars available"_s);
        QTRY_VERIFY(item(u"filteredCount"_s)->width() > 0);
        QVERIFY(item(u"filteredCount"_s)->width() <= 100);
        QTRY_VERIFY(item(u"option_transmissionType_1"_s)->property("checked").toBool());
        // Elmstone has only an automatic now: dimmed and inert.
        QCOMPARE(item(u"option_vendorName_1"_s)->property("label").toString(), u"Elmstone"_s);
        QTRY_VERIFY(!item(u"option_vendorName_1"_s)->isEnabled());
        QVERIFY(tap(u"option_vendorName_1"_s));
        QVERIFY(!results.selectedFilterOptions().contains(u"vendorName"_s));
        // The lowest price of an option counts every price of the offers that have it.
        QCOMPARE(item(u"option_vendorName_2"_s)->property("trailing").toString(), u"€10"_s);

        // Sort by price, then reset: the ticks go, the sort stays, the sheet stays.
        QVERIFY(tap(u"sort_Price"_s));
        QCOMPARE(results.selectedSortOption(), u"Price"_s);
        QVERIFY(tap(u"resetFiltersButton"_s));
        QVERIFY(results.selectedFilterOptions().isEmpty());
        QVERIFY(!results.hasActiveFilters());
        QCOMPARE(results.selectedSortOption(), u"Price"_s);
        QTRY_VERIFY(!item(u"filteredCount"_s));
        QTRY_VERIFY(!item(u"option_transmissionType_1"_s)->property("checked").toBool());
        QCOMPARE(dismissed.count(), 0);
        // Nothing was applied: the list is the answer's, in the server's order.
        QCOMPARE(results.filteredVehicles()->count(), 4);

        // Tick "Manual" again and show the results: manual cars by price, and the sheet closes.
        QVERIFY(tap(u"option_transmissionType_1"_s));
        // The bar grows by the count and the reset: tap its button where it then stands.
        QTRY_VERIFY(item(u"resetFiltersButton"_s));
        QVERIFY(harness.waitUntilStill());
        QSignalSpy applied(&results, &ResultsViewModel::filtersApplied);
        QVERIFY(tap(u"showResultsButton"_s));
        QCOMPARE(dismissed.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 5000);
        const auto &shown = results.filteredVehicles()->vehicles();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).name, u"Ford Fiesta"_s);
        QCOMPARE(shown.at(1).name, u"Kia Ceed"_s);
        m_harness = nullptr;
    }

    // The sheet's measures: the column inset 16 and spaced 20, the blocks and the count with
    // the reset spaced 8, headings and rows of the groups 20 apart, the slider over the
    // column's width, a close symbol of the sheet's text size beside the title, and the last
    // row twice the inset clear of the bar at the end of the scroll.
    void sheetSpacing()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QObject *sheet =
            harness.create(sheetDocument, {{u"results"_s, QVariant::fromValue(&results)}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QTRY_VERIFY(item(u"option_vendorName_1"_s));
        QVERIFY(harness.waitUntilStill());
        const auto box = [this](const QString &name) {
            QQuickItem *found = item(name);
            return found ? test::sceneRectOf(found) : QRectF();
        };
        const qreal width = harness.window().width();

        const QRectF column = box(u"filtersColumn"_s);
        QCOMPARE(column.top(), 16.0);
        QCOMPARE(column.left(), 16.0);
        QCOMPARE(column.right(), width - 16);
        const QRectF title = box(u"filtersTitle"_s);
        QCOMPARE(title.top(), 16.0);
        QQuickItem *close = item(u"filtersCloseButton"_s);
        QVERIFY(close);
        auto *symbol = close->property("contentItem").value<QQuickItem *>();
        QVERIFY(symbol);
        QCOMPARE(symbol->property("font").value<QFont>().pixelSize(), 16);
        QCOMPARE(test::sceneRectOf(close).center().y(), title.center().y());

        const QRectF sortBy = box(u"sortByLabel"_s);
        QRectF first = box(u"sort_Recommended"_s);
        QRectF second = box(u"sort_Price"_s);
        if (second.top() < first.top())
            std::swap(first, second);
        QCOMPARE(first.top() - sortBy.bottom(), 8.0);
        QCOMPARE(second.top() - first.bottom(), 8.0);

        const QRectF slider = box(u"priceSlider"_s);
        QCOMPARE(slider.left(), column.left());
        QCOMPARE(slider.right(), column.right());

        // Heading, its rows and the next heading, each 20 below the one before.
        const QRectF fuelPolicy = box(u"group_fuelPolicy"_s);
        const QRectF firstOption = box(u"option_fuelPolicy_0"_s);
        QCOMPARE(firstOption.top() - fuelPolicy.bottom(), 20.0);
        QQuickItem *secondItem = item(u"option_fuelPolicy_1"_s);
        const QRectF lastOption = secondItem ? test::sceneRectOf(secondItem) : firstOption;
        if (secondItem)
            QCOMPARE(lastOption.top() - firstOption.bottom(), 20.0);
        QCOMPARE(box(u"group_fuelType"_s).top() - lastOption.bottom(), 20.0);

        // The count above "Reset filters", 8 apart.
        QVERIFY(tap(u"option_transmissionType_1"_s));
        QTRY_VERIFY(item(u"resetFiltersButton"_s));
        QVERIFY(harness.waitUntilStill());
        QCOMPARE(box(u"resetFiltersButton"_s).top() - box(u"filteredCount"_s).bottom(), 8.0);

        // Scrolled to the end, the last row stands twice the inset above the bar.
        QQuickItem *scroller = item(u"filtersScroller"_s);
        QVERIFY(scroller);
        scroller->setProperty("contentY",
                              scroller->property("contentHeight").toReal() - scroller->height());
        QVERIFY(harness.waitUntilStill());
        QCOMPARE(box(u"filtersBar"_s).top() - box(u"filtersColumn"_s).bottom(), 32.0);
        // The bar's background is rounded on all four corners and ends at the sheet's bottom
        // edge: the lower corners are seen, not cut off square by the edge.
        auto *sheetItem = qobject_cast<QQuickItem *>(sheet);
        QVERIFY(sheetItem);
        const QRectF barBackground = box(u"filtersBarBackground"_s);
        QCOMPARE(barBackground.bottom(), test::sceneRectOf(sheetItem).bottom());
        QCOMPARE(item(u"filtersBarBackground"_s)->property("radius").toReal(), 30.0);
        {
            const QImage shot = harness.window().grabWindow();
            const qreal scale = shot.devicePixelRatio();
            const QPoint corner = (barBackground.bottomLeft() + QPointF(1, -1)).toPoint() * scale;
            const QPoint inside = (barBackground.bottomLeft() + QPointF(30, -30)).toPoint() * scale;
            QCOMPARE(shot.pixelColor(inside), QColor(Qt::white));
            QVERIFY2(shot.pixelColor(corner) != QColor(Qt::white),
                     qPrintable(shot.pixelColor(corner).name()));
        }
        harness.screenshot(u"results_filters_sheet_end"_s);
        m_harness = nullptr;
    }

    // "Show results" keeps its place at the trailing end of the bar whether or not the count
    // and "Reset filters" stand at the leading end.
    void showResultsKeepsItsPlace_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left-to-right") << false;
        QTest::newRow("right-to-left") << true;
    }
    void showResultsKeepsItsPlace()
    {
        QFETCH(bool, rightToLeft);
        test::IsolatedSettings settings;
        test::useHostFont();
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QObject *sheet =
            harness.create(mirroredSheetDocument, {{u"results"_s, QVariant::fromValue(&results)},
                                                   {u"rightToLeft"_s, rightToLeft}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QTRY_VERIFY(item(u"option_transmissionType_1"_s));
        QVERIFY(harness.waitUntilStill());
        const qreal width = harness.window().width();
        const QRectF alone = test::sceneRectOf(item(u"showResultsButton"_s));
        QVERIFY(rightToLeft ? alone.left() < 40 : alone.right() > width - 40);

        QVERIFY(tap(u"option_transmissionType_1"_s));
        QTRY_VERIFY(item(u"resetFiltersButton"_s));
        QVERIFY(harness.waitUntilStill());
        const QRectF beside = test::sceneRectOf(item(u"showResultsButton"_s));
        QCOMPARE(beside.left(), alone.left());
        QCOMPARE(beside.right(), alone.right());
        // The count and the reset at the leading end, before the button.
        QQuickItem *count = item(u"filteredCount"_s);
        const QRectF countBox = test::sceneRectOf(count);
        QVERIFY(rightToLeft ? countBox.right() > width - 40 : countBox.left() < 40);
        test::verifyReadingOrder(count, item(u"showResultsButton"_s), rightToLeft);
        test::verifyReadingOrder(item(u"resetFiltersButton"_s), item(u"showResultsButton"_s),
                                 rightToLeft);
        harness.screenshot(u"results_filters_bar"_s + (rightToLeft ? u"_rtl"_s : u"_ltr"_s));

        // Reset: the count goes, the button stays.
        QVERIFY(tap(u"resetFiltersButton"_s));
        QTRY_VERIFY(!item(u"filteredCount"_s));
        QVERIFY(harness.waitUntilStill());
        QCOMPARE(test::sceneRectOf(item(u"showResultsButton"_s)).left(), alone.left());
        m_harness = nullptr;
    }

    // Without offers the sheet still shows all seven group headings, in the text order of
    // their keys, with no rows; the range spans the whole track and no filter is active, also
    // when an answer without a list of cars followed one that the traveller had narrowed.
    void sheetWithoutOffersShowsEveryGroup_data()
    {
        QTest::addColumn<bool>("hasAnswer");
        QTest::addColumn<bool>("narrowedFirst");
        QTest::newRow("no answer") << false << false;
        QTest::newRow("answer without cars") << true << false;
        QTest::newRow("answer without a list after a narrowed range") << false << true;
    }

    void sheetWithoutOffersShowsEveryGroup()
    {
        QFETCH(bool, hasAnswer);
        QFETCH(bool, narrowedFirst);
        test::IsolatedSettings settings;
        test::useHostFont();
        // Made before the harness, so it outlives the items that use it.
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        if (hasAnswer)
            results.setAvailResponse(test::answerWith({}));
        if (narrowedFirst)
            results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QObject *sheet =
            harness.create(sheetDocument, {{u"results"_s, QVariant::fromValue(&results)}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QQuickItem *slider = item(u"priceSlider"_s);
        QQuickItem *lower = item(u"lowerKnob"_s);
        QQuickItem *upper = item(u"upperKnob"_s);
        QVERIFY(slider && lower && upper);
        const auto centreX = [](QQuickItem *knob) { return knob->x() + knob->width() / 2; };

        if (narrowedFirst) {
            results.setPriceRangeUpper(99.5);
            QTRY_VERIFY(item(u"option_transmissionType_1"_s));
            QVERIFY(tap(u"option_transmissionType_1"_s));
            QCOMPARE(textOf(item(u"filteredCount"_s)), u"2 cars available"_s);
            QTRY_VERIFY(centreX(upper) < slider->width());
            AvailResponse withoutList = test::answerWith({});
            withoutList.vehicles.reset();
            results.setAvailResponse(withoutList);
        }

        const QList<std::pair<QString, QString>> groups{
            {u"carCategory"_s, u"Car category"_s}, {u"fuelPolicy"_s, u"Fuel policy"_s},
            {u"fuelType"_s, u"Fuel type"_s},       {u"mileage"_s, u"Mileage"_s},
            {u"passengerQuantity"_s, u"Seats"_s},  {u"transmissionType"_s, u"Transmission"_s},
            {u"vendorName"_s, u"Supplier"_s}};
        // The headings one below the other, with no option between them: for the refused
        // answer, once the pass over no offers is in and the column is laid out again.
        const auto headingsAlone = [&] {
            qreal lastY = -1;
            for (const auto &[key, heading] : groups) {
                QQuickItem *group = item(u"group_"_s + key);
                if (!group || textOf(group) != heading || item(u"option_"_s + key + u"_0"_s))
                    return false;
                const qreal y = group->mapToScene({0, 0}).y();
                if (y <= lastY)
                    return false;
                lastY = y;
            }
            return true;
        };
        QTRY_VERIFY(headingsAlone());
        // No filter on: the bar holds "Show results" alone, and the knobs sit at the ends.
        QVERIFY(!results.hasActiveFilters());
        QTRY_VERIFY(!item(u"filteredCount"_s));
        QVERIFY(!item(u"resetFiltersButton"_s));
        QVERIFY(item(u"showResultsButton"_s));
        QCOMPARE(results.minimumPrice(), 0.0);
        QCOMPARE(results.maximumPrice(), 1.0);
        QTRY_COMPARE(centreX(lower), 0.0);
        QTRY_COMPARE(centreX(upper), slider->width());
        harness.screenshot(u"results_filters_sheet_"_s
                           + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        m_harness = nullptr;
    }

    void sliderFollowsAndSnaps()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        // Made before the harness, so it outlives the items that use it.
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QCOMPARE(results.minimumPrice(), 45.0);
        QCOMPARE(results.maximumPrice(), 218.0);
        QObject *sheet =
            harness.create(sheetDocument, {{u"results"_s, QVariant::fromValue(&results)}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QQuickItem *slider = item(u"priceSlider"_s);
        QVERIFY(slider);
        QQuickItem *lower = item(u"lowerKnob"_s);
        QQuickItem *upper = item(u"upperKnob"_s);
        const auto centreX = [](QQuickItem *knob) { return knob->x() + knob->width() / 2; };
        // The full range: the knobs at the two ends of the track.
        QCOMPARE(centreX(lower), 0.0);
        QCOMPARE(centreX(upper), slider->width());
        // Each knob casts a soft black shadow, 2 points down.
        for (QQuickItem *knob : {lower, upper}) {
            QCOMPARE(knob->size(), QSizeF(24, 24));
            const QString shadow =
                test::shadowMismatch(anyItem(knob, u"knobShadow"_s),
                                     {QColor::fromRgbF(0, 0, 0, 0.2), 8, 0, 2, 12}, knob);
            QVERIFY2(shadow.isEmpty(), qPrintable(shadow));
        }
        QCOMPARE(textOf(item(u"priceRangeLabel"_s)), u"€45 - €218"_s);

        // Drag the upper knob towards the middle: it snaps to a price that occurs.
        const QPoint upperAt = test::QuickHarness::centreOf(upper);
        const QPoint middle =
            slider->mapToScene(QPointF(slider->width() * 0.35, slider->height() / 2)).toPoint();
        drag(upperAt, middle);
        QTRY_COMPARE(results.priceRangeUpper(), 99.5);
        QCOMPARE(results.priceRangeLower(), 45.0);
        QTRY_COMPARE(textOf(item(u"priceRangeLabel"_s)), u"€45 - €99.5"_s);
        QVERIFY(results.hasActiveFilters());
        QTRY_COMPARE(textOf(item(u"filteredCount"_s)), u"2 cars available"_s);
        RangeSliderLogic logic;
        logic.setLowerBound(45);
        logic.setUpperBound(218);
        logic.setWidth(slider->width());
        QTRY_COMPARE(centreX(upper), logic.rightX(99.5));

        // Drag the lower knob past the start of the track: it snaps to the lowest bound, as a
        // price below it (€10) counts as the bound.
        drag(test::QuickHarness::centreOf(lower),
             slider->mapToScene(QPointF(-40, slider->height() / 2)).toPoint());
        QCOMPARE(results.priceRangeLower(), 45.0);
        // Dragged on past the upper knob, it stops where they meet: they never cross.
        drag(test::QuickHarness::centreOf(lower),
             slider->mapToScene(QPointF(slider->width(), slider->height() / 2)).toPoint());
        QCOMPARE(results.priceRangeLower(), 99.5);
        QCOMPARE(results.priceRangeUpper(), 99.5);
        QTRY_COMPARE(centreX(lower), centreX(upper));
        harness.screenshot(u"results_filters_sheet_slider"_s);

        // "Reset filters" brings both knobs back to the ends.
        QVERIFY(tap(u"resetFiltersButton"_s));
        QTRY_COMPARE(centreX(upper), slider->width());
        m_harness = nullptr;
    }

    // A drag moves the range at once; the knob and the segment's end spring after it, through
    // the places in between. A range set from outside puts the knobs in place at once, and
    // the segment springs after them.
    void knobsSpringWhileDragged()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        // Made before the harness, so it outlives the items that use it.
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        results.setAvailResponse(test::answerWith(test::sampleOffers()));
        QObject *sheet =
            harness.create(sheetDocument, {{u"results"_s, QVariant::fromValue(&results)}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QVERIFY(harness.waitUntilStill());
        QQuickItem *slider = item(u"priceSlider"_s);
        QVERIFY(slider);
        QQuickItem *upper = item(u"upperKnob"_s);
        QQuickItem *segment = anyItem(slider, u"segment"_s);
        QVERIFY(upper && segment);
        const auto centreX = [](QQuickItem *knob) { return knob->x() + knob->width() / 2; };
        const auto segmentEnd = [segment] { return segment->x() + segment->width(); };
        const qreal start = centreX(upper);
        QCOMPARE(start, slider->width());
        QCOMPARE(segmentEnd(), start);

        // Every place the knob and the segment's end are drawn at on their way.
        QList<qreal> knobAt;
        QList<qreal> segmentAt;
        QObject watcher;
        connect(upper, &QQuickItem::xChanged, &watcher, [&] { knobAt.append(centreX(upper)); });
        const auto segmentMoved = [&] { segmentAt.append(segmentEnd()); };
        connect(segment, &QQuickItem::xChanged, &watcher, segmentMoved);
        connect(segment, &QQuickItem::widthChanged, &watcher, segmentMoved);

        // One move, past the drag's threshold, straight to a price: one new range.
        QWindow *window = &harness.window();
        const QPoint from = test::QuickHarness::centreOf(upper);
        const QPoint to =
            slider->mapToScene(QPointF(slider->width() * 0.35, slider->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        QCOMPARE(results.priceRangeUpper(), 99.5);
        RangeSliderLogic logic;
        logic.setLowerBound(45);
        logic.setUpperBound(218);
        logic.setWidth(slider->width());
        const qreal target = logic.rightX(99.5);
        QTRY_COMPARE(centreX(upper), target);
        QTRY_COMPARE(segmentEnd(), target);
        const auto between = [&](const QList<qreal> &places) {
            return std::count_if(places.begin(), places.end(),
                                 [&](qreal x) { return x > target + 0.5 && x < start - 0.5; });
        };
        QVERIFY2(between(knobAt) >= 2,
                 qPrintable(u"the knob was drawn at %1 places between"_s.arg(between(knobAt))));
        QVERIFY2(between(segmentAt) >= 2,
                 qPrintable(u"the segment's end was drawn at %1 places between"_s.arg(
                     between(segmentAt))));
        // Drawn from the end towards the price, never beyond it.
        for (qreal x : std::as_const(knobAt))
            QVERIFY(x >= target - 0.5 && x <= start + 0.5);

        // From outside: the knob is back at the end at once, the segment follows.
        QVERIFY(harness.waitUntilStill());
        knobAt.clear();
        segmentAt.clear();
        results.resetFilters();
        QCOMPARE(centreX(upper), slider->width());
        QCOMPARE(knobAt.size(), 1);
        QVERIFY(qAbs(knobAt.constFirst() - slider->width()) < 0.01);
        QVERIFY(segmentEnd() < slider->width() - 0.5);
        QTRY_COMPARE(segmentEnd(), slider->width());
        m_harness = nullptr;
    }

    void sliderWithoutSpanKeepsTheRange()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        // Made before the harness, so it outlives the items that use it.
        ResultsViewModel results;
        test::QuickHarness harness;
        m_harness = &harness;
        // One offer at a whole-number price: both bounds are 45.
        auto offers = test::sampleOffers();
        results.setAvailResponse(test::answerWith({offers.at(1)}));
        QCOMPARE(results.minimumPrice(), 45.0);
        QCOMPARE(results.maximumPrice(), 45.0);
        QObject *sheet =
            harness.create(sheetDocument, {{u"results"_s, QVariant::fromValue(&results)}});
        QVERIFY(sheet);
        QVERIFY(harness.showAndSettle());
        QQuickItem *slider = item(u"priceSlider"_s);
        QQuickItem *lower = item(u"lowerKnob"_s);
        QQuickItem *upper = item(u"upperKnob"_s);
        QVERIFY(slider && lower && upper);
        QCOMPARE(lower->x() + lower->width() / 2, 0.0);
        QCOMPARE(upper->x() + upper->width() / 2, slider->width());
        drag(test::QuickHarness::centreOf(upper),
             slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2)).toPoint());
        drag(test::QuickHarness::centreOf(lower),
             slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2)).toPoint());
        QCOMPARE(results.priceRangeLower(), 45.0);
        QCOMPARE(results.priceRangeUpper(), 45.0);
        QVERIFY(!results.hasActiveFilters());
        QCOMPARE(textOf(item(u"priceRangeLabel"_s)), u"€45 - €45"_s);
        m_harness = nullptr;
    }

    void currencyRowsPickOnce()
    {
        test::IsolatedSettings settings;
        test::useHostFont();
        // Made before the harness, so it outlives the items that use it.
        ConfigViewModel config;
        test::QuickHarness harness;
        m_harness = &harness;
        config.setConfigResponse(
            test::configWith({{u"USD"_s, u"US Dollar"_s}, {u"EUR"_s, u"Euro"_s}}));
        QObject *list =
            harness.create(currencyDocument, {{u"config"_s, QVariant::fromValue(&config)}});
        QVERIFY(list);
        QVERIFY(harness.showAndSettle());
        QSignalSpy dismissed(list, SIGNAL(dismissRequested()));

        QQuickItem *euro = item(u"currency_EUR"_s);
        QVERIFY(euro);
        QCOMPARE(textOf(test::QuickHarness::findItem(euro, u"currencyLabel"_s)), u"Euro (EUR)"_s);
        // Rows keep the configuration's order.
        QVERIFY(item(u"currency_USD"_s)->y() < euro->y());

        QVERIFY(tap(u"currency_EUR"_s));
        QCOMPARE(list->property("pickedCodes").toStringList(), QStringList{u"EUR"_s});
        QCOMPARE(dismissed.count(), 1);
        // A second tap while the sheet goes picks nothing more.
        QVERIFY(tap(u"currency_USD"_s));
        QCOMPARE(list->property("pickedCodes").toStringList(), QStringList{u"EUR"_s});
        QCOMPARE(dismissed.count(), 1);
        m_harness = nullptr;
    }
};

QTEST_MAIN(TestResultsScreen)
#include "tst_resultsscreen.moc"
