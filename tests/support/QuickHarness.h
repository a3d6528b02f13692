#pragma once

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace tarvo::test {

// A phone-sized offscreen window with a QML engine that imports the kit, for GUI tests.
class QuickHarness
{
public:
    explicit QuickHarness(QSize size = {390, 844});
    ~QuickHarness();

    QQmlEngine &engine() { return m_engine; }
    QQuickWindow &window() { return *m_window; }

    // Creates the QML document `qml` with `properties` set before completion and puts it in
    // the window, filling it. Fails the test (returns null) when the document has errors.
    QObject *create(const QByteArray &qml, const QVariantMap &properties = {});
    template<typename T>
    T *create(const QByteArray &qml, const QVariantMap &properties = {})
    {
        return qobject_cast<T *>(create(qml, properties));
    }

    // Shows the window and waits until it has rendered a frame.
    bool showAndSettle();

    // Waits until the window shows the same picture for a while: every transition,
    // animation, loading placeholder and picture on its way has come to rest. False when it
    // still moves after `timeout` ms.
    bool waitUntilStill(int timeout = 10000);

    // Saves the window as <build>/screenshots/<name>.png and returns the path.
    QString screenshot(const QString &name);

    // The centre of `item` in window coordinates, to tap or click.
    static QPoint centreOf(const QQuickItem *item);

    // The visible item called `objectName` below `root` (popups included), or null.
    static QQuickItem *findItem(QQuickItem *root, const QString &objectName);
    // Every visible item called `objectName` below `root` in the item tree (a Repeater's rows
    // are no QObject children of their view), in the order they are drawn.
    static QList<QQuickItem *> findAll(QQuickItem *root, const QString &objectName);
    // The first symbol drawn as `name` at `root` or below it (an item with that name and a size),
    // or null.
    static QQuickItem *findSymbol(QQuickItem *root, const QString &name);
    // The same in the window, waiting up to `timeout` for it to appear. Only a failing test
    // waits that long: a sanitized build on a machine busy building and testing at once can
    // take several seconds to build a screen.
    QQuickItem *waitFor(const QString &objectName, int timeout = 20'000);
    // Scrolls the Flickable around `target` until all of it is on screen, and returns once
    // the window has laid it out there.
    static void scrollIntoView(QQuickItem *target);
    // Waits for the item, scrolls it into view and taps its centre as a finger would.
    bool tap(const QString &objectName);

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QList<QObject *> m_created;
};

} // namespace tarvo::test
