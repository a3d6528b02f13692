#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tarvo {

// Where the kit's sheets show, and where the keyboard focus goes back to when they close. A
// sheet covers the kit's own screen: the page of the host's StackView that holds it (a kit
// screen, or the TarvoView with the search panel), or the TarvoView outside a stack. The host's
// toolbars and tab bars around that page stay as they are.
//
// The focus goes back to the control that opened the sheet, which is not always the one that
// had the focus: a tap on a button leaves the focus in the field typed in last. So the kit
// notes how the traveller last acted in each window, by key or by pointer, and where a pointer
// last pressed (see watchInput()).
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

    // Whether the traveller's last action in `item`'s window was a key (and not a tap, click or
    // touch). True where no pointer has been seen, as then only keys and code act.
    Q_INVOKABLE static bool byKeyboard(QQuickItem *item);
    // The control that the traveller's last action in `item`'s window went to: after a key,
    // the item with the focus; after a tap, the control that Tab stops at under the pressed
    // point. Null when that control cannot take the focus (a tap on text or on a picture).
    Q_INVOKABLE static QQuickItem *actedOn(QQuickItem *item);
    // Gives `item` the keyboard focus, showing its focus ring when `keyboard` is true.
    Q_INVOKABLE static void giveFocus(QQuickItem *item, bool keyboard);
    // Marks the control that has the focus inside `within` as reached by keyboard, so that it
    // shows its ring; nothing when the focus is elsewhere.
    Q_INVOKABLE static void showFocus(QQuickItem *within);
    // As showFocus(); and when no control inside `within` holds the focus (it rests on `within`
    // or an item around it), the first control that Tab reaches there takes it, with its ring.
    // For a sheet opened by key: the keys act at once, where the traveller sees them act.
    Q_INVOKABLE static void showFocusOrFirst(QQuickItem *within);
    // Leaves the keyboard focus on `screen` itself, with no control inside it holding it: the
    // next key reaches no field, and no view scrolls to one.
    Q_INVOKABLE static void rest(QQuickItem *screen);
    // Before a sheet takes the focus from `screen`: the focus there goes to `opener`, or rests
    // on the screen when there is none. A host that gives the focus back to its content as the
    // sheet closes (an ApplicationWindow does) then lands there, not on a field typed in before,
    // to which the page would scroll.
    Q_INVOKABLE static void leaveFocusWith(QQuickItem *opener, QQuickItem *screen);

    // Starts noting the traveller's input in every window of the application (once; later
    // calls do nothing). The kit calls it when an engine is registered.
    static void watchInput();
};

} // namespace tarvo
