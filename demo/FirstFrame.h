#pragma once

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>

namespace tarvo::demo {

// For the start-up benchmark: once the window `engine` makes has drawn its first frame, prints
// "first frame" and the processor time the process has used by then (all its threads, in
// milliseconds), and quits. Call before loading, so the window cannot draw unnoticed.
inline void quitAtFirstFrame(QQmlApplicationEngine &engine)
{
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine, [](QObject *root) {
        auto *window = qobject_cast<QQuickWindow *>(root);
        if (!window)
            return;
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [] {
                timespec used{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
                std::printf("first frame, processor %.1f ms\n",
                            double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::SingleShotConnection);
    });
}

} // namespace tarvo::demo
