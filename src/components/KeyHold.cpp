#include "KeyHold.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>

#include <utility>

namespace tarvo {

namespace {

// A release followed this closely by a press of the same key is a repeat, when the key had been
// down long enough to repeat: a repeat's press follows its release at once, and no hand lifts a
// key it held and presses it again so fast. Keys repeat only after a delay, far longer than a
// tap, so taps in quick succession stay presses.
constexpr qint64 kRepeatPairMs = 40;
constexpr qint64 kRepeatDelayMs = 100;

struct Hold
{
    qint64 downSince = -1;
    qint64 releasedAt = -1;
    QPointer<QQuickItem> downOn;
    // The release's click, still to come as the button handles the release.
    QMetaObject::Connection clickToCome;
};

QHash<int, Hold> &holds()
{
    static QHash<int, Hold> byKey;
    return byKey;
}

// The key whose release's click is being handled.
int &keyToStamp()
{
    static int key = 0;
    return key;
}

qint64 now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

bool KeyHold::pressIsHeld(QQuickItem *button, int key, bool autoRepeat)
{
    Hold &hold = holds()[key];
    QObject::disconnect(std::exchange(hold.clickToCome, {}));
    const bool held = autoRepeat
                      || (hold.releasedAt >= 0 && now() - hold.releasedAt < kRepeatPairMs
                          && hold.releasedAt - hold.downSince >= kRepeatDelayMs);
    if (!held) {
        hold.downSince = now();
        hold.downOn = button;
    }
    return held;
}

bool KeyHold::wentDownOn(QQuickItem *button, int key)
{
    const auto found = holds().constFind(key);
    return button && found != holds().cend() && found->downOn == button;
}

void KeyHold::released(QQuickItem *button, int key, bool autoRepeat)
{
    if (autoRepeat)
        return;
    Hold &hold = holds()[key];
    hold.releasedAt = now();
    // A release that clicks (Space's) is over once the click has been handled, however long
    // that takes: a repeat's press follows the end of it, not its start. Connected after the
    // button's own handlers, so it runs last.
    QObject::disconnect(std::exchange(hold.clickToCome, {}));
    const int clicked = button ? button->metaObject()->indexOfSignal("clicked()") : -1;
    if (clicked < 0)
        return;
    KeyHold *watcher = clickWatcher();
    keyToStamp() = key;
    hold.clickToCome = QObject::connect(
        button, button->metaObject()->method(clicked), watcher,
        watcher->metaObject()->method(watcher->metaObject()->indexOfSlot("clickHandled()")),
        Qt::SingleShotConnection);
}

KeyHold *KeyHold::clickWatcher()
{
    static auto *watcher = new KeyHold;
    return watcher;
}

void KeyHold::clickHandled()
{
    const auto found = holds().find(keyToStamp());
    if (found == holds().end())
        return;
    found->releasedAt = now();
    found->clickToCome = {};
}

void KeyHold::focusLeft(QQuickItem *button)
{
    for (Hold &hold : holds()) {
        if (hold.downOn == button)
            hold.downOn = nullptr;
    }
}

} // namespace tarvo
