#include "LayoutRepair.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace tarvo::LayoutRepair {

namespace {

bool isLayout(const QQuickItem *item)
{
    return item && item->inherits("QQuickLayout");
}

// Whether `url` is a file of the kit's QML module, which its resources hold under :/Tarvo.
bool isKitFile(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") && url.path().startsWith(QLatin1String("/Tarvo/"));
}

// Whether one of the kit's files declares `item`. Its view, its screens, its sheets and
// whatever they build from their delegates are; the host's items never are, wherever they lie,
// and the kit has no business arranging them.
bool isKitItem(const QQuickItem *item)
{
    const QQmlContext *context = qmlContext(item);
    return context && isKitFile(context->baseUrl());
}

// The items under `root`, `root` first, each before the items below it.
QList<QQuickItem *> itemsUnder(QQuickItem *root)
{
    QList<QQuickItem *> items{root};
    for (qsizetype i = 0; i < items.size(); ++i)
        items += items.at(i)->childItems();
    return items;
}

// Qt's own words when it stops arranging a layout, in 6.4 and in the versions after it; the
// report names the file and line that declare the layout.
bool reportsStoppedKitLayout(const QQmlError &warning)
{
    return isKitFile(warning.url())
           && warning.description().contains(QLatin1String("polish loop detected"),
                                             Qt::CaseInsensitive);
}

QString watchName()
{
    return QStringLiteral("tarvoLayoutRepair");
}

class Watch : public QObject
{
public:
    explicit Watch(QQmlEngine &engine)
        : QObject(&engine)
        , m_engine(&engine)
    {
        setObjectName(watchName());
        // After the window's polish pass that stopped the layout, never inside it.
        m_repair.setSingleShot(true);
        connect(&m_repair, &QTimer::timeout, this, &Watch::repair);
        connect(&engine, &QQmlEngine::warnings, this, &Watch::onWarnings);
    }

private:
    void onWarnings(const QList<QQmlError> &warnings)
    {
        if (m_repair.isActive()
            || std::none_of(warnings.begin(), warnings.end(), reportsStoppedKitLayout))
            return;
        // A report right after a repair is most likely a layout that loops on every pass. It is
        // answered a few times, then at growing intervals, and never dropped: a layout stopped
        // meanwhile says so only once, and each repair arranges them all.
        constexpr int triesInARow = 3;
        constexpr int quietMs = 1000;
        constexpr int longestWaitMs = 16000;
        if (m_lastRepair.isValid() && m_lastRepair.elapsed() < quietMs) {
            if (++m_tries > triesInARow) {
                m_waitMs = std::min(m_waitMs > 0 ? 2 * m_waitMs : quietMs, longestWaitMs);
                m_repair.start(m_waitMs);
                return;
            }
        } else {
            m_tries = 1;
            m_waitMs = 0;
        }
        m_repair.start(0);
    }

    void repair()
    {
        m_lastRepair.start();
        const auto windows = QGuiApplication::allWindows();
        for (QWindow *window : windows) {
            auto *quickWindow = qobject_cast<QQuickWindow *>(window);
            if (!quickWindow)
                continue;
            // A top-level layout arranges the layouts in it; Qt has left it marked as changed,
            // so its next pass takes its items as they are.
            for (QQuickItem *item : itemsUnder(quickWindow->contentItem())) {
                if (isLayout(item) && !isLayout(item->parentItem()) && qmlEngine(item) == m_engine
                    && isKitItem(item))
                    item->polish();
            }
        }
    }

    QQmlEngine *m_engine;
    QTimer m_repair;
    QElapsedTimer m_lastRepair;
    int m_tries = 0;
    int m_waitMs = 0;
};

} // namespace

void settle(QQuickItem *root)
{
    if (!root)
        return;
    // Arranging runs the items' handlers, which may delete items further on.
    QList<QPointer<QQuickItem>> layouts;
    for (QQuickItem *item : itemsUnder(root)) {
        if (isLayout(item))
            layouts.append(item);
    }
    for (auto it = layouts.crbegin(); it != layouts.crend(); ++it) {
        if (*it)
            (*it)->ensurePolished();
    }
}

void watch(QQmlEngine &engine)
{
    if (engine.findChild<QObject *>(watchName(), Qt::FindDirectChildrenOnly))
        return;
    new Watch(engine);
}

} // namespace tarvo::LayoutRepair
