/*
 * Places coordinates on a square world image whose side doubles with each zoom step, and derives
 * from it the region a viewport shows, the zoom that fits a region and the tiles to fetch. Both
 * directions scale by worldSize, so a point must be unprojected at the zoom it was projected at.
 * Latitudes are clamped to the tiles' limit on the way in, while longitudes are wrapped only on
 * the way back. Nothing here keeps state.
 */
#include "MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace tarvo::map {

namespace {

double clampLatitude(double latitude)
{
    return std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
}

// The result lies in -180 up to but not including 180: 190 becomes -170, and 180 itself becomes
// -180.
double wrapLongitude(double longitude)
{
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    // fmod keeps the sign of its first operand: -190 gives -10 here, then 350, and so 170.
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

// Mercator y of a latitude as a share of the world's height (0 at the top).
double mercatorY(double latitude)
{
    const double phi = clampLatitude(latitude) * std::numbers::pi / 180.0;
    // The equator gives 0.5, since the logarithm of tan(pi/4) is 0; the clamp keeps the poles from
    // reaching infinity.
    return 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi);
}

} // namespace

double worldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

QPointF project(Coordinate coordinate, double zoom)
{
    const double size = worldSize(zoom);
    return {(coordinate.longitude + 180.0) / 360.0 * size, mercatorY(coordinate.latitude) * size};
}

Coordinate unproject(QPointF point, double zoom)
{
    const double size = worldSize(zoom);
    const double y = std::clamp(point.y() / size, 0.0, 1.0);
    const double latitude =
        std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180.0 / std::numbers::pi;
    return {latitude, wrapLongitude(point.x() / size * 360.0 - 180.0)};
}

double zoomToFit(const Region &region, QSizeF viewport)
{
    if (viewport.isEmpty())
        return kMinZoom;
    double zoom = kMaxZoom;
    if (region.longitudeDelta > 0) {
        const double share = region.longitudeDelta / 360.0;
        // A region 90 degrees wide in 512 pixels takes 64 pixels at zoom 0, so it fits up to
        // log2(512 / 64) = 3.
        zoom = std::min(zoom, std::log2(viewport.width() / (share * kTileSize)));
    }
    if (region.latitudeDelta > 0) {
        const double top = region.centre.latitude + region.latitudeDelta / 2;
        const double bottom = region.centre.latitude - region.latitudeDelta / 2;
        const double share = std::abs(mercatorY(bottom) - mercatorY(top));
        // Both edges clamp to the same y when the region lies wholly beyond the tiles' limit;
        // dividing by that share would fail.
        if (share > 0)
            zoom = std::min(zoom, std::log2(viewport.height() / (share * kTileSize)));
    }
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

Region regionOf(Coordinate centre, double zoom, QSizeF viewport)
{
    const QPointF middle = project(centre, zoom);
    const Coordinate top = unproject(middle - QPointF(0, viewport.height() / 2), zoom);
    const Coordinate bottom = unproject(middle + QPointF(0, viewport.height() / 2), zoom);
    // Latitudes stop at the world's edge, but the longitude extent may pass 360 when the viewport
    // is wider than the world.
    return {centre, top.latitude - bottom.latitude, viewport.width() / worldSize(zoom) * 360.0};
}

TileRange tilesCovering(Coordinate centre, double zoom, int tileZoom, QSizeF viewport)
{
    // Work in the pixels of the tile zoom, where one tile is kTileSize wide.
    const double scale = std::exp2(zoom - tileZoom);
    const QPointF middle = project(centre, tileZoom);
    const double halfWidth = viewport.width() / 2 / scale;
    const double halfHeight = viewport.height() / 2 / scale;
    const int last = (1 << tileZoom) - 1;
    TileRange range;
    range.zoom = tileZoom;
    // Rounds down, not towards zero: pixel -10 belongs to tile -1, which wrapTileX brings round.
    range.minX = int(std::floor((middle.x() - halfWidth) / kTileSize));
    range.maxX = int(std::floor((middle.x() + halfWidth) / kTileSize));
    range.minY = std::max(0, int(std::floor((middle.y() - halfHeight) / kTileSize)));
    range.maxY = std::min(last, int(std::floor((middle.y() + halfHeight) / kTileSize)));
    return range;
}

int wrapTileX(int x, int zoom)
{
    const int count = 1 << zoom;
    // The remainder of a negative x is negative, hence the second step: at zoom 2, -1 becomes 3.
    return ((x % count) + count) % count;
}

int tileZoomFor(double zoom)
{
    return int(std::clamp(std::round(zoom), kMinZoom, kMaxZoom));
}

bool isUsableTileTemplate(const QString &urlTemplate)
{
    if (!urlTemplate.contains("{z}"_L1) || !urlTemplate.contains("{x}"_L1)
        || !urlTemplate.contains("{y}"_L1))
        return false;
    // Tile 0/0/0 exists at zoom 0, so filling it in puts the template through tileUrl's own
    // checks.
    return tileUrl(urlTemplate, 0, 0, 0).isValid();
}

QUrl tileUrl(const QString &urlTemplate, int zoom, int x, int y)
{
    QString text = urlTemplate;
    text.replace("{z}"_L1, QString::number(zoom));
    text.replace("{x}"_L1, QString::number(x));
    text.replace("{y}"_L1, QString::number(y));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "https"_L1 || url.host().isEmpty())
        return {};
    return url;
}

} // namespace tarvo::map
