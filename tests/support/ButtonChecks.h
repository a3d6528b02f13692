#pragma once

#include "Direction.h"

#include <QAccessible>
#include <QMarginsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <functional>

namespace tarvo::test {

// Every visible button below `root`, depth first.
inline QList<QQuickItem *> visibleButtons(QQuickItem *root)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickAbstractButton"))
            found.append(child);
        found.append(visibleButtons(child));
    }
    return found;
}

// Checks that every visible button below `root` is one of the kit's (it carries the focus
// ring, which comes with Return and Enter pressing it) and that a screen reader can name it.
inline void verifyButtonsReachable(QQuickItem *root)
{
    QStringList faults;
    const QList<QQuickItem *> buttons = visibleButtons(root);
    for (QQuickItem *button : buttons) {
        bool ringed = false;
        for (const QQuickItem *child : button->childItems())
            ringed = ringed || child->objectName() == QStringLiteral("focusRing");
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        if (!ringed || name.isEmpty())
            faults.append(QStringLiteral("%1 (%2)%3%4")
                              .arg(button->objectName(),
                                   QString::fromLatin1(button->metaObject()->className()))
                              .arg(ringed ? QString() : QStringLiteral(" without a focus ring"))
                              .arg(name.isEmpty() ? QStringLiteral(" without a name") : QString()));
    }
    QVERIFY2(!buttons.isEmpty(), "no buttons");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

// Why the focus ring of `button`, focused from the keyboard, is not seen whole: not shown, or cut
// by an item around it that clips or by the window's edge. Empty when it is seen whole.
inline QString focusRingCut(QQuickItem *button)
{
    QQuickItem *ring = nullptr;
    for (QQuickItem *child : button->childItems())
        ring = child->objectName() == QStringLiteral("focusRing") ? child : ring;
    if (!ring || !ring->isVisible())
        return QStringLiteral("no focus ring shown");
    const QRectF drawn = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    for (QQuickItem *around = button->parentItem(); around; around = around->parentItem()) {
        if (!around->clip())
            continue;
        const QRectF kept = around->mapRectToScene(around->clipRect());
        if (!kept.contains(drawn))
            return QStringLiteral("cut by %1 (%2)")
                .arg(around->objectName(), QString::fromLatin1(around->metaObject()->className()));
    }
    if (button->window()
        && !QRectF(QPointF(0, 0), QSizeF(button->window()->size())).contains(drawn))
        return QStringLiteral("cut by the window's edge");
    return {};
}

// The room the focus ring of `control` leaves its letters, side by side: from the ring's inner
// edge to the letters of the texts within it (each text's lines at its alignment), and to the
// whole of each item of `drawn` (a check box's box). Negative where one reaches under the ring.
inline QMarginsF focusRingRoom(QQuickItem *control, const QList<QQuickItem *> &drawn = {})
{
    QQuickItem *ring = nullptr;
    for (QQuickItem *child : control->childItems())
        ring = child->objectName() == QStringLiteral("focusRing") ? child : ring;
    QRectF letters;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() < 0.01)
                continue;
            if ((child->inherits("QQuickText") || child->inherits("QQuickTextInput"))
                && !child->property("text").toString().isEmpty())
                letters |= lettersOf(child);
            collect(child);
        }
    };
    collect(control);
    for (const QQuickItem *item : drawn)
        letters |= sceneRectOf(item);
    if (!ring || letters.isEmpty())
        return {};
    const qreal border = ring->property("border").value<QObject *>()->property("width").toReal();
    const QRectF inner = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()))
                             .adjusted(border, border, -border, -border);
    return {letters.left() - inner.left(), letters.top() - inner.top(),
            inner.right() - letters.right(), inner.bottom() - letters.bottom()};
}

} // namespace tarvo::test
