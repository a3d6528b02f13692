/*
 * Checks the map arithmetic without a window: turning coordinates into world pixels and back,
 * choosing a zoom, covering a view with tiles, building tile addresses and picking pins. The slots
 * share no state, so each can run alone. Where a slot has a twin ending in _data, Qt Test calls
 * the twin first and then runs the slot once for each row, which reads its values by column name.
 */
#include "MapTestData.h"

#include "components/MapProjection.h"
#include "features/options/PickupMap.h"

#include <QTest>

#include <cmath>

using namespace tarvo;
using namespace Qt::StringLiterals;

class TestMapProjection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownPoints()
    {
        // The world's corners and centre at zoom 0 (256 pixels).
        QCOMPARE(map::project({0, 0}, 0), QPointF(128, 128));
        // x is linear in longitude and comes out exact, while y passes through transcendental
        // functions and needs a tolerance.
        QCOMPARE(map::project({map::kMaxLatitude, -180}, 0).x(), 0.0);
        QVERIFY(std::abs(map::project({map::kMaxLatitude, -180}, 0).y()) < 1e-6);
        QVERIFY(std::abs(map::project({-map::kMaxLatitude, 180}, 0).y() - 256) < 1e-6);
        // Beyond the tiles' latitude the point stays on the world's edge.
        QCOMPARE(map::project({89.9, 0}, 0).y(), map::project({map::kMaxLatitude, 0}, 0).y());
        // A tile address as any XYZ service numbers it: Dublin at zoom 16.
        const QPointF dublin = map::project({53.4264, -6.2499}, 16);
        // A tile is 256 pixels wide, so dividing and cutting off the fraction gives its number:
        // (180 - 6.2499) / 360 * 65536 = 31630.24, hence column 31630.
        QCOMPARE(int(dublin.x() / 256), 31630);
        QCOMPARE(int(dublin.y() / 256), 21218);
    }

    void roundTrip_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("zoom");
        QTest::newRow("Dublin") << 53.4264 << -6.2499 << 15.7;
        QTest::newRow("south and east") << -33.9399 << 151.1753 << 3.0;
        QTest::newRow("equator") << 0.001 << 0.001 << 19.0;
        QTest::newRow("near the date line") << 64.8 << 179.999 << 9.5;
    }
    // Both calls need the same zoom, because pixel positions double with each zoom level.
    void roundTrip()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, zoom);
        const map::Coordinate back =
            map::unproject(map::project({latitude, longitude}, zoom), zoom);
        QVERIFY(std::abs(back.latitude - latitude) < 1e-9);
        QVERIFY(std::abs(back.longitude - longitude) < 1e-9);
    }

    // A region of 0.01 by 0.01 degrees fits the view: one side just, the other with room.
    void regionFitsTheView_data()
    {
        QTest::addColumn<QSizeF>("viewport");
        // Near 53.43 degrees north a degree of latitude takes about 1.68 times the pixels of a
        // degree of longitude. Here 390 pixels of width need about 655 of height, which 700 can
        // hold, so longitude sets the zoom; in the other two rows latitude does.
        QTest::newRow("portrait") << QSizeF(390, 700);
        QTest::newRow("landscape") << QSizeF(844, 300);
        QTest::newRow("square") << QSizeF(500, 500);
    }
    void regionFitsTheView()
    {
        QFETCH(QSizeF, viewport);
        const map::Region wanted{{53.4279, -6.2507}, 0.01, 0.01};
        const double zoom = map::zoomToFit(wanted, viewport);
        const map::Region shown = map::regionOf(wanted.centre, zoom, viewport);
        QCOMPARE(shown.centre, wanted.centre);
        QVERIFY(shown.latitudeDelta >= 0.01 - 1e-9);
        QVERIFY(shown.longitudeDelta >= 0.01 - 1e-9);
        // Without this check a zoom that is far too low would pass, since it also shows at least
        // the wanted region.
        QVERIFY(std::abs(shown.latitudeDelta - 0.01) < 1e-6
                || std::abs(shown.longitudeDelta - 0.01) < 1e-6);
    }

    void zoomStaysWithinLimits()
    {
        QCOMPARE(map::zoomToFit({{0, 0}, 1e-9, 1e-9}, QSizeF(390, 700)), map::kMaxZoom);
        // 360 degrees in 100 pixels would need log2(100 / 256), about -1.36, so the result is held
        // at the lower limit.
        QCOMPARE(map::zoomToFit({{0, 0}, 170, 360}, QSizeF(100, 100)), map::kMinZoom);
        // A default QSizeF is invalid, with both sides -1, and no zoom can be computed from it.
        QCOMPARE(map::zoomToFit({{10, 10}, 0.01, 0.01}, QSizeF()), map::kMinZoom);
        QCOMPARE(map::tileZoomFor(15.4), 15);
        QCOMPARE(map::tileZoomFor(15.6), 16);
        QCOMPARE(map::tileZoomFor(42), 19);
    }

    void tilesCoverTheView()
    {
        const map::Coordinate centre{53.4279, -6.2507};
        const QSizeF viewport(390, 700);
        const double zoom = 15.74;
        // The view's zoom is fractional but tiles exist at whole zooms, so level 16 is drawn at
        // 2^-0.26, about 0.835 of its size. The 390 by 700 view then spans about 467 by 838 tile
        // pixels.
        const map::TileRange range = map::tilesCovering(centre, zoom, 16, viewport);
        QCOMPARE(range.zoom, 16);
        // The drawn tiles reach past every edge of the view.
        const double scale = std::exp2(zoom - 16);
        const QPointF middle = map::project(centre, 16);
        QVERIFY(range.minX * 256 <= middle.x() - viewport.width() / 2 / scale);
        // maxX is the last tile included, so its right edge lies at (maxX + 1) * 256.
        QVERIFY((range.maxX + 1) * 256 >= middle.x() + viewport.width() / 2 / scale);
        QVERIFY(range.minY * 256 <= middle.y() - viewport.height() / 2 / scale);
        QVERIFY((range.maxY + 1) * 256 >= middle.y() + viewport.height() / 2 / scale);
        // The span above touches at most 3 columns and 5 rows; the bound stops the range from
        // growing into needless downloads.
        QVERIFY((range.maxX - range.minX + 1) * (range.maxY - range.minY + 1) <= 20);

        // Rows stop at the poles; columns wrap at the date line.
        const map::TileRange top = map::tilesCovering({84.9, 179.99}, 2, 2, QSizeF(600, 600));
        QCOMPARE(top.minY, 0);
        // Zoom 2 has columns 0 to 3. The range runs on past 3 unwrapped, so that minX to maxX
        // stays continuous; wrapTileX then folds each column back.
        QVERIFY(top.maxX > 3);
        QCOMPARE(map::wrapTileX(4, 2), 0);
        // The remainder operator alone would give -1 here.
        QCOMPARE(map::wrapTileX(-1, 2), 3);
    }

    void tileAddresses_data()
    {
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << u"https://tiles.example.com/{z}/{x}/{y}.png"_s
                               << u"https://tiles.example.com/16/31630/21223.png"_s;
        QTest::newRow("query") << u"https://tiles.example.com/t?z={z}&x={x}&y={y}"_s
                               << u"https://tiles.example.com/t?z=16&x=31630&y=21223"_s;
        QTest::newRow("plain http is refused")
            << u"http://tiles.example.com/{z}/{x}/{y}.png"_s << QString();
        QTest::newRow("a file is refused") << u"file:///tmp/{z}/{x}/{y}.png"_s << QString();
        QTest::newRow("no host") << u"https:///{z}/{x}/{y}.png"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void tileAddresses()
    {
        QFETCH(QString, urlTemplate);
        QFETCH(QString, url);
        QCOMPARE(map::tileUrl(urlTemplate, 16, 31630, 21223).toString(), url);
        // An empty expected address marks a refused template, so one column checks both functions.
        QCOMPARE(map::isUsableTileTemplate(urlTemplate), !url.isEmpty());
        QVERIFY(!map::isUsableTileTemplate(u"https://tiles.example.com/{z}/{x}.png"_s));
    }

    // Only places with both coordinates are pinned and opened on; never 0, 0.
    void pinsAndOpeningCentre_data()
    {
        QTest::addColumn<std::optional<VehicleLocationSummary>>("pickup");
        QTest::addColumn<std::optional<VehicleLocationSummary>>("dropoff");
        QTest::addColumn<QStringList>("pins");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<double>("latitude");

        const auto pickup = test::mapPlace(u"P"_s, 53.4279, -6.2507);
        const auto dropoff = test::mapPlace(u"D"_s, 53.4309, -6.2522);
        QTest::newRow("both") << pickup << dropoff << QStringList{u"P"_s, u"D"_s} << true
                              << 53.4279;
        QTest::newRow("same spot, two ids") << pickup << test::mapPlace(u"D"_s, 53.4279, -6.2507)
                                            << QStringList{u"P"_s, u"D"_s} << true << 53.4279;
        // A streamed value must have exactly its column's type, so the missing place is a typed
        // empty optional, not std::nullopt.
        QTest::newRow("pick-up only") << pickup << std::optional<VehicleLocationSummary>()
                                      << QStringList{u"P"_s} << true << 53.4279;
        QTest::newRow("pick-up without longitude: the drop-off")
            << test::mapPlace(u"P"_s, 53.4, std::nullopt) << dropoff << QStringList{u"D"_s} << true
            << 53.4309;
        QTest::newRow("no pick-up: the drop-off")
            << std::optional<VehicleLocationSummary>() << dropoff << QStringList{u"D"_s} << true
            << 53.4309;
        // One coordinate alone does not locate a place, and 0, 0 counts as not located.
        QTest::newRow("nothing located")
            << test::mapPlace(u"P"_s, std::nullopt, -6.2) << test::mapPlace(u"D"_s, 0.0, 0.0)
            << QStringList() << false << 0.0;
        QTest::newRow("no places")
            << std::optional<VehicleLocationSummary>() << std::optional<VehicleLocationSummary>()
            << QStringList() << false << 0.0;
        QTest::newRow("out of range")
            << test::mapPlace(u"P"_s, 91.0, 10.0) << test::mapPlace(u"D"_s, 10.0, NAN)
            << QStringList() << false << 0.0;
    }
    void pinsAndOpeningCentre()
    {
        QFETCH(std::optional<VehicleLocationSummary>, pickup);
        QFETCH(std::optional<VehicleLocationSummary>, dropoff);
        QFETCH(bool, opens);
        Vehicle vehicle;
        vehicle.pickupLocation = pickup;
        vehicle.dropoffLocation = dropoff;
        QStringList ids;
        for (const MapPin &pin : mapPinsFor(vehicle))
            ids.append(pin.pinId);
        // The lists are compared in order, so the pick-up's pin must come before the drop-off's.
        QTEST(ids, "pins");
        const std::optional<map::Coordinate> centre = mapOpeningCentre(vehicle);
        QCOMPARE(centre.has_value(), opens);
        // Rows that do not open carry 0.0 only to fill the column; reading the empty optional
        // would be undefined.
        if (opens)
            QTEST(centre->latitude, "latitude");
        // first() must not be called on an empty list. With the drop-off alone, the first pin must
        // not claim to be the pick-up.
        if (!ids.isEmpty())
            QCOMPARE(mapPinsFor(vehicle).first().isPickup, ids.first() == u"P"_s);
    }
};

QTEST_GUILESS_MAIN(TestMapProjection)
#include "tst_mapprojection.moc"
