#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

namespace tarvo::map {

// Web-Mercator maths of a slippy map with square raster tiles (XYZ scheme: tile 0/0/0 is the
// whole world, x grows eastwards, y southwards).

inline constexpr double kTileSize = 256.0;
// Beyond this latitude the projection runs off to infinity; the tiles stop here.
inline constexpr double kMaxLatitude = 85.0511287798066;
inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 19.0;

struct Coordinate
{
    double latitude = 0.0;
    double longitude = 0.0;
    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

// What a map shows: a centre and the extent in degrees around it.
struct Region
{
    Coordinate centre;
    double latitudeDelta = 0.0;
    double longitudeDelta = 0.0;
};

// Size of the whole world in pixels at `zoom` (fractional zooms allowed).
double worldSize(double zoom);

// Pixel position of `coordinate` in the world image at `zoom`; latitude clamped to the tiles.
QPointF project(Coordinate coordinate, double zoom);
// The coordinate at world pixel `point`; longitude wrapped into -180..180.
Coordinate unproject(QPointF point, double zoom);

// The largest zoom at which all of `region` fits into `viewport`, within the zoom limits.
double zoomToFit(const Region &region, QSizeF viewport);
// The extent of `viewport` at `zoom` around `centre`.
Region regionOf(Coordinate centre, double zoom, QSizeF viewport);

// Tiles that cover `viewport` around `centre` at whole zoom `tileZoom`. x may run past the
// date line (wrap it with wrapTileX); y is kept within the world.
struct TileRange
{
    int zoom = 0;
    int minX = 0;
    int maxX = -1;
    int minY = 0;
    int maxY = -1;
};
TileRange tilesCovering(Coordinate centre, double zoom, int tileZoom, QSizeF viewport);
int wrapTileX(int x, int zoom);

// The whole zoom whose tiles `zoom` draws.
int tileZoomFor(double zoom);

// The address of one tile from a template with {z}, {x} and {y}; empty unless the template
// is an absolute https address with a host.
QUrl tileUrl(const QString &urlTemplate, int zoom, int x, int y);
bool isUsableTileTemplate(const QString &urlTemplate);

} // namespace tarvo::map
