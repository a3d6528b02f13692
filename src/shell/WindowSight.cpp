#include "WindowSight.h"

#include <QQuickRenderControl>
#include <QQuickRenderTarget>

#include <utility>

namespace tarvo {

WindowSight::WindowSight(QObject *parent)
    : QObject(parent)
{
    // A host that draws the kit frame after frame draws it far more often; one that grabbed a
    // single picture of it (a thumbnail) shows nothing of what comes after.
    m_framesStopped.setInterval(std::chrono::seconds(2));
    m_framesStopped.setSingleShot(true);
    connect(&m_framesStopped, &QTimer::timeout, this, [this] {
        m_drawnUnshown = false;
        update();
    });
}

bool WindowSight::isSeen(QQuickWindow *window)
{
    if (!window)
        return false;
    if (QWindow *renderWindow = QQuickRenderControl::renderWindowFor(window))
        return renderWindow->isVisible();
    return window->isVisible() || !window->renderTarget().isNull();
}

void WindowSight::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    disconnect(std::exchange(m_windowShown, {}));
    forgetFrames();
    m_window = window;
    if (window)
        m_windowShown =
            connect(window, &QWindow::visibleChanged, this, &WindowSight::shownOrHidden);
    update();
    Q_EMIT windowChanged();
}

void WindowSight::shownOrHidden()
{
    // A window that the host deletes while it is shown says it is hidden once its Qt Quick part
    // has gone: there is nothing left of it to watch.
    if (!window()) {
        setWindow(nullptr);
        return;
    }
    // Hidden by its host, a window is drawn nowhere until a frame of it is drawn again.
    forgetFrames();
    update();
}

void WindowSight::forgetFrames()
{
    m_drawnUnshown = false;
    m_framesStopped.stop();
    ++m_timesFramesForgotten;
    disconnect(std::exchange(m_frames, {}));
}

void WindowSight::update()
{
    QQuickWindow *window = this->window();
    // The window a QQuickWidget renders into changes as the widget moves to another top-level.
    QWindow *renderWindow = window ? QQuickRenderControl::renderWindowFor(window) : nullptr;
    if (renderWindow != m_renderWindow) {
        disconnect(std::exchange(m_renderWindowShown, {}));
        disconnect(std::exchange(m_renderWindowGone, {}));
        forgetFrames();
        m_renderWindow = renderWindow;
        if (renderWindow) {
            m_renderWindowShown =
                connect(renderWindow, &QWindow::visibleChanged, this, &WindowSight::update);
            // Looked at again once it has gone, not while it is being torn down.
            m_renderWindowGone = connect(renderWindow, &QObject::destroyed, this,
                                         &WindowSight::update, Qt::QueuedConnection);
        }
    }
    // Neither a render window, nor a render target, nor a host's grab says when it comes or
    // goes: a window that is not shown itself is looked at again at each of its frames, which
    // only a host that renders or grabs it draws. A shown window's frames, drawn on the render
    // thread, are left alone.
    const bool watchFrames = window && !window->isVisible();
    if (watchFrames != bool(m_frames)) {
        if (watchFrames) {
            // Only a frame drawn where the host names no render window says it draws the kit
            // elsewhere: a QQuickWidget's frames go on while its top-level is hidden.
            const auto drawn = [this, forgotten = m_timesFramesForgotten] {
                QQuickWindow *window = this->window();
                if (forgotten == m_timesFramesForgotten && window
                    && !QQuickRenderControl::renderWindowFor(window)) {
                    m_drawnUnshown = true;
                    m_framesStopped.start();
                }
                update();
            };
            m_frames = connect(window, &QQuickWindow::afterSynchronizing, this, drawn,
                               Qt::QueuedConnection);
        } else {
            disconnect(std::exchange(m_frames, {}));
        }
    }
    const bool seen = isSeen(window) || (m_drawnUnshown && !renderWindow);
    if (seen == m_seen)
        return;
    m_seen = seen;
    Q_EMIT seenChanged();
}

} // namespace tarvo
