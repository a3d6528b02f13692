#include "KeyHold.h"

#include <QCoreApplication>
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
// tap, so taps in quick succession stay presses. All of it is reckoned in the events' own
// times, which keep the spacing the hand gave them however late the events are handled.
constexpr qint64 kRepeatPairMs = 40;
constexpr qint64 kRepeatDelayMs = 100;

struct Hold
{
    bool down = false;
    // Whether the latest press continues a hold: a repeat, not a new press.
    bool repeating = false;
    quint64 downSince = 0;
    // The time of the latest release that let the key up, if any.
    std::optional<quint64> releasedAt;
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
                see(type, keyEvent->key(), keyEvent->timestamp(), keyEvent->isAutoRepeat());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Seen
    {
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 timestamp = 0;
        bool autoRepeat = false;
        bool operator==(const Seen &) const = default;
    };

    void see(QEvent::Type type, int key, quint64 timestamp, bool autoRepeat)
    {
        // An event comes here once for each object it is delivered to: the window, a view that
        // hands it on to its own window, each item it propagates to. It counts once.
        const Seen seen{type, key, timestamp, autoRepeat};
        if (seen == m_last)
            return;
        m_last = seen;

        Hold &hold = holds()[key];
        if (type == QEvent::KeyRelease) {
            // A release marked as a repeat keeps the key down.
            if (!autoRepeat) {
                hold.down = false;
                hold.releasedAt = timestamp;
            }
            return;
        }
        // An unmarked press is a repeat's when it follows the key's release at once, the key
        // having been down long enough to repeat. A press stamped before the release (times from
        // another source) is a new one.
        bool pairedRepeat = false;
        if (!hold.down && hold.releasedAt) {
            const auto up = qint64(timestamp - *hold.releasedAt);
            pairedRepeat = up >= 0 && up < kRepeatPairMs
                           && qint64(*hold.releasedAt - hold.downSince) >= kRepeatDelayMs;
        }
        hold.repeating = autoRepeat || pairedRepeat;
        hold.down = true;
        if (!hold.repeating) {
            // A new press: the button it reaches, if any, says so as it handles it.
            hold.downSince = timestamp;
            hold.downOn = nullptr;
        }
    }

    Seen m_last;
};

} // namespace

void KeyHold::follow()
{
    static QPointer<KeyWatch> watch;
    auto *application = QCoreApplication::instance();
    if (watch || !application)
        return;
    watch = new KeyWatch(application);
    application->installEventFilter(watch);
}

bool KeyHold::pressIsHeld(QQuickItem *button, int key)
{
    Hold &hold = holds()[key];
    if (!hold.repeating)
        hold.downOn = button;
    return hold.repeating;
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
