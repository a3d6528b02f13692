#include "WindowSight.h"

#include <QQuickRenderControl>
#include <QQuickRenderTarget>

#include <utility>

namespace tarvo {

WindowSight::WindowSight(QObject *parent)
    : QObject(parent)
{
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
    disconnect(std::exchange(m_frames, {}));
    m_window = window;
    if (window)
        m_windowShown = connect(window, &QWindow::visibleChanged, this, &WindowSight::update);
    update();
    Q_EMIT windowChanged();
}

void WindowSight::update()
{
    QQuickWindow *window = this->window();
    // The window a QQuickWidget renders into changes as the widget moves to another top-level.
    QWindow *renderWindow = window ? QQuickRenderControl::renderWindowFor(window) : nullptr;
    if (renderWindow != m_renderWindow) {
        disconnect(std::exchange(m_renderWindowShown, {}));
        disconnect(std::exchange(m_renderWindowGone, {}));
        m_renderWindow = renderWindow;
        if (renderWindow) {
            m_renderWindowShown =
                connect(renderWindow, &QWindow::visibleChanged, this, &WindowSight::update);
            // Looked at again once it has gone, not while it is being torn down.
            m_renderWindowGone = connect(renderWindow, &QObject::destroyed, this,
                                         &WindowSight::update, Qt::QueuedConnection);
        }
    }
    // Neither a render window nor a render target says when it comes or goes: a window that is
    // not shown itself is looked at again at each of its frames, which only a host that renders
    // it draws. A shown window's frames, drawn on the render thread, are left alone.
    const bool watchFrames = window && !window->isVisible();
    if (watchFrames != bool(m_frames)) {
        if (watchFrames)
            m_frames = connect(window, &QQuickWindow::afterSynchronizing, this,
                               &WindowSight::update, Qt::QueuedConnection);
        else
            disconnect(std::exchange(m_frames, {}));
    }
    const bool seen = isSeen(window);
    if (seen == m_seen)
        return;
    m_seen = seen;
    Q_EMIT seenChanged();
}

} // namespace tarvo
