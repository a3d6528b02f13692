#include "ShimmerLayer.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTextureMaterial>

#include <algorithm>
#include <memory>

namespace tarvo::shimmer {

namespace {

// The gradient from `start` to `end` (in item coordinates) over a `size` rectangle; nothing
// when the two points coincide, which gives the gradient no direction.
bool fillGradient(QPainter &painter, QSizeF size, QPointF start, QPointF end,
                  const QGradientStops &stops)
{
    if (stops.isEmpty() || start == end)
        return false;
    QLinearGradient gradient(start, end);
    gradient.setStops(stops);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
    return true;
}

// Drawn straight onto the window's picture by the software renderer, screen-blended.
class ScreenBlendNode : public QSGRenderNode
{
public:
    explicit ScreenBlendNode(QQuickWindow *window)
        : m_window(window)
    {
    }

    void set(QSizeF size, QPointF start, QPointF end, const QGradientStops &stops)
    {
        m_size = size;
        m_start = start;
        m_end = end;
        m_stops = stops;
    }

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(m_window->rendererInterface()->getResource(
            m_window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        painter->save();
        if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip,
                                   Qt::ReplaceClip); // before the transform, in window pixels
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->setCompositionMode(QPainter::CompositionMode_Screen);
        fillGradient(*painter, m_size, m_start, m_end, m_stops);
        painter->restore();
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    QQuickWindow *m_window;
    QSizeF m_size;
    QPointF m_start;
    QPointF m_end;
    QGradientStops m_stops;
};

// A stop as a picture laid over the content: premultiplied, it adds the stop's colour and
// covers the content by its brightest channel.
QGradientStops asCoverage(const QGradientStops &stops)
{
    QGradientStops covering;
    covering.reserve(stops.size());
    for (const auto &[position, color] : stops) {
        const float brightest = std::max({color.redF(), color.greenF(), color.blueF()});
        covering.append(
            {position, brightest <= 0
                           ? QColor(Qt::transparent)
                           : QColor::fromRgbF(color.redF() / brightest, color.greenF() / brightest,
                                              color.blueF() / brightest, brightest)});
    }
    return covering;
}

// The gradient along one axis as a strip of texels, laid over the item by a quad whose corners
// carry their place along the gradient as texture coordinates: the strip is made again only
// when the stops change, and a moving band only moves those coordinates. A place before the
// strip or past it takes its end texel, as the gradient's nearer stop goes on.
class BandNode : public QSGGeometryNode
{
public:
    static constexpr int stripTexels = 256;

    BandNode()
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
        m_material.setFiltering(QSGTexture::Linear);
        m_material.setHorizontalWrapMode(QSGTexture::ClampToEdge);
        m_material.setVerticalWrapMode(QSGTexture::ClampToEdge);
    }

    QSGTexture *strip() const { return m_strip.get(); }

    void setStops(QQuickWindow *window, const QGradientStops &stops)
    {
        QImage picture(stripTexels, 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        fillGradient(painter, picture.size(), QPointF(0, 0), QPointF(stripTexels, 0),
                     asCoverage(stops));
        painter.end();
        m_strip.reset(window->createTextureFromImage(picture));
        m_material.setTexture(m_strip.get());
        markDirty(DirtyMaterial);
    }

    // Each corner of the `size` rectangle at its place along the gradient from `start` to `end`.
    void setPoints(QSizeF size, QPointF start, QPointF end)
    {
        const QPointF axis = end - start;
        const qreal length = QPointF::dotProduct(axis, axis);
        auto place = [&](QPointF corner) {
            return length > 0 ? float(QPointF::dotProduct(corner - start, axis) / length) : 0.f;
        };
        const QPointF corners[] = {
            {0, 0}, {0, size.height()}, {size.width(), 0}, {size.width(), size.height()}};
        QSGGeometry::TexturedPoint2D *vertices = m_geometry.vertexDataAsTexturedPoint2D();
        for (int i = 0; i < 4; ++i)
            vertices[i].set(float(corners[i].x()), float(corners[i].y()), place(corners[i]), 0.5f);
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    std::unique_ptr<QSGTexture> m_strip;
};

} // namespace

ShimmerLayer::ShimmerLayer(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShimmerLayer::setGradient(QObject *gradient)
{
    if (m_gradient == gradient)
        return;
    if (m_gradient)
        disconnect(m_gradient, nullptr, this, nullptr);
    m_gradient = gradient;
    // A Qt Quick Gradient tells of any change to its stops through updated().
    if (gradient && gradient->metaObject()->indexOfSignal("updated()") >= 0)
        connect(gradient, SIGNAL(updated()), this, SLOT(readStops()));
    readStops();
    Q_EMIT gradientChanged();
}

void ShimmerLayer::readStops()
{
    m_stops.clear();
    const QQmlListReference stops(m_gradient, "stops");
    for (qsizetype i = 0; stops.isValid() && i < stops.count(); ++i) {
        const QObject *stop = stops.at(i);
        if (stop)
            m_stops.append(
                {stop->property("position").toReal(), stop->property("color").value<QColor>()});
    }
    // The gradient takes its stops in order; stops at one place keep theirs.
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_stripStale = true;
    update();
}

void ShimmerLayer::setStartPoint(QPointF point)
{
    if (m_start == point)
        return;
    m_start = point;
    update();
    Q_EMIT pointsChanged();
}

void ShimmerLayer::setEndPoint(QPointF point)
{
    if (m_end == point)
        return;
    m_end = point;
    update();
    Q_EMIT pointsChanged();
}

void ShimmerLayer::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    update();
    Q_EMIT pointsChanged();
}

QPointF ShimmerLayer::scenePoint(QPointF unit) const
{
    const qreal x = unit.x() * width();
    return {m_mirrored ? width() - x : x, unit.y() * height()};
}

QSGNode *ShimmerLayer::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QSizeF size(width(), height());
    if (size.isEmpty() || m_stops.isEmpty()) {
        delete old;
        return nullptr;
    }
    QQuickWindow *shown = window();
    const QPointF start = scenePoint(m_start);
    const QPointF end = scenePoint(m_end);
    if (shown->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto *node = static_cast<ScreenBlendNode *>(old);
        if (!node)
            node = new ScreenBlendNode(shown);
        node->set(size, start, end, m_stops);
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }

    auto *node = static_cast<BandNode *>(old);
    if (!node) {
        node = new BandNode;
        m_stripStale = true;
    }
    if (m_stripStale) {
        node->setStops(shown, m_stops);
        m_stripStale = false;
    }
    node->setPoints(size, start, end);
    return node;
}

} // namespace tarvo::shimmer
