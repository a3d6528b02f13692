#include "MapTestData.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "components/TileMapItem.h"
#include "models/availability/Vehicle.h"
#include "network/ApiEnvironment.h"
#include "shell/UserDefaultsService.h"

#include <QQuickItem>
#include <QTest>
#include <QWheelEvent>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

const QByteArray sheetDocument = R"(
import QtQuick
import Tarvo
Item {
    id: host
    property vehicle vehicle
    property bool open: true
    property bool rightToLeft: false
    LayoutMirroring.enabled: host.rightToLeft
    LayoutMirroring.childrenInherit: true
    SingleLocationMapView {
        objectName: "mapSheet"
        anchors.fill: parent
        visible: host.open
        vehicle: host.vehicle
        onDismissRequested: host.open = false
    }
}
)";

constexpr double kPickupLatitude = 53.4279;
constexpr double kPickupLongitude = -6.2507;

Vehicle fixtureCar()
{
    Vehicle vehicle;
    vehicle.id = u"V1"_s;
    vehicle.pickupLocation = test::mapPlace(u"P"_s, kPickupLatitude, kPickupLongitude);
    vehicle.dropoffLocation = test::mapPlace(u"D"_s, 53.4309, -6.2522);
    return vehicle;
}

// The stand-in's tiles, at the address the kit would use for a tile service of its own host.
QString standinTiles()
{
    return baseURL() + u"/tiles/{z}/{x}/{y}.png"_s;
}

// Restores the build's tile address when a test ends.
struct TileTemplate
{
    explicit TileTemplate(const QString &value) { TileMapItem::setDefaultTileUrlTemplate(value); }
    ~TileTemplate() { TileMapItem::setDefaultTileUrlTemplate(m_saved); }
    QString m_saved = TileMapItem::defaultTileUrlTemplate();
};

// A fresh installation with the stand-in behind it, the given tile address and a window.
struct MapScene
{
    explicit MapScene(const QString &tileTemplate)
        : tiles(tileTemplate)
    {
        UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
    }
    test::IsolatedSettings settings;
    test::StandinFixture standin;
    TileTemplate tiles;
    test::QuickHarness harness;
};

} // namespace

class TestPickupMap : public QObject
{
    Q_OBJECT

    test::QuickHarness *m_harness = nullptr;

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness->window().contentItem(), name);
    }
    double number(QQuickItem *map, const char *name) { return map->property(name).toDouble(); }
    // Where a pin points, in window pixels: the middle of its bottom edge.
    QPointF tipOf(QQuickItem *pin)
    {
        return pin->mapToScene(QPointF(pin->width() / 2, pin->height()));
    }
    QPointF centreOf(QQuickItem *map)
    {
        return map->mapToScene(QPointF(map->width() / 2, map->height() / 2));
    }
    void drag(QPoint from, QPoint to)
    {
        QWindow *window = &m_harness->window();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window, from + (to - from) * i / steps, 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to, 10);
    }
    void wheel(QPoint at, int angle)
    {
        QWheelEvent event(at, m_harness->window().mapToGlobal(at), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&m_harness->window(), &event);
    }
    void verifyOnPickup(QQuickItem *map)
    {
        QCOMPARE(number(map, "centerLatitude"), kPickupLatitude);
        QCOMPARE(number(map, "centerLongitude"), kPickupLongitude);
        // The span fits the view: the narrow side shows 0.01 degrees, the long side more.
        QVERIFY(std::abs(number(map, "longitudeDelta") - 0.01) < 1e-6);
        QVERIFY(number(map, "latitudeDelta") >= 0.01);
    }

private Q_SLOTS:
    void pinsCentreSpanAndGestures()
    {
        MapScene scene(standinTiles());
        test::StandinFixture &standin = scene.standin;
        test::QuickHarness &harness = scene.harness;
        m_harness = &harness;
        QObject *host =
            harness.create(sheetDocument, {{u"vehicle"_s, QVariant::fromValue(fixtureCar())}});
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());

        QQuickItem *map = item(u"pickupMap"_s);
        QVERIFY(map);
        verifyOnPickup(map);
        QVERIFY(!item(u"mapUnavailableText"_s));
        QQuickItem *pickup = item(u"mapPin_P"_s);
        QQuickItem *dropoff = item(u"mapPin_D"_s);
        QVERIFY(pickup && dropoff);
        QVERIFY((tipOf(pickup) - centreOf(map)).manhattanLength() < 1.0);
        // The drop-off lies north-west of the pick-up: up and to the left on the map.
        QVERIFY(tipOf(dropoff).y() < tipOf(pickup).y());
        QVERIFY(tipOf(dropoff).x() < tipOf(pickup).x());
        QTRY_VERIFY_WITH_TIMEOUT(map->property("drawnTileCount").toInt() >= 4, 10000);
        harness.screenshot(u"pickup_map_ltr"_s);

        // Dragging moves the map with the finger: content right and down, centre west and north.
        const QPoint middle = centreOf(map).toPoint();
        drag(middle, middle + QPoint(120, 80));
        QVERIFY(number(map, "centerLongitude") < kPickupLongitude);
        QVERIFY(number(map, "centerLatitude") > kPickupLatitude);
        QVERIFY((tipOf(pickup) - (centreOf(map) + QPointF(120, 80))).manhattanLength() < 4.0);

        // The wheel zooms in around the pointer: the place under it stays there.
        const double zoom = number(map, "zoomLevel");
        const double span = number(map, "longitudeDelta");
        const QPointF pickupBefore = tipOf(pickup);
        wheel(pickupBefore.toPoint(), 240);
        QVERIFY(std::abs(number(map, "zoomLevel") - (zoom + 1)) < 1e-9);
        QVERIFY(std::abs(number(map, "longitudeDelta") - span / 2) < 1e-9);
        QVERIFY((tipOf(pickup) - pickupBefore).manhattanLength() < 2.0);
        wheel(middle, -480);
        QVERIFY(std::abs(number(map, "zoomLevel") - (zoom - 1)) < 1e-9);
        QTRY_VERIFY_WITH_TIMEOUT(map->property("drawnTileCount").toInt() >= 2, 10000);
        harness.screenshot(u"pickup_map_moved"_s);

        // Closing and opening again brings the map back to the pick-up.
        QVERIFY(harness.tap(u"mapCloseButton"_s));
        QTRY_VERIFY(!host->property("open").toBool());
        host->setProperty("open", true);
        QTRY_VERIFY(item(u"pickupMap"_s));
        verifyOnPickup(item(u"pickupMap"_s));

        // Right to left: the header mirrors, the geography does not.
        host->setProperty("rightToLeft", true);
        QTRY_VERIFY(item(u"mapCloseButton"_s)->mapToScene(QPointF()).x() < 100);
        QVERIFY(tipOf(dropoff).x() < tipOf(pickup).x());
        QTRY_VERIFY_WITH_TIMEOUT(map->property("drawnTileCount").toInt() >= 4, 10000);
        harness.screenshot(u"pickup_map_rtl"_s);

        // Every tile came from the stand-in over https at the service's own host, and nothing
        // else was asked for.
        const auto sent = standin.redirect->sent();
        QVERIFY(!sent.isEmpty());
        for (const auto &request : sent) {
            QVERIFY2(standin.redirect->isServiceUrl(request.url),
                     qPrintable(request.url.toString()));
            QCOMPARE(request.method, "GET");
            QVERIFY(request.url.path().startsWith(u"/car-api-app/api/v1/tiles/"_s));
            // Tiles carry none of the traveller's identifiers.
            for (const auto &header : request.headers)
                QVERIFY(header.first != "ptid" && header.first != "tarvoSessionId");
        }
        int served = 0;
        for (const auto &request : standin.server.requests())
            served += request.status == 200 ? 1 : 0;
        QVERIFY(served >= 4);
        m_harness = nullptr;
    }

    // Without a tile address the map still shows its pins, on a plain background, and asks
    // nothing of the network.
    void withoutTilesNothingIsFetched()
    {
        MapScene scene{QString()};
        test::StandinFixture &standin = scene.standin;
        test::QuickHarness &harness = scene.harness;
        m_harness = &harness;
        QVERIFY(harness.create(sheetDocument, {{u"vehicle"_s, QVariant::fromValue(fixtureCar())}}));
        QVERIFY(harness.showAndSettle());
        QQuickItem *map = item(u"pickupMap"_s);
        QVERIFY(map);
        verifyOnPickup(map);
        QVERIFY(item(u"mapPin_P"_s) && item(u"mapPin_D"_s));
        drag(centreOf(map).toPoint(), centreOf(map).toPoint() + QPoint(-60, 40));
        // The map at rest where the drag left it: tiles it would want, it would want by now.
        QVERIFY(harness.waitUntilStill());
        QCOMPARE(map->property("drawnTileCount").toInt(), 0);
        QVERIFY(standin.redirect->sent().isEmpty());
        harness.screenshot(u"pickup_map_no_tiles"_s);
        m_harness = nullptr;
    }

    // A car with no place to show: a note in place of the map, never a map of 0, 0.
    void noPlaceToShow_data()
    {
        QTest::addColumn<bool>("dropoffLocated");
        QTest::newRow("nothing located") << false;
        QTest::newRow("only the drop-off located") << true;
    }
    void noPlaceToShow()
    {
        QFETCH(bool, dropoffLocated);
        MapScene scene(standinTiles());
        test::StandinFixture &standin = scene.standin;
        test::QuickHarness &harness = scene.harness;
        m_harness = &harness;
        Vehicle vehicle = fixtureCar();
        vehicle.pickupLocation = test::mapPlace(u"P"_s, 53.4, std::nullopt);
        if (!dropoffLocated)
            vehicle.dropoffLocation = test::mapPlace(u"D"_s, 0.0, 0.0);
        QVERIFY(harness.create(sheetDocument, {{u"vehicle"_s, QVariant::fromValue(vehicle)}}));
        QVERIFY(harness.showAndSettle());
        QVERIFY(!item(u"mapPin_P"_s));
        if (dropoffLocated) {
            QQuickItem *map = item(u"pickupMap"_s);
            QVERIFY(map);
            QCOMPARE(number(map, "centerLatitude"), 53.4309);
            QVERIFY(item(u"mapPin_D"_s));
            QVERIFY(!item(u"mapUnavailableText"_s));
        } else {
            QVERIFY(!item(u"pickupMap"_s));
            QQuickItem *note = item(u"mapUnavailableText"_s);
            QVERIFY(note);
            QCOMPARE(note->property("text").toString(), u"Map not available"_s);
            QVERIFY(standin.redirect->sent().isEmpty());
            harness.screenshot(u"pickup_map_unavailable"_s);
        }
        m_harness = nullptr;
    }
};

QTEST_MAIN(TestPickupMap)
#include "tst_pickupmap.moc"
