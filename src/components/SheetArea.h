#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tarvo {

// Where the kit's sheets show, and where the keyboard focus goes back to when they close. A
// sheet covers the kit's own screen: the page of the host's StackView that holds it (a kit
// screen, or the TarvoView with the search panel), or the TarvoView outside a stack. The host's
// toolbars and tab bars around that page stay as they are.
class SheetArea : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SheetArea(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The screen that `item` lies in; the top item of its scene when it lies in no stack and no
    // TarvoView; null for null.
    Q_INVOKABLE static QQuickItem *of(QQuickItem *item);
    // The item with the keyboard focus in `item`'s window, or null.
    Q_INVOKABLE static QQuickItem *focusItem(QQuickItem *item);
    // Whether `item` is `ancestor` or lies inside it.
    Q_INVOKABLE static bool contains(QQuickItem *ancestor, QQuickItem *item);
};

} // namespace tarvo
