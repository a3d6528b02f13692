#include "WidgetShell.h"

#include <QPointer>
#include <QQuickWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace tarvo::test {

namespace {

// The tabbed window the shells made `inTab` share, while one of them lives.
QPointer<QTabWidget> &tabs()
{
    static QPointer<QTabWidget> window;
    return window;
}

} // namespace

WidgetShell::WidgetShell(QQmlEngine &engine, QSize size, bool inTab)
    : m_size(size)
{
    if (inTab) {
        if (!tabs())
            tabs() = new QTabWidget;
        // The page as large as a window of its own would be; the tabbed window grows round it.
        m_quickWidget = new QQuickWidget(&engine, nullptr);
        m_quickWidget->setFixedSize(size);
        tabs()->addTab(m_quickWidget, QStringLiteral("Tarvo %1").arg(tabs()->count() + 1));
        tabs()->adjustSize();
        return;
    }
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins({});
    m_quickWidget = new QQuickWidget(&engine, m_window.get());
    layout->addWidget(m_quickWidget);
    m_window->resize(size);
}

WidgetShell::~WidgetShell()
{
    if (m_window)
        return;
    // Closing the tab deletes its page, as a host's tabbed window does; the last one takes the
    // window along.
    delete m_quickWidget;
    if (tabs() && tabs()->count() == 0)
        delete tabs();
}

QWidget *WidgetShell::window() const
{
    return m_window ? m_window.get() : tabs().data();
}

QQuickWindow *WidgetShell::quickWindow() const
{
    return m_quickWidget->quickWindow();
}

QWindow *WidgetShell::windowHandle() const
{
    return window()->windowHandle();
}

QSize WidgetShell::size() const
{
    return m_window ? m_window->size() : m_size;
}

bool WidgetShell::show()
{
    window()->show();
    if (!m_window)
        tabs()->setCurrentWidget(m_quickWidget);
    m_quickWidget->setFocus();
    return QTest::qWaitForWindowExposed(window());
}

QImage WidgetShell::grab() const
{
    return m_quickWidget->grabFramebuffer();
}

void WidgetShell::tap(QPoint at) const
{
    // A traveller taps in the tab on show.
    if (!m_window)
        tabs()->setCurrentWidget(m_quickWidget);
    QTest::mouseMove(m_quickWidget, at);
    QTest::mouseClick(m_quickWidget, Qt::LeftButton, {}, at);
}

} // namespace tarvo::test
