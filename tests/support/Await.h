#pragma once

#include "features/results/ResultsFiltering.h"
#include "network/BackgroundDecode.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace tarvo::test {

// Runs `task` to its end in a nested event loop and returns its value or rethrows its error.
// (QCoro::waitFor never returns when the task throws.) Gives up after `limit`.
template<typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        QTimer::singleShot(limit, &loop, [&loop] { loop.exit(1); });
        if (loop.exec() != 0)
            throw std::runtime_error("the task did not finish in time");
    }
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await inner;
        co_return true;
    };
    await(wrapped(std::move(task)), limit);
}

// Runs the event loop until a precise timer of `span`, started now, fires. Timers fire in the
// order they fall due, so every timer due before it has run by then, however slow the machine:
// the proof that a wait of the code under test has passed without the thing it must not do.
inline void letTimePass(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(span);
    loop.exec();
}

// Returns once the kit's thread pools and the global one have no work left and what their
// tasks posted back to this thread (a decoded answer, a pass's end) has run; work started from
// there is waited for too.
inline void letBackgroundWorkEnd()
{
    QThreadPool *const pools[] = {QThreadPool::globalInstance(), decodePool(),
                                  filtering::passPool()};
    const auto busy = [&pools] {
        return std::any_of(std::begin(pools), std::end(pools),
                           [](const QThreadPool *pool) { return pool->activeThreadCount() > 0; });
    };
    do {
        for (QThreadPool *pool : pools)
            pool->waitForDone();
        QCoreApplication::sendPostedEvents();
    } while (busy());
}

} // namespace tarvo::test
