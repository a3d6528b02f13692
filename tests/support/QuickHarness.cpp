#include "QuickHarness.h"

#include "shell/TarvoKit.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace tarvo::test {

QuickHarness::QuickHarness(QSize size)
    : m_window(std::make_unique<QQuickWindow>())
{
    TarvoKit::registerWith(m_engine);
    m_window->resize(size);
    m_window->setColor(Qt::white);
}

QuickHarness::~QuickHarness()
{
    qDeleteAll(m_created);
}

QObject *QuickHarness::create(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/inline.qml")));
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    QObject *object = component.createWithInitialProperties(properties);
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_created.append(object);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        item->setParentItem(m_window->contentItem());
        item->setSize(m_window->size());
    }
    return object;
}

bool QuickHarness::showAndSettle()
{
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    QTest::qWait(50);
    return true;
}

QString QuickHarness::screenshot(const QString &name)
{
    QDir().mkpath(QStringLiteral(TARVO_SCREENSHOT_DIR));
    const QString path = QStringLiteral(TARVO_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    m_window->grabWindow().save(path);
    return path;
}

QPoint QuickHarness::centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace tarvo::test
