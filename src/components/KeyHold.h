#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The keys that press the kit's buttons (Return, Enter, Space) as they are held down. A held key
// repeats, its repeats marked as such or, on some Linux input paths, as plain pairs of a release
// and a press; and the focus may move on while it is held. Every press and release of these keys
// is followed, whatever control it reaches, and told apart by the times the platform stamped on
// it rather than by when it is handled, which may be long after when a slow click held up the
// queue; an event that carries no time of its own is timed as it is handled. A button asks here
// whether a press is the key still held and on which button the key went down, so that a key
// held from before, on a button or on any other control, presses no button it reaches.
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

    // Starts watching the keys, once for the whole application. A button calls it as it is
    // made, so that a key held down before it reaches a button is known to be held.
    Q_INVOKABLE static void watchKeys();
    // The press of `key` being delivered, marked as a repeat or not, reached `button`: true when
    // it is the key still held down; otherwise it is a new press, and the key went down on
    // `button`.
    Q_INVOKABLE static bool pressIsHeld(QQuickItem *button, int key, bool autoRepeat);
    // Whether the key now held went down on `button` and the button has kept the focus since.
    Q_INVOKABLE static bool wentDownOn(QQuickItem *button, int key);
    // `button` lost the focus: a key that went down on it no longer acts there.
    Q_INVOKABLE static void focusLeft(QQuickItem *button);
};

} // namespace tarvo
