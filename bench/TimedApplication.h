#pragma once

// The benchmarks' application object: it times every event the GUI thread handles at the top
// level and remembers the longest, in wall-clock and in the thread's own processor time.

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QString>

#include <algorithm>
#include <ctime>

namespace tarvo::bench {

// The processor time this thread has used: unlike the wall clock, it leaves out the time other
// processes on a busy machine take from it.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The processor time this thread has used since `cpuStart`, at most the `wallMs` that passed:
// one thread cannot use more. On a virtual machine its clock sometimes reads more, by
// milliseconds within a few microseconds; there the wall clock holds.
inline double threadCpuMsSince(double cpuStart, double wallMs)
{
    return std::min(threadCpuMs() - cpuStart, wallMs);
}

// The clock `perf record -k mono` stamps its samples with, to find a block in a profile.
inline double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Times every event the GUI thread handles at the top level, and remembers the longest.
class TimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return QGuiApplication::notify(receiver, event);
        ++m_depth;
        // What is delivered to whom, taken now: the receiver may be gone afterwards.
        const QEvent::Type type = event->type();
        const QMetaObject *receiverClass = receiver->metaObject();
        const QString receiverName = receiver->objectName();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        const double monotonicStart = monotonicSeconds();
        const int beatsBefore = beats;
        const bool handled = QGuiApplication::notify(receiver, event);
        const qint64 elapsed = timer.nsecsElapsed();
        busyNs += elapsed;
        // An event during which the heartbeat ran held a nested event loop, not the thread.
        const bool nested = beats != beatsBefore && receiver != heartbeat;
        // On a loaded machine the wall clock of an event says more about the others than about
        // it: the event that used the most processor time is kept as well.
        const double cpuMs = threadCpuMsSince(cpuStart, elapsed / 1e6);
        if (!nested && cpuMs > busiestEventCpuMs) {
            busiestEventCpuMs = cpuMs;
            const char *typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            busiestEvent = (typeName ? QString::fromLatin1(typeName) : QString::number(type))
                           + QStringLiteral(" to ")
                           + QString::fromLatin1(receiverClass->className());
        }
        if (!nested && elapsed > longestEventNs) {
            longestEventNs = elapsed;
            longestEventCpuMs = cpuMs;
            longestEventAt = monotonicStart;
            const char *typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            longestEvent = typeName ? QString::fromLatin1(typeName) : QString::number(type);
            longestReceiver =
                QString::fromLatin1(receiverClass->className())
                + (receiverName.isEmpty() ? QString()
                                          : QStringLiteral(" \"") + receiverName + u'"');
        }
        --m_depth;
        return handled;
    }

    void reset()
    {
        busyNs = 0;
        longestEventNs = 0;
        longestEventCpuMs = 0;
        longestEvent.clear();
        longestReceiver.clear();
        busiestEventCpuMs = 0;
        busiestEvent.clear();
    }

    qint64 busyNs = 0;
    int beats = 0;
    const QObject *heartbeat = nullptr;
    qint64 longestEventNs = 0;
    double longestEventCpuMs = 0; // the thread's processor time in that event
    double longestEventAt = 0;    // when it began, in seconds of CLOCK_MONOTONIC
    QString longestEvent;
    QString longestReceiver;
    double busiestEventCpuMs = 0; // the most processor time one event used
    QString busiestEvent;

private:
    int m_depth = 0;
};

} // namespace tarvo::bench
