#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QList>
#include <QString>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tarvo::test {

// How the repeats of a key held down reach the window.
enum class KeyRepeats {
    MarkedPairs,   // a release and a press each, both marked as repeats (X11, as Qt reads it)
    PlainPairs,    // a release and a press each, unmarked (some Linux input paths)
    MarkedPresses, // a press each, marked as a repeat (most other platforms)
};

// Whether the strokes carry the times they happened, as a platform's do, or none (0), as those a
// host makes itself may not.
enum class KeyTimes {
    Stamped,
    Unstamped,
};

// A key going down or coming up, `atMs` after the first of the strokes it is sent with.
struct KeyStroke
{
    bool press = true;
    qint64 atMs = 0;
    bool autoRepeat = false;
};

// Sends `strokes` of `key` to `window` as a platform delivers them: each stamped with the time it
// happened, on the system's monotonic clock in milliseconds (as Wayland stamps them), and sent
// once that time has come. A slow handler holds up the strokes behind it, as it would hold them
// in the platform's queue, and their times stay those the hand gave them.
inline void strikeKey(QWindow *window, Qt::Key key, const QList<KeyStroke> &strokes,
                      KeyTimes times = KeyTimes::Stamped)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    const qint64 start = QDeadlineTimer::current().deadline();
    for (const KeyStroke &stroke : strokes) {
        const qint64 at = start + stroke.atMs;
        QTest::qWait(int(std::max<qint64>(0, at - QDeadlineTimer::current().deadline())));
        QKeyEvent event(stroke.press ? QEvent::KeyPress : QEvent::KeyRelease, key, {}, text,
                        stroke.autoRepeat);
        if (times == KeyTimes::Stamped)
            event.setTimestamp(quint64(at));
        QCoreApplication::sendEvent(window, &event);
        QCoreApplication::processEvents();
    }
}

// Holds `key` down on `window`: its press, and after the keyboard's delay `repeats` repeats
// `intervalMs` apart, and its release `intervalMs` after the last. A pair's release and press
// happen at the same moment.
inline void holdKey(QWindow *window, Qt::Key key, KeyRepeats form, int repeats, int intervalMs = 30,
                    KeyTimes times = KeyTimes::Stamped)
{
    constexpr int delayMs = 250;
    // As a hand comes to the key: a press on the heels of a long press's release would be read
    // as that press's repeat.
    QTest::qWait(100);
    QList<KeyStroke> strokes{{true, 0}};
    qint64 at = delayMs;
    for (int i = 0; i < repeats; ++i, at += intervalMs) {
        if (form == KeyRepeats::MarkedPresses) {
            strokes.append({true, at, true});
            continue;
        }
        const bool marked = form == KeyRepeats::MarkedPairs;
        strokes.append({false, at, marked});
        strokes.append({true, at, marked});
    }
    strokes.append({false, repeats > 0 ? at : intervalMs});
    strikeKey(window, key, strokes, times);
}

// The columns "key" and "form" and a row for each of `keys` in each form of repeats; with
// `starts`, a column "start" besides and a row for each of them too.
inline void addHeldKeyRows(std::initializer_list<Qt::Key> keys,
                           std::initializer_list<const char *> starts = {})
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<KeyRepeats>("form");
    if (starts.size() > 0)
        QTest::addColumn<QString>("start");
    const auto keyName = [](Qt::Key key) {
        return key == Qt::Key_Space ? "Space" : key == Qt::Key_Enter ? "Enter" : "Return";
    };
    const std::pair<KeyRepeats, const char *> forms[]{
        {KeyRepeats::MarkedPairs, "marked pairs"},
        {KeyRepeats::PlainPairs, "plain pairs"},
        {KeyRepeats::MarkedPresses, "marked presses"}};
    for (const Qt::Key key : keys) {
        for (const auto &[form, formName] : forms) {
            if (starts.size() == 0) {
                QTest::addRow("%s, %s", keyName(key), formName) << key << form;
                continue;
            }
            for (const char *start : starts) {
                QTest::addRow("%s, %s, %s", keyName(key), formName, start)
                    << key << form << QString::fromUtf8(start);
            }
        }
    }
}

} // namespace tarvo::test

Q_DECLARE_METATYPE(tarvo::test::KeyRepeats)
