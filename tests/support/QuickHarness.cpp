#include "QuickHarness.h"

#include "Await.h"
#include "WidgetShell.h"

#include "components/Hyphenation.h"
#include "shell/TarvoKit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

#include <utility>

namespace tarvo::test {

// A host that renders a Qt Quick window itself into an image, whenever the scene asks, and
// names its own window, if any, as the one it shows the image in.
class QuickHarness::HostRenderer : public QQuickRenderControl
{
public:
    HostRenderer(QSize size, bool namesItsWindow)
        : m_image(size, QImage::Format_ARGB32_Premultiplied)
    {
        if (namesItsWindow) {
            m_shownIn = std::make_unique<QWindow>();
            m_shownIn->resize(size);
        }
        const auto later = [this] {
            if (!std::exchange(m_pending, true))
                QTimer::singleShot(0, this, [this] { render(); });
        };
        connect(this, &QQuickRenderControl::renderRequested, this, later);
        connect(this, &QQuickRenderControl::sceneChanged, this, later);
    }
    ~HostRenderer() override
    {
        if (window())
            window()->setRenderTarget({});
    }

    void attach(QQuickWindow *window)
    {
        window->setRenderTarget(QQuickRenderTarget::fromPaintDevice(&m_image));
    }
    QWindow *shownIn() const { return m_shownIn.get(); }
    void nameWindow() { m_named = true; }
    QImage render()
    {
        m_pending = false;
        polishItems();
        beginFrame();
        sync();
        QQuickRenderControl::render();
        endFrame();
        return m_image;
    }

    QWindow *renderWindow(QPoint *offset) override
    {
        if (offset)
            *offset = {};
        return m_named ? m_shownIn.get() : nullptr;
    }

private:
    QImage m_image;
    std::unique_ptr<QWindow> m_shownIn;
    bool m_pending = false;
    bool m_named = false;
};

QuickHarness::QuickHarness(QSize size, Shell shell)
{
    TarvoKit::registerWith(m_engine);
    if (shell == Shell::hostRendered || shell == Shell::hostRenderedIntoWindow) {
        auto renderer =
            std::make_unique<HostRenderer>(size, shell == Shell::hostRenderedIntoWindow);
        m_ownWindow = std::make_unique<QQuickWindow>(renderer.get());
        m_renderer = std::move(renderer);
        m_window = m_ownWindow.get();
        m_window->resize(size);
        m_renderer->attach(m_window);
    } else if (shell == Shell::hostGrabbed) {
        m_ownWindow = std::make_unique<QQuickWindow>();
        m_window = m_ownWindow.get();
        m_window->resize(size);
        // As a host that shows the kit's frames elsewhere, about thirty times a second.
        m_grabber = std::make_unique<QTimer>();
        m_grabber->setInterval(33);
        QObject::connect(m_grabber.get(), &QTimer::timeout, m_window,
                         [window = m_window] { window->grabWindow(); });
    } else if (shell == Shell::quickWidget || shell == Shell::quickWidgetInTab) {
        m_widgetShell =
            std::make_unique<WidgetShell>(m_engine, size, shell == Shell::quickWidgetInTab);
        m_window = m_widgetShell->quickWindow();
    } else {
        m_ownWindow = std::make_unique<QQuickWindow>();
        m_window = m_ownWindow.get();
        m_window->resize(size);
    }
    m_window->setColor(Qt::white);
}

QuickHarness::~QuickHarness()
{
    // A window of the host's own goes after what it shows, as the harness's own window does.
    m_created.removeOne(m_hostWindow);
    qDeleteAll(m_created);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pictures the scene showed stay in Qt Quick's pixmap cache, and the render context
    // frees a picture's texture only in a frame after the cache has let the picture go. Let
    // them go and render that frame while the window exists: once it has gone, nothing would.
    m_window->releaseResources();
    if (m_window->isExposed() || m_widgetShell || m_renderer || m_grabber)
        grab();
    delete m_hostWindow;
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
    auto *hostWindow = qobject_cast<QQuickWindow *>(object);
    if (hostWindow && !m_hostWindow && !m_widgetShell && !m_renderer && !m_grabber) {
        m_hostWindow = hostWindow;
        m_window = hostWindow;
        m_window->setColor(Qt::white);
    } else if (auto *item = qobject_cast<QQuickItem *>(object)) {
        item->setParentItem(m_window->contentItem());
        item->setSize(m_widgetShell ? m_widgetShell->size() : m_window->size());
    }
    return object;
}

void QuickHarness::deleteHostWindow()
{
    if (!m_hostWindow)
        return;
    m_created.removeOne(m_hostWindow);
    delete std::exchange(m_hostWindow, nullptr);
    m_window = m_ownWindow.get();
}

bool QuickHarness::showInHostWindow()
{
    QWindow *shownIn = m_renderer ? m_renderer->shownIn() : nullptr;
    if (!shownIn)
        return false;
    m_renderer->nameWindow();
    shownIn->show();
    const bool exposed = QTest::qWaitForWindowExposed(shownIn);
    m_renderer->render();
    return exposed;
}

QQuickWidget *QuickHarness::quickWidget() const
{
    return m_widgetShell ? m_widgetShell->quickWidget() : nullptr;
}

QWidget *QuickHarness::widgetWindow() const
{
    return m_widgetShell ? m_widgetShell->window() : nullptr;
}

QWindow *QuickHarness::hostWindow() const
{
    if (m_widgetShell)
        return m_widgetShell->windowHandle();
    return m_renderer ? m_renderer->shownIn() : nullptr;
}

bool QuickHarness::showAndSettle()
{
    if (m_renderer || m_grabber) {
        // The host hands the keyboard focus on and draws the first frame.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(m_window, &focusIn);
        if (m_grabber)
            m_grabber->start();
        grab();
        return QQuickTest::qWaitForPolish(m_window);
    }
    if (m_widgetShell)
        return m_widgetShell->show() && QQuickTest::qWaitForPolish(m_window);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window) && QQuickTest::qWaitForPolish(m_window);
}

QImage QuickHarness::grab()
{
    if (m_renderer)
        return m_renderer->render();
    return m_widgetShell ? m_widgetShell->grab() : m_window->grabWindow();
}

bool QuickHarness::waitUntilStill(int timeout)
{
    using namespace std::chrono_literals;
    // Animations advance on timers that fall due before the next look (several frames later),
    // so an unchanged picture over three looks means nothing moves, not that nothing ran.
    QDeadlineTimer deadline(timeout);
    // A language's patterns take seconds to read, more in a sanitized build or on a busy
    // machine: the time they take is not the screen's. Their end lays the texts that waited for
    // them out again, and the screen has its whole time from then on to come to rest. A read
    // that lasts a minute longer than that is taken for one that never ends.
    QDeadlineTimer patternsDeadline(timeout + 60'000);
    bool reading = tarvo::Hyphenation::instance()->isReading();
    QImage before = grab();
    int unchanged = 0;
    while (unchanged < 2) {
        if (reading ? patternsDeadline.hasExpired() : deadline.hasExpired())
            return false;
        letTimePass(50ms);
        QImage now = grab();
        // Patterns read on a worker lay the texts that wait for them out again.
        reading = tarvo::Hyphenation::instance()->isReading();
        if (reading)
            deadline.setRemainingTime(timeout);
        const bool still = now == before && !reading;
        unchanged = still ? unchanged + 1 : 0;
        before = std::move(now);
    }
    return true;
}

QString QuickHarness::screenshot(const QString &name)
{
    QDir().mkpath(QStringLiteral(TARVO_SCREENSHOT_DIR));
    const QString path = QStringLiteral(TARVO_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    grab().save(path);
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
    // Through the widget in a QQuickWidget, which hands the taps on to its scene.
    const QPoint at = centreOf(target);
    if (m_widgetShell) {
        m_widgetShell->tap(at);
        return true;
    }
    QTest::mouseMove(m_window, at);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
    return true;
}

} // namespace tarvo::test
