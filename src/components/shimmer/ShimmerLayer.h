#pragma once

#include <QGradientStops>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvo::shimmer {

// The shimmer's light: a linear gradient from `startPoint` to `endPoint` (unit points of the
// item, x from the leading edge, y from the top; past either end the nearer stop's colour goes
// on), screen-blended over what lies under it at the item's opacity, so that black leaves the
// content as it is and white lightens it. `gradient` is a Qt Quick Gradient.
//
// The software renderer blends each colour exactly. Other renderers offer no screen blend
// without a shader of the module's own: there the gradient is laid over with a coverage of each
// stop's brightest channel, which is exact for greys (a screen blend of grey g is white at g)
// and keeps a colour's hue. It is drawn from one strip of the gradient, made when the stops
// change; a frame of the sweep moves only where the strip lies, not a picture of its own.
class ShimmerLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *gradient READ gradient WRITE setGradient NOTIFY gradientChanged)
    Q_PROPERTY(QPointF startPoint READ startPoint WRITE setStartPoint NOTIFY pointsChanged)
    Q_PROPERTY(QPointF endPoint READ endPoint WRITE setEndPoint NOTIFY pointsChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY pointsChanged)

public:
    explicit ShimmerLayer(QQuickItem *parent = nullptr);

    QObject *gradient() const { return m_gradient; }
    void setGradient(QObject *gradient);
    QPointF startPoint() const { return m_start; }
    void setStartPoint(QPointF point);
    QPointF endPoint() const { return m_end; }
    void setEndPoint(QPointF point);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);

Q_SIGNALS:
    void gradientChanged();
    void pointsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private Q_SLOTS:
    void readStops();

private:
    QPointF scenePoint(QPointF unit) const;

    QPointer<QObject> m_gradient;
    QGradientStops m_stops;
    QPointF m_start;
    QPointF m_end;
    bool m_mirrored = false;
    bool m_stripStale = true; // the stops changed since the strip was made
};

} // namespace tarvo::shimmer
