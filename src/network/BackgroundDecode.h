#pragma once

#include <QByteArray>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <type_traits>
#include <variant>

namespace tarvo {

// Runs `decoder(bytes)` on the thread pool and resumes the awaiting coroutine on its own
// thread, so a large answer never stalls the GUI. A decoding error is rethrown where awaited.
template<typename Decoder>
auto decodeInBackground(QByteArray bytes, Decoder decoder)
    -> QCoro::Task<std::invoke_result_t<Decoder, QByteArrayView>>
{
    using Result = std::invoke_result_t<Decoder, QByteArrayView>;
    using Outcome = std::variant<Result, std::exception_ptr>;
    auto future = QtConcurrent::run([bytes = std::move(bytes), decoder]() -> Outcome {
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
