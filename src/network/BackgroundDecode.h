#pragma once

#include <QByteArray>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <type_traits>
#include <variant>

class QThreadPool;

namespace tarvo {

// The one thread that decodes the services' answers. Its parser keeps its buffers from one answer
// to the next, so that each finds them allocated and mapped; the thread, and with it the buffers,
// go after 30 s without an answer.
QThreadPool *decodePool();

namespace detail {
// Marks the calling thread, the decoding one, as keeping its parser buffers.
void keepDecodeBuffers();
} // namespace detail

// Runs `decoder(bytes)` on the decoding thread and resumes the awaiting coroutine on its own
// thread, so a large answer never stalls the GUI. A decoding error is rethrown where awaited.
template<typename Decoder>
auto decodeInBackground(QByteArray bytes, Decoder decoder)
    -> QCoro::Task<std::invoke_result_t<Decoder, QByteArrayView>>
{
    using Result = std::invoke_result_t<Decoder, QByteArrayView>;
    using Outcome = std::variant<Result, std::exception_ptr>;
    auto future = QtConcurrent::run(decodePool(), [bytes = std::move(bytes), decoder]() -> Outcome {
        detail::keepDecodeBuffers();
        try {
            return Outcome(std::in_place_index<0>, decoder(QByteArrayView(bytes)));
        } catch (...) {
            return Outcome(std::in_place_index<1>, std::current_exception());
        }
    });
    Outcome outcome = co_await future;
    if (auto *error = std::get_if<1>(&outcome))
        std::rethrow_exception(*error);
    co_return std::move(std::get<0>(outcome));
}

} // namespace tarvo
