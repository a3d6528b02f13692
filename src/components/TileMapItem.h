#pragma once

#include "MapProjection.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

class TileCache;

// A small slippy map: raster tiles from an https address template drawn around a centre at a
// fractional zoom, moved by panBy() and zoomAround(). Without a usable template it draws its
// background only and fetches nothing. Pins and gestures are added in QML on top of it, using
// pointFor() to place items at coordinates.
class TileMapItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TileMap)
    Q_PROPERTY(double centerLatitude READ centerLatitude NOTIFY viewChanged)
    Q_PROPERTY(double centerLongitude READ centerLongitude NOTIFY viewChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY viewChanged)
    Q_PROPERTY(double latitudeDelta READ latitudeDelta NOTIFY viewChanged)
    Q_PROPERTY(double longitudeDelta READ longitudeDelta NOTIFY viewChanged)
    // Goes up with every change of the view, for bindings that place items with pointFor().
    Q_PROPERTY(int viewRevision READ viewRevision NOTIFY viewChanged)
    Q_PROPERTY(QString tileUrlTemplate READ tileUrlTemplate WRITE setTileUrlTemplate NOTIFY
                   tileUrlTemplateChanged)
    Q_PROPERTY(bool showsTiles READ showsTiles NOTIFY tileUrlTemplateChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)
    // Tiles of the current view that are here to draw, for tests and screenshots.
    Q_PROPERTY(int drawnTileCount READ drawnTileCount NOTIFY drawnTileCountChanged)

public:
    explicit TileMapItem(QQuickItem *parent = nullptr);

    // The template maps use unless told otherwise: the build setting, empty by default.
    static QString defaultTileUrlTemplate();
    // Internal seam for the kit's own tests and demo (which serve tiles from the stand-in);
    // not part of the public API. Applies to maps made afterwards.
    static void setDefaultTileUrlTemplate(const QString &urlTemplate);

    double centerLatitude() const { return m_centre.latitude; }
    double centerLongitude() const { return m_centre.longitude; }
    double zoomLevel() const { return m_zoom; }
    double latitudeDelta() const { return region().latitudeDelta; }
    double longitudeDelta() const { return region().longitudeDelta; }
    map::Region region() const;
    int viewRevision() const { return m_revision; }

    QString tileUrlTemplate() const { return m_template; }
    void setTileUrlTemplate(const QString &urlTemplate);
    bool showsTiles() const { return map::isUsableTileTemplate(m_template); }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);
    int drawnTileCount() const { return m_drawnTiles; }

    // Shows at least `latitudeDelta` by `longitudeDelta` degrees around the centre, also after
    // the item is resized, until the map is moved.
    Q_INVOKABLE void setRegion(double latitude, double longitude, double latitudeDelta,
                               double longitudeDelta);
    // Moves the map with a finger: the content follows (dx, dy) pixels.
    Q_INVOKABLE void panBy(double dx, double dy);
    // Zooms by `factor`, keeping the place under `anchor` (item pixels) where it is.
    Q_INVOKABLE void zoomAround(double factor, QPointF anchor);
    // Where `latitude`, `longitude` is in the item, in pixels.
    Q_INVOKABLE QPointF pointFor(double latitude, double longitude) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void viewChanged();
    void tileUrlTemplateChanged();
    void backgroundColorChanged();
    void drawnTileCountChanged();

protected:
    void updatePolish() override;
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct PlacedTile
    {
        QUrl url;
        QRectF target;
    };
    // The tiles the current view needs and where they go, in item pixels.
    QList<PlacedTile> visibleTiles() const;
    void countDrawnTiles();
    void ensureCache();
    void setView(map::Coordinate centre, double zoom);
    void fitRegion();

    map::Coordinate m_centre;
    double m_zoom = map::kMinZoom;
    // The region asked for, fitted again whenever the size changes until the map is moved.
    std::optional<map::Region> m_fittedRegion;
    int m_revision = 0;
    QString m_template;
    QColor m_background;
    int m_drawnTiles = 0;
    QPointer<TileCache> m_cache;
};

} // namespace tarvo
