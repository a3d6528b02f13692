#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// Whether what a Qt Quick window draws reaches the traveller's eyes, in each way a host may
// show the kit:
// - in a window of its own: while that window is visible;
// - in a QQuickWidget: its QQuickWindow is an offscreen one that Qt 6.4 never shows, and the
//   widget's top-level window, which Qt names as the one it is rendered into
//   (QQuickRenderControl::renderWindowFor), is the one that tells;
// - in a window the host renders itself through a QQuickRenderControl: the render window the
//   host names, if it names one. Naming none, the host draws the kit into a target of its own
//   (a texture of its scene, an image it streams) whose fate the kit cannot follow, so what
//   the host renders counts as seen: held unseen, a confirmation owed would never come;
// - in a window the host never shows but grabs (QQuickWindow::grabWindow()), frame after frame,
//   to show the images elsewhere: a frame drawn while the window is neither shown nor rendered
//   into a render window says the host draws it, and it counts as seen while such frames keep
//   coming (one at least every two seconds), until the window is shown or hidden. A single
//   picture (a thumbnail) is no sight of what comes after it.
// A window that is neither shown nor given a render target by its host, and whose frames nobody
// draws, is drawn nowhere.
class WindowSight : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool seen READ isSeen NOTIFY seenChanged)

public:
    explicit WindowSight(QObject *parent = nullptr);

    // Null from the start of the window's QWindow destructor on, when it is a QQuickWindow no
    // more (the meta-object of a QML Window the host declares still says it is one).
    QQuickWindow *window() const { return dynamic_cast<QQuickWindow *>(m_window.data()); }
    void setWindow(QQuickWindow *window);
    bool isSeen() const { return m_seen; }

    // Whether `window` is seen now, as above, but for the frames drawn while it is not shown,
    // which only a WindowSight that watches it sees.
    static bool isSeen(QQuickWindow *window);

Q_SIGNALS:
    void windowChanged();
    void seenChanged();

private:
    void update();
    void shownOrHidden();
    void forgetFrames();

    // A QWindow: it says it is hidden from its destructor, when it is a QQuickWindow no more.
    // The kit lets go of it there, and reads nothing of it from then on.
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_renderWindow;
    QMetaObject::Connection m_windowShown;
    QMetaObject::Connection m_renderWindowShown;
    QMetaObject::Connection m_renderWindowGone;
    QMetaObject::Connection m_frames;
    // A frame was drawn while the window was not shown and named no render window, lately, and
    // since it was last shown or hidden or named another; a frame counts only if the frames were
    // not forgotten between its report and its handling, and only while the frames go on
    // (m_framesStopped).
    bool m_drawnUnshown = false;
    QTimer m_framesStopped;
    quint64 m_timesFramesForgotten = 0;
    bool m_seen = false;
};

} // namespace tarvo
