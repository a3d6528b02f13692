#include "QuickHarness.h"

#include "Await.h"

#include "components/Hyphenation.h"
#include "shell/TarvoKit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pictures the scene showed stay in Qt Quick's pixmap cache, and the render context
    // frees a picture's texture only in a frame after the cache has let the picture go. Let
    // them go and render that frame while the window exists: once it has gone, nothing would.
    m_window->releaseResources();
    if (m_window->isExposed())
        m_window->grabWindow();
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
    return QTest::qWaitForWindowExposed(m_window.get())
           && QQuickTest::qWaitForPolish(m_window.get());
}

bool QuickHarness::waitUntilStill(int timeout)
{
    using namespace std::chrono_literals;
    // Animations advance on timers that fall due before the next look (several frames later),
    // so an unchanged picture over three looks means nothing moves, not that nothing ran.
    QDeadlineTimer deadline(timeout);
    QImage before = m_window->grabWindow();
    int unchanged = 0;
    while (unchanged < 2) {
        if (deadline.hasExpired())
            return false;
        letTimePass(50ms);
        QImage now = m_window->grabWindow();
        // Patterns read on a worker lay the texts that wait for them out again.
        const bool still = now == before && !tarvo::Hyphenation::instance()->isReading();
        unchanged = still ? unchanged + 1 : 0;
        before = std::move(now);
    }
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

QQuickItem *QuickHarness::findItem(QQuickItem *root, const QString &objectName)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}

QList<QQuickItem *> QuickHarness::findAll(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName)
            found.append(child);
        found.append(findAll(child, objectName));
    }
    return found;
}

QQuickItem *QuickHarness::findSymbol(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->property("name").toString() == name && root->property("size").isValid())
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findSymbol(child, name))
            return found;
    return nullptr;
}

QQuickItem *QuickHarness::waitFor(const QString &objectName, int timeout)
{
    QQuickItem *found = nullptr;
    QDeadlineTimer deadline(timeout);
    while (!(found = findItem(m_window->contentItem(), objectName)) && !deadline.hasExpired())
        QTest::qWait(20);
    if (!found)
        qWarning() << "no visible item" << objectName;
    return found;
}

void QuickHarness::scrollIntoView(QQuickItem *target)
{
    for (QQuickItem *p = target->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        const QRectF shown =
            target->mapRectToItem(p, QRectF(0, 0, target->width(), target->height()));
        if (shown.top() >= 0 && shown.bottom() <= p->height())
            return;
        const qreal originY = p->property("originY").toReal();
        const qreal minY = originY - p->property("topMargin").toReal();
        const qreal maxY = qMax(minY, originY + p->property("contentHeight").toReal()
                                          + p->property("bottomMargin").toReal() - p->height());
        const qreal contentY = p->property("contentY").toReal();
        p->setProperty("contentY", qBound(minY, contentY + shown.top() - p->height() / 3, maxY));
        // A view lays out the rows that scroll in when it polishes, before the next frame.
        if (target->window() && !QQuickTest::qWaitForPolish(target->window()))
            qWarning() << "the window did not polish after scrolling";
        return;
    }
}

bool QuickHarness::tap(const QString &objectName)
{
    QQuickItem *target = waitFor(objectName);
    if (!target)
        return false;
    scrollIntoView(target);
    const QPoint at = centreOf(target);
    QTest::mouseMove(m_window.get(), at);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace tarvo::test
