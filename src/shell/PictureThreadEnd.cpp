#include "PictureThreadEnd.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>

#include <latch>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarvo::PictureThreadEnd {

namespace {

bool isPictureThread(const QObject *object)
{
    return object && object->inherits("QQuickPixmapReader");
}

// The thread the picture threads' helpers are moved to, one for the whole application: the
// engine's destructor then posts the helper's deletion, and wakes a dispatcher, on a thread that
// goes on running. It ends with the application, after every engine that goes before it.
class HelperThread
{
public:
    // Made again should the application object be made again.
    static QThread *get()
    {
        if (!running) {
            running = new QThread;
            running->setObjectName(u"tarvoPictureHelpers"_s);
            running->start();
            qAddPostRoutine(&end);
        }
        return running;
    }

    // Null once the application has gone.
    static QThread *ifRunning() { return running; }

private:
    static void end()
    {
        // Helpers of engines the host deletes after the application stay where they are; such
        // an engine ends its picture thread itself (see endPictureThreads).
        running->quit();
        running->wait();
        delete running;
        running = nullptr;
    }

    static inline QThread *running = nullptr;
};

// One picture thread and its helper object, the object whose deletion ends the thread.
struct PictureThread
{
    QThread *thread = nullptr;
    QObject *helper = nullptr;
    QThread *helperThread = nullptr;
    // Made on the picture thread as it starts: what the helper thread asks of the picture thread
    // goes to it.
    QObject *onThread = nullptr;
    QMetaObject::Connection endWithHelper;
    // Counted down once the helper has left the picture thread.
    std::latch moved{1};

    // On the picture thread, before it takes any picture or event.
    static void start(const std::shared_ptr<PictureThread> &self)
    {
        self->onThread = new QObject;
        // Directly, as the thread ends: without the application nothing would take its deletion
        // later.
        QObject::connect(
            self->thread, &QThread::finished, self->thread, [self] { delete self->onThread; },
            Qt::DirectConnection);
        // Qt Quick's own connection would end the thread from whichever thread deletes the
        // helper, before the thread has done what it was asked.
        QObject::disconnect(self->helper, nullptr, self->thread, nullptr);
        self->endWithHelper =
            QObject::connect(self->helper, &QObject::destroyed, [self] { self->end(); });
        self->helper->moveToThread(self->helperThread);
        self->moved.count_down();
    }

    // On the helper thread, once the engine's destructor has dropped the pictures not started
    // yet and deleted the helper. The picture thread finishes the picture it is loading and then
    // what it was asked before, as to let go of the pictures of items deleted with the engine;
    // quit() then wakes it under the lock the thread takes before it destroys its dispatcher.
    // The engine's destructor waits meanwhile, its posts to the picture thread all made.
    void end()
    {
        QMetaObject::invokeMethod(
            onThread, [] {}, Qt::BlockingQueuedConnection);
        thread->quit();
    }
};

// Each picture thread's helper object, found as Qt Quick makes the thread on the GUI thread: the
// thread is made a child of its engine, and its constructor then moves a new plain object
// without a parent to it, the helper whose deletion ends the thread.
struct Helpers
{
    struct Found
    {
        QPointer<QThread> thread;
        std::shared_ptr<PictureThread> pictureThread;
    };

    // The child last added to an engine that is watched, while it may be a thread being made.
    QPointer<QObject> lastChild;
    QList<Found> found;

    std::shared_ptr<PictureThread> take(QThread *thread)
    {
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found[i].thread == thread)
                return found.takeAt(i).pictureThread;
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
            auto *thread = static_cast<QThread *>(h.lastChild.data());
            auto pictureThread = std::make_shared<PictureThread>();
            pictureThread->thread = thread;
            pictureThread->helper = watched;
            pictureThread->helperThread = HelperThread::get();
            // The thread is started once its constructor has moved the helper to it.
            connect(
                thread, &QThread::started, thread,
                [pictureThread] { PictureThread::start(pictureThread); }, Qt::DirectConnection);
            h.found.removeIf([](const Helpers::Found &f) { return !f.thread; });
            h.found.append({thread, std::move(pictureThread)});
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
        const std::shared_ptr<PictureThread> pictureThread = helpers().take(thread);
        // The helper leaves as the thread starts, at once; should the engine go sooner, its
        // destructor must still find it gone, or it posts to the picture thread once more.
        if (pictureThread && thread->isRunning())
            pictureThread->moved.wait();
        // The engine's destructor ends the thread as Qt Quick does, dropping the pictures not
        // started yet, and the helper thread takes the helper's deletion.
        if (pictureThread && thread->isRunning() && HelperThread::ifRunning())
            continue;
        // Without its helper (a Qt that makes the thread otherwise) the thread still ends first;
        // what Qt then leaves of it stays, as the sanitized build's leak check would report.
        // Without the application (a host that deletes its engine after it) nothing takes the
        // helper's deletion: quit() alone ends the thread, once it has loaded what it was asked.
        QObject *helper = pictureThread ? pictureThread->helper : nullptr;
        if (helper)
            QObject::disconnect(pictureThread->endWithHelper);
        thread->quit();
        thread->wait();
        // The engine's destructor posts the helper's deletion where nothing would take it: the
        // helper goes with the thread object instead.
        if (helper)
            QObject::connect(thread, &QObject::destroyed, [helper] { delete helper; });
    }
}

// One for each engine watched: notes the children added to it, and sees to its picture thread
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
