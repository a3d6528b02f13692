#pragma once

#include "Direction.h"

#include <QAccessible>
#include <QMarginsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>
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

// The room every check box's focus ring leaves its box, at the row's leading edge where the box
// lies: one distance for every check box of the kit, which the rows' rings also keep from their
// words.
inline constexpr qreal kCheckBoxRingRoom = 6;

// Every check box (ToggleView) on show at `root` or below whose focus ring, shown or not, is amiss:
// not the kit's one distance clear of its box, closer than 4 px to its box or its label on any
// side, or cut at a side by an item around it that clips or by the window's edge. `found` counts
// the check boxes looked at.
inline QStringList checkBoxRingsAmiss(QQuickItem *root, int &found)
{
    QStringList amiss;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() < 0.01)
            continue;
        amiss.append(checkBoxRingsAmiss(child, found));
        // The kit's check box, by its type: one that is not checkable (a row that only asks its
        // view model to tick it) tells a reader it is a button.
        if (!QString::fromLatin1(child->metaObject()->className()).startsWith(u"ToggleView"))
            continue;
        ++found;
        QQuickItem *box = child->findChild<QQuickItem *>(QStringLiteral("box"));
        QQuickItem *ring = nullptr;
        for (QQuickItem *part : child->childItems())
            ring = part->objectName() == QStringLiteral("focusRing") ? part : ring;
        const QString name = child->objectName();
        if (!box || !ring) {
            amiss.append(name + QStringLiteral(" without a box or a ring"));
            continue;
        }
        const QMarginsF room = focusRingRoom(child, {box});
        const bool mirrored = sceneRectOf(box).center().x() > sceneRectOf(child).center().x();
        const qreal atTheBox = mirrored ? room.right() : room.left();
        if (std::abs(atTheBox - kCheckBoxRingRoom) > 0.5
            || std::min({room.left(), room.top(), room.right(), room.bottom()}) < 4)
            amiss.append(QStringLiteral("%1: %2 left, %3 above, %4 right, %5 below")
                             .arg(name)
                             .arg(room.left())
                             .arg(room.top())
                             .arg(room.right())
                             .arg(room.bottom()));
        const QRectF drawn = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        for (QQuickItem *around = child->parentItem(); around; around = around->parentItem()) {
            const QRectF kept = around->mapRectToScene(around->clipRect());
            if (around->clip()
                && (drawn.left() < kept.left() - 0.5 || drawn.right() > kept.right() + 0.5))
                amiss.append(QStringLiteral("%1 cut by %2").arg(name, around->objectName()));
        }
        if (child->window()
            && (drawn.left() < -0.5 || drawn.right() > child->window()->width() + 0.5))
            amiss.append(name + QStringLiteral(" cut by the window's edge"));
    }
    return amiss;
}

} // namespace tarvo::test
