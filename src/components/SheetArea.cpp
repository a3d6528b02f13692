#include "SheetArea.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace tarvo {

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

} // namespace tarvo
