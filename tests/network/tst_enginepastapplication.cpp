// A host that deletes its QML engine after its application object: the thread on which Qt Quick
// loaded the engine's pictures still ends with the engine, and nothing of it is left over (the
// sanitized build checks). The application goes first, so this test makes its own.

#include "PictureThread.h"
#include "shell/TarvoKit.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(u"car.png"_s);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    if (!folder.isValid() || !picture.save(file))
        return fail("no picture on disk to load");

    auto engine = std::make_unique<QQmlEngine>();
    TarvoKit::registerWith(*engine);
    QQmlComponent component(engine.get());
    component.setData("import QtQuick\nImage { asynchronous: true; cache: false; source: \""
                          + QUrl::fromLocalFile(file).toEncoded() + "\" }",
                      QUrl());
    std::unique_ptr<QObject> image(component.create());
    if (!image)
        return fail(qPrintable(component.errorString()));
    // 1: Image.Ready.
    const QDeadlineTimer deadline(20'000);
    while (image->property("status").toInt() != 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (image->property("status").toInt() != 1)
        return fail("the picture did not load");
    image.reset();

    QThread *thread = test::pictureThread(*engine);
    if (!thread)
        return fail("Qt Quick no longer loads pictures on a thread of the engine's");
    if (!thread->isRunning())
        return fail("the picture thread ended before its engine");

    application.reset();
    // Without the application nothing takes what Qt Quick posts to end the thread, and the
    // engine's destructor would wait for it for ever: a hang is this test's failure, told as one.
    std::atomic<bool> gone = false;
    std::thread watchdog([&gone] {
        const QDeadlineTimer deadline(60'000);
        while (!gone && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!gone) {
            fail("the engine's destructor still waits for its picture thread after 60 s");
            std::_Exit(1);
        }
    });
    engine.reset();
    gone = true;
    watchdog.join();
    std::puts("PASS: the picture thread ended with an engine deleted after the application");
    return 0;
}
