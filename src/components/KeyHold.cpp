#include "KeyHold.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QQuickItem>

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
};

QHash<int, Hold> &holds()
{
    static QHash<int, Hold> byKey;
    return byKey;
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

void KeyHold::released(int key, bool autoRepeat)
{
    if (!autoRepeat)
        holds()[key].releasedAt = now();
}

void KeyHold::focusLeft(QQuickItem *button)
{
    for (Hold &hold : holds()) {
        if (hold.downOn == button)
            hold.downOn = nullptr;
    }
}

} // namespace tarvo
