#include "WidgetShell.h"

#include <QQuickWidget>
#include <QTest>
#include <QVBoxLayout>

namespace tarvo::test {

WidgetShell::WidgetShell(QQmlEngine &engine, QSize size)
    : m_window(std::make_unique<QWidget>())
{
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins({});
    m_quickWidget = new QQuickWidget(&engine, m_window.get());
    layout->addWidget(m_quickWidget);
    m_window->resize(size);
}

WidgetShell::~WidgetShell() = default;

QQuickWindow *WidgetShell::quickWindow() const
{
    return m_quickWidget->quickWindow();
}

QWindow *WidgetShell::windowHandle() const
{
    return m_window->windowHandle();
}

QSize WidgetShell::size() const
{
    return m_window->size();
}

bool WidgetShell::show()
{
    m_window->show();
    m_quickWidget->setFocus();
    return QTest::qWaitForWindowExposed(m_window.get());
}

QImage WidgetShell::grab() const
{
    return m_quickWidget->grabFramebuffer();
}

void WidgetShell::tap(QPoint at) const
{
    QTest::mouseMove(m_quickWidget, at);
    QTest::mouseClick(m_quickWidget, Qt::LeftButton, {}, at);
}

} // namespace tarvo::test
