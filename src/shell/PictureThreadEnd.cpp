#include "PictureThreadEnd.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>

using namespace Qt::StringLiterals;

namespace tarvo::PictureThreadEnd {

namespace {

bool isPictureThread(const QObject *object)
{
    return object && object->inherits("QQuickPixmapReader");
}

// Each picture thread's helper object, found as Qt Quick makes the thread on the GUI thread: the
// thread is made a child of its engine, and its constructor then moves a new plain object
// without a parent to it, the helper whose deletion ends the thread.
struct Helpers
{
    struct Found
    {
        QPointer<QThread> thread;
        QObject *helper = nullptr;
    };

    // The child last added to an engine that is watched, while it may be a thread being made.
    QPointer<QObject> lastChild;
    QList<Found> found;

    QObject *take(QThread *thread)
    {
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found[i].thread == thread)
                return found.takeAt(i).helper;
        }
        return nullptr;
    }
};

Helpers &helpers()
{
    static Helpers h;
    return h;
}

// Sees every object the GUI thread moves to another thread; takes the one a picture thread's
// constructor moves to it.
class MoveWatch : public QObject
{
public:
    static void install()
    {
        // Made again should the application object be made again.
        static QPointer<MoveWatch> watch;
        if (watch)
            return;
        watch = new MoveWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ThreadChange)
            return false;
        Helpers &h = helpers();
        if (isPictureThread(h.lastChild) && !watched->parent()
            && watched->metaObject() == &QObject::staticMetaObject) {
            h.found.removeIf([](const Helpers::Found &f) { return !f.thread; });
            h.found.append({static_cast<QThread *>(h.lastChild.data()), watched});
            h.lastChild = nullptr;
        }
        return false;
    }
};

void endPictureThreads(QObject *engine)
{
    const auto threads = engine->findChildren<QThread *>(Qt::FindDirectChildrenOnly);
    for (QThread *thread : threads) {
        if (!isPictureThread(thread))
            continue;
        // Without its helper (a Qt that makes the thread otherwise) the thread still ends first;
        // what Qt then leaves of it stays, as the sanitized build's leak check would report.
        QObject *helper = helpers().take(thread);
        // From here on the helper's deletion no longer ends the thread: quit() alone does.
        if (helper)
            QObject::disconnect(helper, nullptr, thread, nullptr);
        if (helper && thread->isRunning()) {
            // What the thread was asked before, as to let go of the pictures of items deleted
            // with the engine, it does first: quit() leaves the events still waiting untaken.
            // Nothing it is asked here ends it, so this post has no thread to outrun. Without
            // the application (a host that deletes its engine after it) it can do none of it.
            if (QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    helper, [] {}, Qt::BlockingQueuedConnection);
        }
        thread->quit();
        thread->wait();
        // The engine's destructor posts the helper's deletion to the ended thread, where nothing
        // would take it: the helper goes with the thread object instead.
        if (helper)
            QObject::connect(thread, &QObject::destroyed, [helper] { delete helper; });
    }
}

// One for each engine watched: notes the children added to it, and ends its picture thread
// before the engine deletes it.
class EngineWatch : public QObject
{
public:
    explicit EngineWatch(QQmlEngine &engine)
        : QObject(&engine)
    {
        setObjectName(name());
        engine.installEventFilter(this);
        // destroyed() comes before the engine deletes its children, the picture thread among
        // them.
        connect(&engine, &QObject::destroyed, &endPictureThreads);
    }

    static QString name() { return u"tarvoPictureThreadEnd"_s; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            helpers().lastChild = static_cast<QChildEvent *>(event)->child();
        return false;
    }
};

} // namespace

void watch(QQmlEngine &engine)
{
    if (!QCoreApplication::instance()
        || engine.findChild<QObject *>(EngineWatch::name(), Qt::FindDirectChildrenOnly))
        return;
    MoveWatch::install();
    new EngineWatch(engine);
}

} // namespace tarvo::PictureThreadEnd
