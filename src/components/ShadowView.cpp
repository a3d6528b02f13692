#include "ShadowView.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarvo {

namespace {

// The widths of three box blurs that, one after the other, blur about as a Gaussian with
// standard deviation `sigma` does (odd widths, so each stays centred).
std::array<int, 3> boxWidths(qreal sigma)
{
    constexpr int n = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal lowerCount =
        (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    const int m = int(std::round(lowerCount));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[i] = i < m ? lower : upper;
    return widths;
}

// Averages each run of `count` values `stride` apart over `width` neighbours; what lies beyond
// the run counts as nothing.
void boxBlur(std::vector<float> &values, std::vector<float> &scratch, qsizetype start,
             qsizetype count, qsizetype stride, int width)
{
    const int half = width / 2;
    if (half <= 0)
        return;
    for (qsizetype i = 0; i < count; ++i)
        scratch[i] = values[start + i * stride];
    float sum = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(half, count); ++i)
        sum += scratch[i];
    for (qsizetype i = 0; i < count; ++i) {
        if (i + half < count)
            sum += scratch[i + half];
        if (i - half - 1 >= 0)
            sum -= scratch[i - half - 1];
        values[start + i * stride] = sum / float(width);
    }
}

} // namespace

ShadowView::ShadowView(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShadowView::changed()
{
    m_pictureStale = true;
    update();
    Q_EMIT shadowChanged();
}

void ShadowView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void ShadowView::setRadius(qreal radius)
{
    radius = std::max<qreal>(0, radius);
    if (radius == m_radius)
        return;
    m_radius = radius;
    changed();
}

void ShadowView::setCornerRadius(qreal radius)
{
    radius = std::max<qreal>(0, radius);
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    changed();
}

void ShadowView::setOffsetX(qreal offset)
{
    if (offset == m_offsetX)
        return;
    m_offsetX = offset;
    update();
    Q_EMIT shadowChanged();
}

void ShadowView::setOffsetY(qreal offset)
{
    if (offset == m_offsetY)
        return;
    m_offsetY = offset;
    update();
    Q_EMIT shadowChanged();
}

void ShadowView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_pictureStale = true;
        update();
    }
}

qreal ShadowView::reach(qreal radius)
{
    return std::ceil(3 * std::max<qreal>(0, radius));
}

QImage ShadowView::render(QSizeF shape, qreal cornerRadius, qreal radius, const QColor &color,
                          qreal scale)
{
    const qreal margin = reach(radius);
    const QSize pixels =
        (QSizeF(shape.width() + 2 * margin, shape.height() + 2 * margin) * scale).toSize();
    if (pixels.isEmpty())
        return {};

    // The shape's coverage of each pixel, antialiased.
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const qreal corner = std::min({cornerRadius, shape.width() / 2, shape.height() / 2});
        painter.scale(scale, scale);
        painter.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), corner,
                                corner);
    }

    const qsizetype w = pixels.width();
    const qsizetype h = pixels.height();
    std::vector<float> alpha(size_t(w * h));
    for (qsizetype y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(mask.constScanLine(int(y)));
        for (qsizetype x = 0; x < w; ++x)
            alpha[size_t(y * w + x)] = float(qAlpha(line[x])) / 255.0f;
    }

    if (radius > 0) {
        std::vector<float> scratch(size_t(std::max(w, h)));
        for (int width : boxWidths(radius * scale)) {
            for (qsizetype y = 0; y < h; ++y)
                boxBlur(alpha, scratch, y * w, w, 1, width);
            for (qsizetype x = 0; x < w; ++x)
                boxBlur(alpha, scratch, x, h, w, width);
        }
    }

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    const float red = float(color.redF());
    const float green = float(color.greenF());
    const float blue = float(color.blueF());
    const float opacity = float(color.alphaF());
    for (qsizetype y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(int(y)));
        for (qsizetype x = 0; x < w; ++x) {
            const float a = std::clamp(alpha[size_t(y * w + x)], 0.0f, 1.0f) * opacity;
            line[x] = qRgba(qRound(red * a * 255), qRound(green * a * 255), qRound(blue * a * 255),
                            qRound(a * 255));
        }
    }
    return shadow;
}

QSGNode *ShadowView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    QQuickWindow *shown = window();
    if (!shown || width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete node;
        return nullptr;
    }
    const qreal margin = reach(m_radius);
    const qreal scale = shown->effectiveDevicePixelRatio();
    if (node && !m_pictureStale && node->texture()
        && node->texture()->textureSize()
               == (QSizeF(width() + 2 * margin, height() + 2 * margin) * scale).toSize()) {
        node->setRect(QRectF(m_offsetX - margin, m_offsetY - margin, width() + 2 * margin,
                             height() + 2 * margin));
        return node;
    }
    delete node;
    const QImage picture = render(size(), m_cornerRadius, m_radius, m_color, scale);
    m_pictureStale = false;
    if (picture.isNull())
        return nullptr;
    node = shown->createImageNode();
    node->setTexture(shown->createTextureFromImage(picture));
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    node->setRect(QRectF(m_offsetX - margin, m_offsetY - margin, width() + 2 * margin,
                         height() + 2 * margin));
    return node;
}

} // namespace tarvo
