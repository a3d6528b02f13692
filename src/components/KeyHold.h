#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The keys that press the kit's buttons (Return, Enter, Space) as they are held down. A held key
// repeats, its repeats marked as such or, on some Linux input paths, as plain pairs of a release
// and a press; and the focus may move on while it is held. A button asks here whether a press
// is the key still held (a repeat, or a press on the heels of the same key's release) and on
// which button the key went down, so that a key held from before presses no button it reaches.
class KeyHold : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KeyHold(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // A press of `key` reached `button`: true when it is the key still held down; otherwise it
    // is a new press, and the key went down on `button`.
    Q_INVOKABLE static bool pressIsHeld(QQuickItem *button, int key, bool autoRepeat);
    // Whether the key now held went down on `button` and the button has kept the focus since.
    Q_INVOKABLE static bool wentDownOn(QQuickItem *button, int key);
    // A release of `key` on `button`; one marked as a repeat keeps the key down.
    Q_INVOKABLE static void released(QQuickItem *button, int key, bool autoRepeat);
    // `button` lost the focus: a key that went down on it no longer acts there.
    Q_INVOKABLE static void focusLeft(QQuickItem *button);

private Q_SLOTS:
    // The click of a release has been handled, by every handler of the button's.
    void clickHandled();

private:
    static KeyHold *clickWatcher();
};

} // namespace tarvo
