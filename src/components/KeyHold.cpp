#include "KeyHold.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace tarvo {

namespace {

// A release followed this closely by a press of the same key is a repeat, when the key had been
// down long enough to repeat: a repeat's press follows its release at once, and no hand lifts a
// key it held and presses it again so fast. Keys repeat only after a delay, far longer than a
// tap, so taps in quick succession stay presses. It is reckoned in the events' own times where
// they have them, which keep the spacing the hand gave them however late the events are handled.
constexpr qint64 kRepeatPairMs = 40;
constexpr qint64 kRepeatDelayMs = 100;

qint64 now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// When a press or release happened: the time stamped on it, where that can be told from, and
// when the kit came to handle it.
struct Moment
{
    std::optional<quint64> stamped;
    qint64 handled = 0;
};

struct Hold
{
    bool down = false;
    // Whether the latest press continues a hold: a repeat, not a new press.
    bool repeating = false;
    // Unknown for a key that went down before the kit watched it: held as long as it may be.
    std::optional<Moment> downSince;
    // The latest release that let the key up, if any, and when its handling was over, once it
    // is: a click it sets off may take a while, and a repeat's press follows the end of it.
    std::optional<Moment> releasedAt;
    std::optional<qint64> releaseOverAt;
    quint64 releases = 0;
    // The latest time stamped on an event of the key.
    quint64 lastStamp = 0;
    QPointer<QQuickItem> downOn;
};

QHash<int, Hold> &holds()
{
    static QHash<int, Hold> byKey;
    return byKey;
}

bool pressesButtons(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The time from `earlier` to `later`, by their stamps where both have one and they run forward;
// otherwise by when they were handled, one clock for both.
qint64 between(const Moment &earlier, const Moment &later)
{
    if (earlier.stamped && later.stamped && *later.stamped >= *earlier.stamped)
        return qint64(*later.stamped - *earlier.stamped);
    return later.handled - earlier.handled;
}

struct Seen
{
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
    bool autoRepeat = false;

    // The same event, or a copy of it: a host that hands an event on may make a fresh one
    // without the time stamped on the first.
    bool isOf(const Seen &other) const
    {
        return type == other.type && key == other.key && autoRepeat == other.autoRepeat
               && (timestamp == other.timestamp || timestamp == 0 || other.timestamp == 0);
    }
};

// The latest press or release of these keys seen by the watch that follows them now.
Seen &lastSeen()
{
    static Seen seen;
    return seen;
}

// Sees each press and release of the keys that press buttons before any control handles it.
class KeyWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto *keyEvent = static_cast<const QKeyEvent *>(event);
            if (pressesButtons(keyEvent->key()))
                see({type, keyEvent->key(), keyEvent->timestamp(), keyEvent->isAutoRepeat()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void see(const Seen &seen)
    {
        // An event comes here once for each object it is delivered to: the window, a view that
        // hands it on to its own window, each item it propagates to. It counts once.
        if (seen.isOf(lastSeen()))
            return;
        lastSeen() = seen;

        Hold &hold = holds()[seen.key];
        // Some hosts make their own events and stamp no time on them (0), and times from more
        // than one source may run backwards: such an event is timed by when the kit handles it.
        Moment moment{std::nullopt, now()};
        if (seen.timestamp != 0) {
            if (seen.timestamp >= hold.lastStamp)
                moment.stamped = seen.timestamp;
            hold.lastStamp = seen.timestamp;
        }
        if (seen.type == QEvent::KeyRelease) {
            // A release marked as a repeat keeps the key down.
            if (!seen.autoRepeat)
                released(seen.key, hold, moment);
            return;
        }
        // An unmarked press is a repeat's when it follows the key's release at once, the key
        // having been down long enough to repeat.
        bool pairedRepeat = false;
        if (!hold.down && hold.releasedAt) {
            qint64 up = 0;
            if (hold.releasedAt->stamped && moment.stamped) {
                up = between(*hold.releasedAt, moment);
            } else {
                // Still being handled, or only just: the press follows the end of the release.
                if (!hold.releaseOverAt)
                    hold.releaseOverAt = moment.handled;
                up = moment.handled - *hold.releaseOverAt;
            }
            pairedRepeat = up >= 0 && up < kRepeatPairMs
                           && (!hold.downSince
                               || between(*hold.downSince, *hold.releasedAt) >= kRepeatDelayMs);
        }
        hold.repeating = seen.autoRepeat || pairedRepeat;
        hold.down = true;
        if (!hold.repeating) {
            // A new press: the button it reaches, if any, says so as it handles it.
            hold.downSince = moment;
            hold.downOn = nullptr;
        }
    }

    void released(int key, Hold &hold, const Moment &moment)
    {
        hold.down = false;
        hold.releasedAt = moment;
        hold.releaseOverAt.reset();
        // The release's handling is over once the events queued behind it come up.
        const quint64 release = ++hold.releases;
        QMetaObject::invokeMethod(
            this,
            [key, release] {
                Hold &later = holds()[key];
                if (later.releases == release && !later.releaseOverAt)
                    later.releaseOverAt = now();
            },
            Qt::QueuedConnection);
    }
};

// The watch, while the application it follows the keys of lives.
QPointer<KeyWatch> &watch()
{
    static QPointer<KeyWatch> current;
    return current;
}

} // namespace

void KeyHold::watchKeys()
{
    auto *application = QCoreApplication::instance();
    if (watch() || !application)
        return;
    lastSeen() = {};
    watch() = new KeyWatch(application);
    application->installEventFilter(watch());
}

bool KeyHold::pressIsHeld(QQuickItem *button, int key, bool autoRepeat)
{
    Hold &hold = holds()[key];
    // A press the watch did not see (the application made again under a view that lives on)
    // tells only by its own mark; the keys are followed from now on.
    const Seen &seen = lastSeen();
    const bool watched = watch() && seen.type == QEvent::KeyPress && seen.key == key
                         && seen.autoRepeat == autoRepeat;
    watchKeys();
    const bool held = watched ? hold.repeating : autoRepeat;
    if (!held)
        hold.downOn = button;
    return held;
}

bool KeyHold::wentDownOn(QQuickItem *button, int key)
{
    const auto found = holds().constFind(key);
    return button && found != holds().cend() && found->downOn == button;
}

void KeyHold::focusLeft(QQuickItem *button)
{
    for (Hold &hold : holds()) {
        if (hold.downOn == button)
            hold.downOn = nullptr;
    }
}

} // namespace tarvo
