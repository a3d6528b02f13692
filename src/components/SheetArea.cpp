#include "SheetArea.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace tarvo {

namespace {

// How the traveller last acted in one window.
struct LastInput
{
    bool byKey = true;
    QPointF pressedAt; // in the window's coordinates
};

// Notes the traveller's last action in each window. It only looks: every event goes on as
// it came.
class InputWatch : public QObject
{
public:
    LastInput last(const QObject *window) const { return m_last.value(window); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event of the application passes here, some of them to objects of other
        // libraries that are being torn down: the receiver is looked at only for the presses
        // noted, which reach a window first and its items after (only the first count).
        const QEvent::Type type = event->type();
        const bool press = type == QEvent::KeyPress || type == QEvent::MouseButtonPress
                           || type == QEvent::TouchBegin || type == QEvent::TabletPress;
        if (!press || !watched->isWindowType())
            return false;
        switch (type) {
        case QEvent::KeyPress:
            note(watched).byKey = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            if (const auto *pointer = static_cast<const QPointerEvent *>(event);
                !pointer->points().isEmpty()) {
                LastInput &input = note(watched);
                input.byKey = false;
                input.pressedAt = pointer->points().constFirst().scenePosition();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    LastInput &note(QObject *window)
    {
        if (!m_last.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] { m_last.remove(window); });
        return m_last[window];
    }

    QHash<const QObject *, LastInput> m_last;
};

QPointer<InputWatch> s_watch;

// The item drawn topmost at `scenePoint` below `item` that takes pointer input there, or null.
QQuickItem *itemAt(QQuickItem *item, QPointF scenePoint)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    const bool inside = item->contains(item->mapFromScene(scenePoint));
    if (item->clip() && !inside)
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *hit = itemAt(*it, scenePoint))
            return hit;
    }
    return inside ? item : nullptr;
}

// The control that Tab stops at from `item` up to `within`, when it is a control that keeps
// the reason of its focus (and so shows its ring by it); null otherwise.
QObject *controlAround(QQuickItem *item, const QQuickItem *within)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->activeFocusOnTab())
            return p->metaObject()->indexOfProperty("focusReason") >= 0 ? p : nullptr;
        if (p == within)
            break;
    }
    return nullptr;
}

} // namespace

QQuickItem *SheetArea::of(QQuickItem *item)
{
    QQuickItem *top = item;
    QQuickItem *sceneRoot = item && item->window() ? item->window()->contentItem() : nullptr;
    for (QQuickItem *p = item; p && p != sceneRoot; p = p->parentItem()) {
        // By class name: the stack's class is private to Qt, and the view's lives in the shell.
        if (p->inherits("tarvo::TarvoView"))
            return p;
        if (QQuickItem *up = p->parentItem(); up && up->inherits("QQuickStackView"))
            return p;
        top = p;
    }
    return top;
}

QQuickItem *SheetArea::focusItem(QQuickItem *item)
{
    return item && item->window() ? item->window()->activeFocusItem() : nullptr;
}

bool SheetArea::contains(QQuickItem *ancestor, QQuickItem *item)
{
    for (QQuickItem *p = item; p && ancestor; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

bool SheetArea::byKeyboard(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    return !window || !s_watch || s_watch->last(window).byKey;
}

QQuickItem *SheetArea::actedOn(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return nullptr;
    if (byKeyboard(item))
        return window->activeFocusItem();
    const QPointF at = s_watch->last(window).pressedAt;
    for (QQuickItem *p = itemAt(window->contentItem(), at); p; p = p->parentItem()) {
        if (p->activeFocusOnTab())
            return p->isEnabled() && p->isVisible() ? p : nullptr;
    }
    return nullptr;
}

void SheetArea::giveFocus(QQuickItem *item, bool keyboard)
{
    if (!item)
        return;
    item->forceActiveFocus(keyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    // A control that kept the focus all along takes no new reason from forceActiveFocus().
    if (keyboard)
        showFocus(item);
}

void SheetArea::showFocus(QQuickItem *within)
{
    QQuickItem *focused = focusItem(within);
    if (!contains(within, focused))
        return;
    if (QObject *control = controlAround(focused, within))
        control->setProperty("focusReason", int(Qt::TabFocusReason));
}

void SheetArea::showFocusOrFirst(QQuickItem *within)
{
    QQuickItem *focused = focusItem(within);
    if (!focused || !within)
        return;
    // Left to a control of the host, the focus stays there.
    if (!contains(within, focused) && !contains(focused, within))
        return;
    for (QQuickItem *p = focused; p && p != within && contains(within, p); p = p->parentItem()) {
        if (p->activeFocusOnTab()) {
            showFocus(within);
            return;
        }
    }
    QQuickItem *first = within->nextItemInFocusChain(true);
    if (first && first != within && contains(within, first) && first->activeFocusOnTab())
        giveFocus(first, true);
}

void SheetArea::rest(QQuickItem *screen)
{
    if (!screen)
        return;
    if (screen->isFocusScope()) {
        if (QQuickItem *inner = screen->scopedFocusItem())
            inner->setFocus(false);
    }
    screen->forceActiveFocus(Qt::OtherFocusReason);
}

void SheetArea::leaveFocusWith(QQuickItem *opener, QQuickItem *screen)
{
    if (opener && opener->isVisible() && opener->isEnabled()) {
        if (!opener->hasActiveFocus())
            opener->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    rest(screen);
}

void SheetArea::watchInput()
{
    if (s_watch || !QCoreApplication::instance())
        return;
    auto *watch = new InputWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
    s_watch = watch;
}

} // namespace tarvo
