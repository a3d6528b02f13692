#include "RoundedCornerClip.h"

#include "Corners.h"

#include <QMatrix4x4>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

// Lines touching each arc between its two straight ends; seven keep the outline within 0.5 %
// of the radius of the arc.
constexpr int tangentsPerCorner = 7;
// The steepest of them are cut by links sheared along x, the flattest by links sheared along y.
// A renderer that clips in software turns each sheared rectangle into a stack of pixel rows, one
// row wherever a slanted side moves by a pixel: a side that is nearly level in one direction is
// steep in the other, and costs a few rows there in place of one for each row of the clip.
constexpr int steepTangents = (tangentsPerCorner + 1) / 2;
// The links sheared along y, outermost in the chain.
constexpr int acrossLinks = 2 * (tangentsPerCorner - steepTangents);
// Slopes and positions on a binary grid, so that the shears and shifts of the chain add up to
// exactly nothing in the renderers' floats.
constexpr qreal slopeStep = 1.0 / 1024;
constexpr qreal positionStep = 1.0 / 64;
// How far beyond the arcs the outline runs, so that the antialiased rim of a rounded fill
// inside stays whole (the cut itself has hard pixel edges).
constexpr qreal rimAllowance = 1;
// Just under full: see relayout(). The software renderer takes anything within 1e-5 of full
// as full.
constexpr qreal cuttingOpacity = 0.999;

qreal onGrid(qreal value, qreal step)
{
    return std::round(value / step) * step;
}

// The slope of the k-th tangent, k * 90° / (tangentsPerCorner + 1) round the arc.
qreal tangentSlope(int k)
{
    const qreal angle = k * (std::numbers::pi / 2) / (tangentsPerCorner + 1);
    return onGrid(std::tan(angle), slopeStep);
}

} // namespace

// Shears horizontally: x grows by `amount` times y; or, `across`, vertically: y grows by
// `amount` times x.
class CornerShear : public QQuickTransform
{
public:
    CornerShear(bool across, QObject *parent)
        : QQuickTransform(parent)
        , m_across(across)
    {
    }

    void setAmount(qreal amount)
    {
        if (amount == m_amount)
            return;
        m_amount = amount;
        update();
    }

    void applyTo(QMatrix4x4 *matrix) const override
    {
        QMatrix4x4 shear;
        if (m_across)
            shear(1, 0) = float(m_amount);
        else
            shear(0, 1) = float(m_amount);
        *matrix *= shear;
    }

private:
    bool m_across = false;
    qreal m_amount = 0;
};

// The cut along the line of slope `sign * t` (x against y) touching the arcs of the near corner
// (left, where x is small) and of the far one (right) of a clip `w` wide and `h` high; a side
// touching no rounded arc lies beyond the clip, where it cuts nothing. Swapping the two axes
// gives the cut of a link sheared along y.
RoundedCornerClip::Cut lineCut(qreal t, int sign, qreal w, qreal h, qreal r, bool nearCuts,
                               bool farCuts)
{
    // 1 / cos of the line's angle.
    const qreal c = std::sqrt(1 + t * t);
    RoundedCornerClip::Cut cut;
    cut.slope = sign * t;
    // A line moved by d across itself moves by d * c along x.
    const qreal rim = rimAllowance * c;
    if (nearCuts)
        cut.left = (sign < 0 ? r * (1 - c + t) : r * (1 - c) - t * (h - r)) - rim;
    else
        cut.left = std::min(0.0, -cut.slope * h) - 1;
    if (farCuts)
        cut.right = (sign < 0 ? w - r * (1 - c) + t * (h - r) : w - r * (1 - c + t)) + rim;
    else
        cut.right = w + std::max(0.0, -cut.slope * h) + 1;
    cut.left = onGrid(cut.left, positionStep);
    cut.right = onGrid(cut.right, positionStep);
    cut.cuts = nearCuts || farCuts;
    return cut;
}

RoundedCornerClip::RoundedCornerClip(QQuickItem *parent)
    : QQuickItem(parent)
{
    setClip(true);
    QQuickItem *holder = this;
    for (int i = 0; i < 2 * tangentsPerCorner; ++i) {
        if (i == acrossLinks) {
            m_turn = new QQuickItem(holder);
            m_turnShear = new CornerShear(true, m_turn);
            m_turnShear->appendToItem(m_turn);
            holder = m_turn;
        }
        auto *link = new QQuickItem(holder);
        auto *shear = new CornerShear(i < acrossLinks, link);
        shear->appendToItem(link);
        m_links.append(link);
        m_shears.append(shear);
        holder = link;
    }
    m_content = new QQuickItem(holder);
    m_content->setObjectName(QStringLiteral("cornerClipContent"));
    m_contentShear = new CornerShear(false, m_content);
    m_contentShear->appendToItem(m_content);
    relayout();
}

RoundedCornerClip::~RoundedCornerClip() = default;

void RoundedCornerClip::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    relayout();
    Q_EMIT radiusChanged();
}

void RoundedCornerClip::setCorners(int corners)
{
    if (corners == m_corners)
        return;
    m_corners = corners;
    relayout();
    Q_EMIT cornersChanged();
}

QQmlListProperty<QObject> RoundedCornerClip::content()
{
    return {this, nullptr, &appendContent, &contentCount, &contentAt, &clearContent};
}

void RoundedCornerClip::appendContent(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *self = static_cast<RoundedCornerClip *>(list->object);
    if (!object)
        return;
    if (auto *item = qobject_cast<QQuickItem *>(object))
        item->setParentItem(self->m_content);
    else if (!object->parent())
        object->setParent(self);
    self->m_objects.append(object);
}

qsizetype RoundedCornerClip::contentCount(QQmlListProperty<QObject> *list)
{
    return static_cast<RoundedCornerClip *>(list->object)->m_objects.size();
}

QObject *RoundedCornerClip::contentAt(QQmlListProperty<QObject> *list, qsizetype index)
{
    return static_cast<RoundedCornerClip *>(list->object)->m_objects.value(index);
}

void RoundedCornerClip::clearContent(QQmlListProperty<QObject> *list)
{
    auto *self = static_cast<RoundedCornerClip *>(list->object);
    for (QObject *object : std::as_const(self->m_objects)) {
        if (auto *item = qobject_cast<QQuickItem *>(object);
            item && item->parentItem() == self->m_content)
            item->setParentItem(nullptr);
    }
    self->m_objects.clear();
}

QList<RoundedCornerClip::Cut> RoundedCornerClip::cuts(QSizeF size, qreal radius, int corners)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    auto rounds = [&](int corner) { return r > 0 && (corners & corner) != 0; };

    QList<Cut> chain;
    // Falling lines (x shrinks as y grows) touch the top-left and the bottom-right arcs, rising
    // lines the bottom-left and the top-right ones. The flat ones first, sheared along y: with
    // the axes swapped, the top-right corner stands where the bottom-left one did.
    for (int sign : {-1, 1}) {
        const bool nearCuts = rounds(sign < 0 ? Corners::TopLeft : Corners::TopRight);
        const bool farCuts = rounds(sign < 0 ? Corners::BottomRight : Corners::BottomLeft);
        for (int k = 1; k <= tangentsPerCorner - steepTangents; ++k) {
            Cut cut = lineCut(tangentSlope(k), sign, h, w, r, nearCuts, farCuts);
            cut.across = true;
            chain.append(cut);
        }
    }
    for (int sign : {-1, 1}) {
        const bool nearCuts = rounds(sign < 0 ? Corners::TopLeft : Corners::BottomLeft);
        const bool farCuts = rounds(sign < 0 ? Corners::BottomRight : Corners::TopRight);
        for (int k = 1; k <= steepTangents; ++k)
            chain.append(lineCut(tangentSlope(k), sign, w, h, r, nearCuts, farCuts));
    }
    return chain;
}

bool RoundedCornerClip::keeps(qreal x, qreal y) const
{
    if (x < 0 || y < 0 || x > width() || y > height())
        return false;
    const QList<Cut> chain = cuts(size(), m_radius, m_corners);
    return std::all_of(chain.cbegin(), chain.cend(), [&](const Cut &cut) {
        const qreal along = cut.across ? y : x;
        const qreal by = cut.across ? x : y;
        return !cut.cuts
               || (along >= cut.left + cut.slope * by && along <= cut.right + cut.slope * by);
    });
}

void RoundedCornerClip::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

// Each link is placed and sheared relative to the one around it, so that its own rectangle
// lands where its cut asks; the content undoes the sum of all and lies where the clip does.
void RoundedCornerClip::relayout()
{
    const QList<Cut> chain = cuts(size(), m_radius, m_corners);
    const bool cutting =
        std::any_of(chain.cbegin(), chain.cend(), [](const Cut &cut) { return cut.cuts; });
    // Sheared along y first, each link's rectangle spanning the clip's width; then a turn that
    // undoes them; then sheared along x, each spanning the clip's height.
    qreal top = 0;
    qreal across = 0;
    qreal left = 0;
    qreal slope = 0;
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        QQuickItem *link = m_links.at(i);
        const bool alongY = i < acrossLinks;
        // Without a rounded corner the links stand still and clip nothing.
        const Cut cut =
            cutting ? chain.at(i) : Cut{0, 0, alongY ? height() : width(), false, alongY};
        link->setClip(cut.cuts);
        if (cut.across) {
            link->setPosition(QPointF(0, cut.left - top));
            link->setSize(QSizeF(width(), cut.right - cut.left));
            m_shears.at(i)->setAmount(cut.slope - across);
            top = cut.left;
            across = cut.slope;
        } else {
            link->setPosition(QPointF(cut.left - left, 0));
            link->setSize(QSizeF(cut.right - cut.left, height()));
            m_shears.at(i)->setAmount(cut.slope - slope);
            left = cut.left;
            slope = cut.slope;
        }
        if (i + 1 == acrossLinks) {
            m_turn->setPosition(QPointF(0, -top));
            m_turn->setSize(size());
            m_turnShear->setAmount(-across);
        }
    }
    m_content->setPosition(QPointF(-left, 0));
    m_content->setSize(size());
    m_contentShear->setAmount(-slope);
    // The software renderer takes an opaque piece of content (a plain fill, a picture without
    // transparency) to hide everything under its whole rectangle, the cut corners included,
    // and leaves the screen there unpainted. Just under full opacity no piece counts as
    // opaque; what shows through is at most one step in 255, which no eye tells apart.
    // (Opacity closer to full counts as full there, and the corners go unpainted again.)
    m_content->setOpacity(cutting ? cuttingOpacity : 1.0);
}

} // namespace tarvo
