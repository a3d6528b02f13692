#pragma once

#include "FitChecks.h"
#include "QuickHarness.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>

// Where the keyboard's focus lies in a sheet, and whether the traveller sees it: a walk with Tab
// round the controls of the sheet that is open.
namespace tarvo::test {

// The control the keyboard focus is on: the item with the focus, or the holder Tab stopped at.
inline QQuickItem *focusedControl(const QQuickWindow &window)
{
    QQuickItem *at = window.activeFocusItem();
    while (at && !at->activeFocusOnTab())
        at = at->parentItem();
    return at;
}

// The sheet (a popup) `item` lies in, or null on the screen itself.
inline const QQuickItem *sheetOf(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickPopupItem"))
            return at;
    }
    return nullptr;
}

// Whether `item` or an item below it covers `rect` (in the scene) where it is shown: a bar of
// buttons over a list. Letters cover nothing (a field's hint lies over its input), nor does a
// clear rectangle or a scroll indicator's thin line along the edge.
inline bool coversAny(const QQuickItem *item, const QRectF &rect)
{
    if (!item->isVisible() || item->opacity() < 0.01 || item->inherits("QQuickScrollIndicator"))
        return false;
    const bool letters = item->inherits("QQuickText") || item->inherits("QQuickTextInput")
                         || item->inherits("QQuickTextEdit");
    const QObject *border = item->property("border").value<QObject *>();
    const bool clear = item->inherits("QQuickRectangle")
                       && item->property("color").value<QColor>().alpha() == 0
                       && (!border || border->property("width").toReal() == 0);
    if (item->flags().testFlag(QQuickItem::ItemHasContents) && !letters && !clear) {
        const QRectF both = shownRect(item, sceneRectOf(item)) & rect;
        if (both.width() > 1 && both.height() > 1)
            return true;
    }
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&](const QQuickItem *child) { return coversAny(child, rect); });
}

// Why the traveller does not see the keyboard's focus on `control` in a sheet whole: the control
// with all it draws (in a list that moves a cursor of its own, as the calendar does, the cursor)
// lies past the window's edge, is cut by a view that clips it (the sheet's panel, a list),
// or lies under what the sheet draws over the control (a bar of buttons). Empty when it is seen
// whole.
inline QString focusOutOfSight(QQuickItem *control)
{
    QQuickItem *shown = control;
    if (control->inherits("QQuickFlickable")) {
        shown = QuickHarness::findItem(control, QStringLiteral("focusRing"));
        if (!shown)
            return QStringLiteral("%1 shows no cursor").arg(control->objectName());
    }
    QRectF rect = sceneRectOf(shown);
    // What the control draws, its ring and its letters included, where it is not cut by a part
    // of the control that clips: a label that runs past the control runs out of sight with it.
    const std::function<void(const QQuickItem *, QRectF)> draws = [&](const QQuickItem *item,
                                                                      QRectF kept) {
        for (const QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() < 0.01)
                continue;
            const QRectF drawn = child->inherits("QQuickText") || child->inherits("QQuickTextInput")
                                     ? lettersOf(child)
                                     : sceneRectOf(child);
            if (child->flags().testFlag(QQuickItem::ItemHasContents) && !drawn.isEmpty())
                rect |= drawn & kept;
            draws(child, child->clip() ? kept & sceneRectOf(child) : kept);
        }
    };
    draws(shown, shown->clip() ? sceneRectOf(shown) : QRectF(-1e6, -1e6, 2e6, 2e6));
    const QString what = QStringLiteral("%1 \"%2\" at %3,%4..%5,%6")
                             .arg(control->objectName(), control->property("text").toString())
                             .arg(rect.left())
                             .arg(rect.top())
                             .arg(rect.right())
                             .arg(rect.bottom());
    const QRectF inside = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (!QRectF(QPointF(0, 0), QSizeF(control->window()->size())).contains(inside))
        return what + QStringLiteral(" past the window's edge");
    const auto named = [](const QQuickItem *item) {
        return QStringLiteral("%1 (%2)").arg(item->objectName(),
                                             QString::fromLatin1(item->metaObject()->className()));
    };
    for (const QQuickItem *around = shown->parentItem(); around; around = around->parentItem()) {
        if (around->clip() && !around->mapRectToScene(around->clipRect()).contains(inside))
            return what + QStringLiteral(" cut by ") + named(around);
    }
    const QQuickItem *over = drawnOver(
        control, [&](const QQuickItem *item) { return coversAny(item, inside); }, sheetOf(control));
    if (over)
        return what + QStringLiteral(" under ") + named(over);
    return {};
}

// Tabs round the open sheet that holds `sheetItem`, from the control that has the focus as it
// opens to the first control again, or for `mostTabs` presses (a long list is walked as far as a
// few screens of it): the focus stays in the sheet, and the traveller sees each control it
// reaches whole, the one it starts on included where it shows the focus. Saves the window as `shot`
// at the fifth control and, with "_last" added, at the end.
inline void walkSheet(QuickHarness &harness, QQuickItem *sheetItem, const QString &shot,
                      int mostTabs = 40)
{
    QVERIFY(sheetItem);
    const QString name = sheetItem->objectName();
    QQuickWindow &window = harness.window();
    const QQuickItem *sheet = sheetOf(sheetItem);
    QVERIFY2(sheet, qPrintable(name + QStringLiteral(" lies in no sheet")));
    QList<QQuickItem *> passed;
    for (int press = 0; press <= mostTabs; ++press) {
        if (press > 0)
            QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem *control = focusedControl(window);
        const QString where = QStringLiteral("%1, Tab %2: ").arg(name).arg(press);
        // A sheet opened by a tap may keep the focus itself, and a sheet of text alone keeps it.
        if (!control && sheetOf(window.activeFocusItem()) == sheet && passed.isEmpty()) {
            if (press > 0)
                break;
            continue;
        }
        QVERIFY2(control, qPrintable(where + QStringLiteral("no control has the focus")));
        QVERIFY2(sheetOf(control) == sheet,
                 qPrintable(where + QStringLiteral("the focus is out of the sheet, on ")
                            + control->objectName()));
        if (passed.contains(control))
            break;
        // Opened by a tap, the sheet gives its control the focus without showing it.
        const bool shown = control->property("visualFocus").toBool()
                           || (control->inherits("QQuickFlickable")
                               && QuickHarness::findItem(control, QStringLiteral("focusRing")));
        if (press == 0 && !shown)
            continue;
        passed.append(control);
        // The view scrolls as the focus comes, and once more as the frame is laid out.
        QTRY_VERIFY2_WITH_TIMEOUT(focusOutOfSight(control).isEmpty(),
                                  qPrintable(where + focusOutOfSight(control)), 2000);
        if (press == 5)
            harness.screenshot(shot);
    }
    harness.screenshot(shot + QStringLiteral("_last"));
}

} // namespace tarvo::test
