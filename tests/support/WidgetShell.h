#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickWidget;
class QQuickWindow;
class QWidget;
class QWindow;

namespace tarvo::test {

// A Qt Widgets host's window that shows an engine's scene in a QQuickWidget. Built apart from
// the rest of the harness: wherever the widgets module is in a build, Qt Test's helpers take the
// application for a QApplication, which that of a test with a plain QGuiApplication is not.
class WidgetShell
{
public:
    WidgetShell(QQmlEngine &engine, QSize size);
    ~WidgetShell();

    QWidget *window() const { return m_window.get(); }
    QQuickWidget *quickWidget() const { return m_quickWidget; }
    // The QQuickWidget's offscreen window, which holds the scene.
    QQuickWindow *quickWindow() const;
    QWindow *windowHandle() const;
    QSize size() const;
    // Shows the window with the focus in the QQuickWidget; whether it came on screen.
    bool show();
    QImage grab() const;
    // A tap at `at` through the widget, which hands it on to its scene.
    void tap(QPoint at) const;

private:
    std::unique_ptr<QWidget> m_window;
    QQuickWidget *m_quickWidget = nullptr;
};

} // namespace tarvo::test
