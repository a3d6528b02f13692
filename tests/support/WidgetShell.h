#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickWidget;
class QQuickWindow;
class QTabWidget;
class QWidget;
class QWindow;

namespace tarvo::test {

// A Qt Widgets host's window that shows an engine's scene in a QQuickWidget. Built apart from
// the rest of the harness: wherever the widgets module is in a build, Qt Test's helpers take the
// application for a QApplication, which that of a test with a plain QGuiApplication is not.
// With `inTab`, the QQuickWidget is a tab of one tabbed window that every such shell shares, as
// a host shows a view per tab; deleting the shell closes its tab.
class WidgetShell
{
public:
    WidgetShell(QQmlEngine &engine, QSize size, bool inTab = false);
    ~WidgetShell();

    QWidget *window() const;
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
    // Null in a tab: the tabbed window is shared.
    std::unique_ptr<QWidget> m_window;
    QQuickWidget *m_quickWidget = nullptr;
    QSize m_size;
};

} // namespace tarvo::test
