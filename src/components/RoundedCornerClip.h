#pragma once

#include <QList>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

class CornerShear;

// Clips what it holds to its own rectangle with the chosen corners rounded: the shape that
// RoundedCorner fills, here cutting off whatever lies outside it (pictures, backgrounds, and
// taps too, which reach what lies underneath instead).
//     RoundedCornerClip { radius: 16; corners: Corners.TopLeft | Corners.TopRight; Image {} }
// The children lie in `contentItem`, which is as big as the clip and at the same place.
//
// No Qt Quick Shapes, shader or layer: the software renderer draws none of them, or crashes.
// What every renderer can do is clip to an item's rectangle, and a renderer clips to what that
// rectangle becomes on screen, a parallelogram when the item is sheared. So the content sits
// in a chain of sheared items, each clipping along lines tangent to the rounded corners, and
// together they cut each corner to a many-sided outline of the arc (less than a tenth of a
// point off for a radius of 16). The shears cancel out exactly, so the content is drawn as if
// there were none: text stays sharp and positions stay whole. The cut has hard pixel edges
// and runs a point beyond the arcs, so that a rounded fill inside (RoundedCorner) keeps its
// smooth rim and gives the visible edge.
class RoundedCornerClip : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(int corners READ corners WRITE setCorners NOTIFY cornersChanged)
    Q_PROPERTY(QQmlListProperty<QObject> content READ content CONSTANT)
    Q_PROPERTY(QQuickItem *contentItem READ contentItem CONSTANT)
    Q_CLASSINFO("DefaultProperty", "content")

public:
    explicit RoundedCornerClip(QQuickItem *parent = nullptr);
    ~RoundedCornerClip() override;

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    int corners() const { return m_corners; }
    void setCorners(int corners);
    QQmlListProperty<QObject> content();
    QQuickItem *contentItem() const { return m_content; }

    // Whether the clip keeps the point (x, y) of its own area: inside the rectangle and, near
    // a rounded corner, inside the outline that stands for its arc.
    Q_INVOKABLE bool keeps(qreal x, qreal y) const;

    // One link of the chain: its clipping rectangle runs, in the clip's own coordinates, from
    // x = left + slope * y to x = right + slope * y, for y from 0 to the clip's height; or, for
    // a link `across`, from y = left + slope * x to y = right + slope * x, for x from 0 to the
    // clip's width.
    struct Cut
    {
        qreal slope = 0;
        qreal left = 0;
        qreal right = 0;
        bool cuts = false;
        bool across = false;
    };
    // The chain's cuts for a clip of `size` rounding `corners` (Corners flags) with `radius`.
    static QList<Cut> cuts(QSizeF size, qreal radius, int corners);

Q_SIGNALS:
    void radiusChanged();
    void cornersChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    static void appendContent(QQmlListProperty<QObject> *list, QObject *object);
    static qsizetype contentCount(QQmlListProperty<QObject> *list);
    static QObject *contentAt(QQmlListProperty<QObject> *list, qsizetype index);
    static void clearContent(QQmlListProperty<QObject> *list);

    void relayout();

    qreal m_radius = 0;
    int m_corners = 15;
    QList<QQuickItem *> m_links;
    QList<CornerShear *> m_shears;
    // Between the links sheared across and the others: undoes the former.
    QQuickItem *m_turn = nullptr;
    CornerShear *m_turnShear = nullptr;
    QQuickItem *m_content = nullptr;
    CornerShear *m_contentShear = nullptr;
    QList<QObject *> m_objects;
};

} // namespace tarvo
