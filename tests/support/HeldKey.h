#pragma once

#include <QString>
#include <QTest>
#include <QWindow>

#include <initializer_list>

namespace tarvo::test {

// How the repeats of a key held down reach the window.
enum class KeyRepeats {
    MarkedPairs,   // a release and a press each, both marked as repeats (X11, as Qt reads it)
    PlainPairs,    // a release and a press each, unmarked (some Linux input paths)
    MarkedPresses, // a press each, marked as a repeat (most other platforms)
};

// Holds `key` down on `window`: its press, and after the keyboard's delay `repeats` repeats
// `intervalMs` apart, and its release `intervalMs` after the last.
inline void holdKey(QWindow *window, Qt::Key key, KeyRepeats form, int repeats, int intervalMs = 30)
{
    constexpr int delayMs = 250;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    // As a hand comes to the key: a press on the heels of a long press's release would be read
    // as that press's repeat.
    QTest::qWait(100);
    QTest::simulateEvent(window, true, key, {}, text, false);
    for (int i = 0; i < repeats; ++i) {
        QTest::qWait(i == 0 ? delayMs : intervalMs);
        if (form != KeyRepeats::MarkedPresses)
            QTest::simulateEvent(window, false, key, {}, text, form == KeyRepeats::MarkedPairs);
        QTest::simulateEvent(window, true, key, {}, text, form != KeyRepeats::PlainPairs);
    }
    QTest::qWait(intervalMs);
    QTest::simulateEvent(window, false, key, {}, text, false);
}

// The columns "key" and "form" and a row for each of `keys` in each form of repeats.
inline void addHeldKeyRows(std::initializer_list<Qt::Key> keys)
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<KeyRepeats>("form");
    const auto keyName = [](Qt::Key key) {
        return key == Qt::Key_Space ? "Space" : key == Qt::Key_Enter ? "Enter" : "Return";
    };
    for (const Qt::Key key : keys) {
        QTest::addRow("%s, marked pairs", keyName(key)) << key << KeyRepeats::MarkedPairs;
        QTest::addRow("%s, plain pairs", keyName(key)) << key << KeyRepeats::PlainPairs;
        QTest::addRow("%s, marked presses", keyName(key)) << key << KeyRepeats::MarkedPresses;
    }
}

} // namespace tarvo::test

Q_DECLARE_METATYPE(tarvo::test::KeyRepeats)
