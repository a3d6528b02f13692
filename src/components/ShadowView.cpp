#include "ShadowView.h"

#include <QList>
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
    // The picture is chosen by size when the node is brought up to date.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ShadowView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        ShadowPictures::shared().watch(value.window);
}

qreal ShadowView::reach(qreal radius)
{
    return std::ceil(3 * std::max<qreal>(0, radius));
}

int ShadowView::sampleStep(qreal radius, qreal scale)
{
    return std::clamp(int(std::floor(std::max<qreal>(0, radius) * scale / 4)), 1, 8);
}

QImage ShadowView::render(QSizeF shape, qreal cornerRadius, qreal radius, const QColor &color,
                          qreal scale)
{
    const qreal margin = reach(radius);
    const QSize pixels =
        (QSizeF(shape.width() + 2 * margin, shape.height() + 2 * margin) * scale).toSize();
    if (pixels.isEmpty())
        return {};

    // The blur runs on a coarser grid, one sample for each `step` by `step` pixels, and the
    // picture is read from it linearly: a shadow this soft hardly changes within a sample, and
    // blurring every pixel of a panel's shadow cost the GUI thread more than a frame's work.
    // One row and column more than the picture needs gives the last pixels a neighbour to
    // read (the shape never reaches it, and the blur counts what lies beyond as nothing).
    const int step = sampleStep(radius, scale);
    const qsizetype w = (pixels.width() + step - 1) / step + 1;
    const qsizetype h = (pixels.height() + step - 1) / step + 1;

    // The shape's coverage of each sample, antialiased: the share of its pixels the shape
    // covers.
    QImage mask(QSize(int(w), int(h)), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const qreal corner = std::min({cornerRadius, shape.width() / 2, shape.height() / 2});
        painter.scale(scale / step, scale / step);
        painter.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), corner,
                                corner);
    }

    // Kept from one picture to the next: fresh memory for each would cost the GUI thread a
    // page fault every few rows.
    thread_local std::vector<float> alpha;
    thread_local std::vector<float> scratch;
    alpha.resize(size_t(w * h));
    for (qsizetype y = 0; y < h; ++y) {
        const uchar *line = mask.constScanLine(int(y));
        for (qsizetype x = 0; x < w; ++x)
            alpha[size_t(y * w + x)] = float(line[x]) / 255.0f;
    }

    if (radius > 0) {
        // Averaging a sample's pixels and reading between samples blur a little themselves
        // (variances of step²/12 and step²/6): the Gaussian leaves that part to them.
        const qreal sigma = radius * scale;
        const qreal sampled =
            step > 1 ? std::sqrt(std::max<qreal>(0, sigma * sigma - step * step / 4.0)) / step
                     : sigma;
        scratch.resize(std::max(scratch.size(), size_t(std::max(w, h))));
        for (int width : boxWidths(sampled)) {
            for (qsizetype y = 0; y < h; ++y)
                boxBlur(alpha, scratch, y * w, w, 1, width);
            for (qsizetype x = 0; x < w; ++x)
                boxBlur(alpha, scratch, x, h, w, width);
        }
    }

    // Where pixel `i` of a row or column lies among the samples: the one before it and how
    // far towards the next, measured between the centres (with one sample a pixel, exactly
    // on it).
    const auto placed = [step](qsizetype i) {
        const float at = std::max(0.0f, (float(i) + 0.5f) / float(step) - 0.5f);
        const auto before = qsizetype(at);
        return std::pair{before, at - float(before)};
    };
    thread_local std::vector<std::pair<qsizetype, float>> columns;
    thread_local std::vector<float> row;
    columns.resize(size_t(pixels.width()));
    for (qsizetype x = 0; x < pixels.width(); ++x)
        columns[size_t(x)] = placed(x);
    row.resize(size_t(w));

    // The colour at each of a fine ladder of coverages, premultiplied: far finer than the
    // 256 levels a pixel holds, and one look-up a pixel.
    constexpr int levels = 1024;
    std::array<QRgb, levels> shades{};
    const qreal opacity = color.alphaF();
    for (int i = 0; i < levels; ++i) {
        const qreal a = opacity * i / (levels - 1);
        shades[size_t(i)] = qRgba(qRound(color.redF() * a * 255), qRound(color.greenF() * a * 255),
                                  qRound(color.blueF() * a * 255), qRound(a * 255));
    }
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    for (qsizetype y = 0; y < pixels.height(); ++y) {
        const auto [above, down] = placed(y);
        const float *upper = alpha.data() + above * w;
        const float *lower = upper + w;
        for (qsizetype x = 0; x < w; ++x)
            row[size_t(x)] = upper[x] + (lower[x] - upper[x]) * down;
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(int(y)));
        for (qsizetype x = 0; x < pixels.width(); ++x) {
            const auto [before, across] = columns[size_t(x)];
            const float *at = row.data() + before;
            const float value = at[0] + (at[1] - at[0]) * across;
            line[x] = shades[size_t(std::clamp(value, 0.0f, 1.0f) * (levels - 1) + 0.5f)];
        }
    }
    return shadow;
}

ShadowPictures::ShadowPictures(qsizetype budget)
    : m_budget(budget)
{
}

ShadowPictures::~ShadowPictures()
{
    for (const auto &connections : std::as_const(m_watched)) {
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
    }
}

ShadowPictures &ShadowPictures::shared()
{
    static ShadowPictures pictures;
    return pictures;
}

QImage ShadowPictures::picture(const QQuickWindow *window, const Key &key)
{
    const auto find = [&] {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
            return entry.window == window && entry.key == key;
        });
    };
    {
        QMutexLocker locker(&m_mutex);
        if (const auto kept = find(); kept != m_entries.end()) {
            m_entries.move(kept - m_entries.begin(), 0);
            return m_entries.constFirst().picture;
        }
    }
    // Made outside the lock: another window's thread need not wait for this blur.
    QImage made = ShadowView::render(key.shape, key.cornerRadius, key.radius,
                                     QColor::fromRgba(key.color), key.scale);
    QMutexLocker locker(&m_mutex);
    if (made.sizeInBytes() > m_budget || find() != m_entries.end())
        return made;
    m_entries.prepend({window, key, made});
    m_bytes += made.sizeInBytes();
    while (m_bytes > m_budget) {
        m_bytes -= m_entries.constLast().picture.sizeInBytes();
        m_entries.removeLast();
    }
    return made;
}

void ShadowPictures::watch(QQuickWindow *window)
{
    QMutexLocker locker(&m_mutex);
    if (!window || m_watched.contains(window))
        return;
    // A window shown again makes its pictures anew as its shadows need them; its scene keeps
    // the textures of those it shows meanwhile.
    const auto hidden =
        QObject::connect(window, &QWindow::visibleChanged, window, [this, window](bool visible) {
            if (!visible)
                release(window);
        });
    const auto destroyed = QObject::connect(window, &QObject::destroyed, [this, window] {
        release(window);
        QMutexLocker locker(&m_mutex);
        m_watched.remove(window);
    });
    m_watched.insert(window, {hidden, destroyed});
}

void ShadowPictures::release(const QQuickWindow *window)
{
    QMutexLocker locker(&m_mutex);
    m_entries.removeIf([&](const Entry &entry) {
        if (entry.window != window)
            return false;
        m_bytes -= entry.picture.sizeInBytes();
        return true;
    });
}

void ShadowPictures::clear()
{
    QMutexLocker locker(&m_mutex);
    m_entries.clear();
    m_bytes = 0;
}

qsizetype ShadowPictures::bytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_bytes;
}

namespace {

// The shadow in three strips of one picture: the two ends as they are, and the middle, the
// same all along a straight edge, stretched from one column. Its texture goes with it.
class ShadowNode : public QSGNode
{
public:
    ~ShadowNode() override
    {
        removeAllChildNodes();
        for (QSGImageNode *strip : strips)
            delete strip;
        delete texture;
    }
    std::array<QSGImageNode *, 3> strips{};
    QSGTexture *texture = nullptr;
    ShadowPictures::Key key;
    QSize pixels;
};

} // namespace

QSGNode *ShadowView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(old);
    QQuickWindow *shown = window();
    if (!shown || width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete node;
        return nullptr;
    }
    const qreal margin = reach(m_radius);
    const qreal scale = shown->effectiveDevicePixelRatio();
    const qreal corner = std::min({m_cornerRadius, width() / 2, height() / 2});
    // Beyond the corner and the blur's reach from either end, every column of the picture is
    // the same: a long shape is drawn from the picture of a short one, so that a change of
    // width makes no new picture, and one of height only a narrow one. The short one has
    // three such columns in its middle, so that filtering the middle one reads only its like.
    // Reading between the blur's samples reaches two samples further on either side.
    const int step = sampleStep(m_radius, scale);
    const qreal ends = corner + margin + (step > 1 ? 2 * step / scale : 0);
    const qreal shortWidth = 2 * ends + 3;
    const bool stretched = width() >= shortWidth + 1;
    const QSizeF shape(stretched ? shortWidth : width(), height());
    const ShadowPictures::Key key{shape, m_cornerRadius, m_radius, m_color.rgba(), scale};
    if (!node || m_pictureStale || !(node->key == key)) {
        delete node;
        node = nullptr;
        m_pictureStale = false;
        const QImage picture = ShadowPictures::shared().picture(shown, key);
        if (picture.isNull())
            return nullptr;
        node = new ShadowNode;
        node->key = key;
        node->pixels = picture.size();
        node->texture = shown->createTextureFromImage(picture);
        for (QSGImageNode *&strip : node->strips) {
            strip = shown->createImageNode();
            strip->setTexture(node->texture);
            strip->setOwnsTexture(false);
            strip->setFiltering(QSGTexture::Linear);
            node->appendChildNode(strip);
        }
    }
    const QRectF area(m_offsetX - margin, m_offsetY - margin, width() + 2 * margin,
                      height() + 2 * margin);
    const QSize pixels = node->pixels;
    if (!stretched) {
        node->strips[0]->setRect(area);
        node->strips[0]->setSourceRect(QRectF(QPointF(), pixels));
        node->strips[1]->setRect(QRectF());
        node->strips[2]->setRect(QRectF());
        return node;
    }
    // The ends: the margin, the corner, the blur's reach beyond it and one straight column;
    // the next column of the short picture, its middle one, stretched between them.
    const qreal endWidth = margin + ends + 1;
    const qreal endPixels = std::round(endWidth * scale);
    node->strips[0]->setRect(QRectF(area.left(), area.top(), endWidth, area.height()));
    node->strips[0]->setSourceRect(QRectF(0, 0, endPixels, pixels.height()));
    node->strips[1]->setRect(
        QRectF(area.left() + endWidth, area.top(), area.width() - 2 * endWidth, area.height()));
    node->strips[1]->setSourceRect(QRectF(endPixels, 0, 1, pixels.height()));
    node->strips[2]->setRect(QRectF(area.right() - endWidth, area.top(), endWidth, area.height()));
    node->strips[2]->setSourceRect(
        QRectF(pixels.width() - endPixels, 0, endPixels, pixels.height()));
    return node;
}

} // namespace tarvo
