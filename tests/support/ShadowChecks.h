#pragma once

#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QStringList>

namespace tarvo::test {

// What a shadow should be: its colour, blur radius, offset and the corner radius of the shape
// that casts it.
struct ShadowLook
{
    QColor color;
    qreal radius = 0;
    qreal offsetX = 0;
    qreal offsetY = 0;
    qreal cornerRadius = 0;
};

// Where `shadow` (a ShadowView) differs from `look` or does not lie exactly under `shape`;
// empty when it matches.
inline QString shadowMismatch(const QQuickItem *shadow, const ShadowLook &look,
                              const QQuickItem *shape)
{
    if (!shadow || !shape)
        return QStringLiteral("no shadow or no shape");
    QStringList faults;
    const auto differs = [&](const char *property, qreal expected) {
        const qreal actual = shadow->property(property).toReal();
        if (qAbs(actual - expected) > 1e-6)
            faults.append(QStringLiteral("%1 %2, not %3")
                              .arg(QString::fromLatin1(property))
                              .arg(actual)
                              .arg(expected));
    };
    differs("radius", look.radius);
    differs("offsetX", look.offsetX);
    differs("offsetY", look.offsetY);
    differs("cornerRadius", look.cornerRadius);
    const QColor color = shadow->property("color").value<QColor>();
    if (color.rgb() != look.color.rgb() || qAbs(color.alphaF() - look.color.alphaF()) > 0.01)
        faults.append(QStringLiteral("colour %1, not %2")
                          .arg(color.name(QColor::HexArgb), look.color.name(QColor::HexArgb)));
    const QRectF under = shadow->mapRectToScene(QRectF(QPointF(), shadow->size()));
    const QRectF cast = shape->mapRectToScene(QRectF(QPointF(), shape->size()));
    if (under != cast)
        faults.append(QStringLiteral("under (%1, %2, %3 x %4), the shape at (%5, %6, %7 x %8)")
                          .arg(under.x())
                          .arg(under.y())
                          .arg(under.width())
                          .arg(under.height())
                          .arg(cast.x())
                          .arg(cast.y())
                          .arg(cast.width())
                          .arg(cast.height()));
    // Drawn before the shape, so that the shape covers it.
    if (shadow->parentItem() == shape->parentItem()) {
        const QList<QQuickItem *> siblings = shape->parentItem()->childItems();
        if (siblings.indexOf(const_cast<QQuickItem *>(shadow))
            > siblings.indexOf(const_cast<QQuickItem *>(shape)))
            faults.append(QStringLiteral("drawn over the shape"));
    } else if (shadow->parentItem() != shape) {
        faults.append(QStringLiteral("neither beside nor inside the shape"));
    }
    return faults.join(QStringLiteral("; "));
}

// The gray of the panels' shadows, at 70 %.
inline QColor panelShadowColor()
{
    return QColor::fromRgbF(142 / 255.0, 142 / 255.0, 147 / 255.0, 0.7);
}

} // namespace tarvo::test
