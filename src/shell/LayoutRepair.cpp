#include "LayoutRepair.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tarvo::LayoutRepair {

namespace {

bool isLayout(const QQuickItem *item)
{
    return item && item->inherits("QQuickLayout");
}

// The items under `root`, `root` first, each before the items below it.
QList<QQuickItem *> itemsUnder(QQuickItem *root)
{
    QList<QQuickItem *> items{root};
    for (qsizetype i = 0; i < items.size(); ++i)
        items += items.at(i)->childItems();
    return items;
}

// Qt's own words when it stops arranging a layout, in 6.4 and in the versions after it.
bool reportsStoppedLayout(const QQmlError &warning)
{
    return warning.description().contains(QLatin1String("polish loop detected"),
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
        m_repair.setSingleShot(true);
        // After the window's polish pass that stopped the layout, never inside it.
        m_repair.setInterval(0);
        connect(&m_repair, &QTimer::timeout, this, &Watch::repair);
        connect(&engine, &QQmlEngine::warnings, this, &Watch::onWarnings);
    }

private:
    void onWarnings(const QList<QQmlError> &warnings)
    {
        if (m_repair.isActive()
            || std::none_of(warnings.begin(), warnings.end(), reportsStoppedLayout))
            return;
        // A layout that loops again right after each repair never settles: a few tries, then
        // it stays given up, until a quiet while has passed.
        constexpr int triesInARow = 3;
        constexpr qint64 quietMs = 1000;
        if (m_lastRepair.isValid() && m_lastRepair.elapsed() < quietMs) {
            if (++m_tries > triesInARow)
                return;
        } else {
            m_tries = 1;
        }
        m_repair.start();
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
                if (isLayout(item) && !isLayout(item->parentItem()) && qmlEngine(item) == m_engine)
                    item->polish();
            }
        }
    }

    QQmlEngine *m_engine;
    QTimer m_repair;
    QElapsedTimer m_lastRepair;
    int m_tries = 0;
};

} // namespace

void settle(QQuickItem *root)
{
    if (!root)
        return;
    const QList<QQuickItem *> items = itemsUnder(root);
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (isLayout(*it))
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
