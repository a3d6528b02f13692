#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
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
// shape stretches the straight middle of a short one's picture, and the pictures made last are
// kept for shadows alike and for sizes that come back (see ShadowPictures).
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
    void itemChange(ItemChange change, const ItemChangeData &value) override;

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

// The shadow pictures made last, so that a shape going back to a size it had (a panel whose
// content comes and goes) or a second shadow alike (the two knobs) costs no blur. They are kept
// within a budget of bytes, the one used longest ago going first, and each is let go of with
// the window it was made for, when that window closes or goes. Safe to use from the render
// threads and the GUI thread at once.
class ShadowPictures
{
public:
    // What a picture is made for: two shadows alike share one.
    struct Key
    {
        QSizeF shape;
        qreal cornerRadius = 0;
        qreal radius = 0;
        QRgb color = 0;
        qreal scale = 1;
        bool operator==(const Key &) const = default;
    };

    // 8 MiB. The pictures on screen live on in their textures as well, so what is kept only
    // spares a blur when a size or a shadow comes back. At a device pixel ratio of 3 a panel's
    // picture takes 2.5 to 3 MB (its short shape, some 310 by 220 points with the blur's reach,
    // at 9 pixels a point and 4 bytes a pixel) and a knob's 0.2 MB: the budget holds the
    // filters bar and the extras panel, another height of one of them and the knobs; at a ratio
    // of 1, some thirty pictures. A phone's window at a ratio of 3 takes 12 MB for each frame
    // it draws; the kit keeps less than one frame's worth for its shadows.
    static constexpr qsizetype standardBudget = 8 * 1024 * 1024;

    explicit ShadowPictures(qsizetype budget = standardBudget);
    ~ShadowPictures();
    ShadowPictures(const ShadowPictures &) = delete;
    ShadowPictures &operator=(const ShadowPictures &) = delete;

    // The pictures every ShadowView draws from, let go of when the host leaves the kit.
    static ShadowPictures &shared();

    // The picture of `key` for `window`: the one kept, or one made now and kept unless it alone
    // exceeds the budget.
    QImage picture(const QQuickWindow *window, const Key &key);
    // From the GUI thread: has the pictures made for `window` let go of when it is hidden
    // (closed) or destroyed. Each window is watched once, however often it is asked.
    void watch(QQuickWindow *window);
    // Lets go of the pictures made for `window`; of every picture.
    void release(const QQuickWindow *window);
    void clear();
    // What the pictures kept take, in bytes.
    qsizetype bytes() const;

private:
    struct Entry
    {
        const QQuickWindow *window;
        Key key;
        QImage picture;
    };

    qsizetype m_budget;
    mutable QMutex m_mutex;
    // The one used last first.
    QList<Entry> m_entries;
    qsizetype m_bytes = 0;
    QHash<const QQuickWindow *, QList<QMetaObject::Connection>> m_watched;
};

} // namespace tarvo
