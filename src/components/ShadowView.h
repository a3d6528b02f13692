#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The soft shadow that a rounded rectangle as big as the item casts: the shape in `color`,
// shifted by (`offsetX`, `offsetY`) and blurred with `radius`, drawn under whatever comes after
// it. Place it where the shape is, before the shape:
//     ShadowView { anchors.fill: card; cornerRadius: 30; radius: 20; offsetY: 5; color: ... }
// The blur is a Gaussian whose standard deviation is `radius`, as the platforms' drop shadows
// take it; the shadow fades out within three times that beyond the shape, outside the item.
// The blurred picture is made in C++ and drawn as a plain image, which every renderer shows,
// the software one included (it draws no shader effects). It is made once per height: a longer
// shape stretches the straight middle of a short one's picture, and the last few pictures are
// kept for shadows alike and for sizes that come back.
class ShadowView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY shadowChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shadowChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shadowChanged)

public:
    explicit ShadowView(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal offset);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal offset);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // How far the shadow reaches beyond the shape, in points.
    static qreal reach(qreal radius);
    // How many pixels a side one sample of the blur stands for.
    static int sampleStep(qreal radius, qreal scale);
    // The shadow of a `shape`-sized rounded rectangle, `reach(radius)` wider on every side,
    // at `scale` pixels per point (premultiplied).
    static QImage render(QSizeF shape, qreal cornerRadius, qreal radius, const QColor &color,
                         qreal scale = 1);

Q_SIGNALS:
    void shadowChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    QColor m_color = Qt::black;
    qreal m_radius = 0;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
    qreal m_cornerRadius = 0;
    // Whether the look changed since the scene graph's picture was chosen.
    bool m_pictureStale = true;
};

} // namespace tarvo
