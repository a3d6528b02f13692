#pragma once

#include <QByteArray>
#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

QT_BEGIN_NAMESPACE
class QQuickWidget;
class QTimer;
class QWidget;
class QWindow;
QT_END_NAMESPACE

namespace tarvo::test {

class WidgetShell;

// Where the harness shows the QML: in a Qt Quick window of its own; in a QQuickWidget that
// fills a widget window, as a Qt Widgets application shows the kit (the test then runs a
// QApplication: it links Qt6::Widgets); or in a Qt Quick window that is never shown, which the
// host renders itself through a QQuickRenderControl into an image, handing it the traveller's
// input, and names a window of its own as the one it shows the image in (once it shows it
// there: see showInHostWindow()), or names none; or in a Qt Quick window that is never shown,
// whose content the host grabs (QQuickWindow::grabWindow()) frame after frame, from the time it
// shows the kit, to show the images elsewhere, handing it the traveller's input. A QQuickWidget
// may also be a tab of one tabbed window that every harness made so shares.
enum class Shell {
    quickWindow,
    quickWidget,
    quickWidgetInTab,
    hostRenderedIntoWindow,
    hostRendered,
    hostGrabbed
};

// A phone-sized offscreen window with a QML engine that imports the kit, for GUI tests.
class QuickHarness
{
public:
    explicit QuickHarness(QSize size = {390, 844}, Shell shell = Shell::quickWindow);
    ~QuickHarness();

    QQmlEngine &engine() { return m_engine; }
    // The Qt Quick window that holds the scene: in a QQuickWidget, its offscreen window.
    QQuickWindow &window() { return *m_window; }
    // The QQuickWidget and the widget window around it; null in a Qt Quick window of its own.
    QQuickWidget *quickWidget() const;
    QWidget *widgetWindow() const;
    // The window the host shows the kit in, where it is not the Qt Quick window itself: the
    // widget window, or the render window a rendering host names; null otherwise.
    QWindow *hostWindow() const;
    // With Shell::hostRenderedIntoWindow: the host shows the kit in its window from now on, and
    // names it as the render window. Qt 6.4 lets the scene of a window that a host renders take
    // the keyboard focus only while no window has it or one that Qt renders into itself (a
    // QQuickWidget's) has it: keys typed from then on reach no field.
    bool showInHostWindow();

    // Creates the QML document `qml` with `properties` set before completion and puts it in
    // the window, filling it. Fails the test (returns null) when the document has errors. A
    // document that is a Window of the host's own, in a harness of Shell::quickWindow, is the
    // window from then on: the harness shows it, and finds and taps in it.
    QObject *create(const QByteArray &qml, const QVariantMap &properties = {});
    // The host deletes its own Window (see create()) as it stands, shown or not, with everything
    // in it; the harness's own window, never shown, is the window again.
    void deleteHostWindow();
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

    // What the traveller sees of the scene now.
    QImage grab();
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
    class HostRenderer;

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    // With Shell::hostGrabbed: the host's grab of each frame. Gone before the window it grabs.
    std::unique_ptr<QTimer> m_grabber;
    // Gone before the window it renders.
    std::unique_ptr<HostRenderer> m_renderer;
    // Gone before the engine that its QQuickWidget shows.
    std::unique_ptr<WidgetShell> m_widgetShell;
    QQuickWindow *m_window = nullptr;
    // A Window of the host's own that create() made; it is m_window, and among m_created.
    QQuickWindow *m_hostWindow = nullptr;
    QList<QObject *> m_created;
};

} // namespace tarvo::test
