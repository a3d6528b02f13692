/*
 * Draws a map that can be panned and zoomed from the raster tiles a TileCache holds. Moves end in
 * setView(), which stores the centre and zoom, announces them and schedules a polish and a
 * repaint. The polish asks the cache for the tiles in view, and each tile that finishes brings
 * another repaint. Requesting, counting and painting all take their list from visibleTiles(), so
 * they agree on addresses and places.
 */
#include "TileMapItem.h"

#include "TileCache.h"

#include <QPainter>
#include <QQmlEngine>

#include <cmath>

namespace tarvo {

namespace {

QString &defaultTemplate()
{
    static QString value = QStringLiteral(TARVO_MAP_TILE_URL);
    return value;
}

} // namespace

TileMapItem::TileMapItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_template(defaultTemplate())
    , m_background(QStringLiteral("#e8e6df"))
{
    // An opaque item is not blended with what lies behind it, so paint() has to cover the whole
    // area; its background fill does that.
    setOpaquePainting(true);
    setAntialiasing(true);
}

QString TileMapItem::defaultTileUrlTemplate()
{
    return defaultTemplate();
}

void TileMapItem::setDefaultTileUrlTemplate(const QString &urlTemplate)
{
    defaultTemplate() = urlTemplate;
}

map::Region TileMapItem::region() const
{
    return map::regionOf(m_centre, m_zoom, size());
}

void TileMapItem::setTileUrlTemplate(const QString &urlTemplate)
{
    if (m_template == urlTemplate)
        return;
    m_template = urlTemplate;
    Q_EMIT tileUrlTemplateChanged();
    polish();
    update();
}

void TileMapItem::setBackgroundColor(const QColor &color)
{
    if (m_background == color)
        return;
    m_background = color;
    Q_EMIT backgroundColorChanged();
    update();
}

void TileMapItem::setRegion(double latitude, double longitude, double latitudeDelta,
                            double longitudeDelta)
{
    // Kept even while the item has no size, so that geometryChange() can fit it once there is one.
    m_fittedRegion = map::Region{{latitude, longitude}, latitudeDelta, longitudeDelta};
    fitRegion();
}

void TileMapItem::fitRegion()
{
    if (!m_fittedRegion)
        return;
    // No zoom can be fitted to an empty size; the centre moves already and the zoom waits.
    const double zoom = size().isEmpty() ? m_zoom : map::zoomToFit(*m_fittedRegion, size());
    setView(m_fittedRegion->centre, zoom);
}

void TileMapItem::panBy(double dx, double dy)
{
    // Once the map is moved by hand, a resize must not pull it back to the region.
    m_fittedRegion.reset();
    // Subtracted because the content follows the finger: a drag of 10 pixels to the right puts the
    // centre 10 pixels further left on the map.
    const QPointF middle = map::project(m_centre, m_zoom) - QPointF(dx, dy);
    setView(map::unproject(middle, m_zoom), m_zoom);
}

void TileMapItem::zoomAround(double factor, QPointF anchor)
{
    // Written as a negation so that NaN is turned away too.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    m_fittedRegion.reset();
    // Each zoom level doubles the scale: a factor of 2 adds one level, 0.5 takes one away.
    const double zoom = std::clamp(m_zoom + std::log2(factor), map::kMinZoom, map::kMaxZoom);
    // The place under the anchor stays under it: find it, then put the centre back around it.
    const QPointF fromMiddle = anchor - QPointF(width() / 2, height() / 2);
    const map::Coordinate held =
        map::unproject(map::project(m_centre, m_zoom) + fromMiddle, m_zoom);
    const QPointF middle = map::project(held, zoom) - fromMiddle;
    setView(map::unproject(middle, zoom), zoom);
}

QPointF TileMapItem::pointFor(double latitude, double longitude) const
{
    const QPointF middle = map::project(m_centre, m_zoom);
    QPointF point = map::project({latitude, longitude}, m_zoom) - middle;
    // The nearer copy of the world, so a pin across the date line is not a world away.
    const double world = map::worldSize(m_zoom);
    // In a world 1024 pixels wide, an offset of 900 becomes -124, the copy just left of the
    // middle.
    if (point.x() > world / 2)
        point.rx() -= world;
    else if (point.x() < -world / 2)
        point.rx() += world;
    return point + QPointF(width() / 2, height() / 2);
}

void TileMapItem::setView(map::Coordinate centre, double zoom)
{
    centre.latitude = std::clamp(centre.latitude, -map::kMaxLatitude, map::kMaxLatitude);
    if (centre == m_centre && zoom == m_zoom)
        return;
    // The fields and the revision change before the signal, so bindings that call pointFor() in
    // answer to it see the new view.
    m_centre = centre;
    m_zoom = zoom;
    ++m_revision;
    Q_EMIT viewChanged();
    countDrawnTiles();
    polish();
    update();
}

QList<TileMapItem::PlacedTile> TileMapItem::visibleTiles() const
{
    QList<PlacedTile> tiles;
    if (!showsTiles() || size().isEmpty())
        return tiles;
    const int tileZoom = map::tileZoomFor(m_zoom);
    const map::TileRange range = map::tilesCovering(m_centre, m_zoom, tileZoom, size());
    // Tiles exist at whole zooms only and are stretched to the fractional one: at zoom 12.5, tiles
    // of zoom 12 are drawn about 1.41 times their size.
    const double scale = std::exp2(m_zoom - tileZoom);
    const double edge = map::kTileSize * scale;
    // The top-left corner of tile (0, 0) in item pixels.
    const QPointF origin =
        QPointF(width() / 2, height() / 2) - map::project(m_centre, tileZoom) * scale;
    for (int y = range.minY; y <= range.maxY; ++y) {
        for (int x = range.minX; x <= range.maxX; ++x) {
            // Whole pixels and a pixel of overlap, so neighbouring tiles meet without a seam.
            const QRectF target(std::floor(origin.x() + x * edge),
                                std::floor(origin.y() + y * edge), std::ceil(edge) + 1,
                                std::ceil(edge) + 1);
            // Only the address takes the column through wrapTileX(); the target uses the plain x,
            // so columns stay side by side on screen.
            tiles.append(
                {map::tileUrl(m_template, tileZoom, map::wrapTileX(x, tileZoom), y), target});
        }
    }
    return tiles;
}

void TileMapItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    ensureCache();
    polish();
}

void TileMapItem::ensureCache()
{
    if (m_cache)
        return;
    // An item without a QML engine gets a cache of its own, which it owns as parent.
    m_cache = TileCache::forEngine(qmlEngine(this));
    if (!m_cache)
        m_cache = new TileCache(this);
    // The cache may be shared, so this also runs for tiles that only another map asked for.
    connect(m_cache, &TileCache::tileFinished, this, [this] {
        countDrawnTiles();
        update();
    });
}

// Fetching happens here, on the GUI thread; painting may run on the render thread and only
// reads what the cache holds.
void TileMapItem::updatePolish()
{
    ensureCache();
    const QList<PlacedTile> tiles = visibleTiles();
    for (const PlacedTile &tile : tiles)
        m_cache->request(tile.url);
    countDrawnTiles();
}

void TileMapItem::countDrawnTiles()
{
    int count = 0;
    const QList<PlacedTile> tiles = visibleTiles();
    // Counts places, not addresses: a tile shown twice counts twice.
    for (const PlacedTile &tile : tiles)
        count += m_cache && m_cache->contains(tile.url) ? 1 : 0;
    if (m_drawnTiles == count)
        return;
    m_drawnTiles = count;
    Q_EMIT drawnTileCountChanged();
}

void TileMapItem::paint(QPainter *painter)
{
    painter->fillRect(QRectF(QPointF(0, 0), size()), m_background);
    if (m_cache) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QList<PlacedTile> tiles = visibleTiles();
        for (const PlacedTile &tile : tiles) {
            // A tile not here yet leaves the background showing. Looking one up also marks it as
            // recently used, so tiles being drawn are the last to be dropped.
            if (const QImage *image = m_cache->tile(tile.url))
                painter->drawImage(tile.target, *image);
        }
    }
}

void TileMapItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    fitRegion();
    // Raised even when the fit changed nothing, because pointFor() measures from the middle of the
    // item and its results move with the size.
    ++m_revision;
    Q_EMIT viewChanged();
    polish();
}

} // namespace tarvo
