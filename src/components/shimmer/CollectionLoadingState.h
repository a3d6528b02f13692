#pragma once

#include <QCoroAsyncGenerator>

#include <exception>
#include <optional>
#include <utility>

namespace tarvo::shimmer {

// What a collection view shows: placeholder data while loading, the data once it arrived, a
// failure, or an empty result.
template<typename Collection>
struct CollectionLoadingState
{
    enum class Kind { loading, loaded, error, empty };

    Kind kind = Kind::loading;
    Collection value{};           // the placeholder while loading, the content once loaded
    std::exception_ptr failure{}; // set for error

    static CollectionLoadingState loading(Collection placeholder)
    {
        return {Kind::loading, std::move(placeholder), {}};
    }
    static CollectionLoadingState loaded(Collection content)
    {
        return {Kind::loaded, std::move(content), {}};
    }
    static CollectionLoadingState error(std::exception_ptr failure)
    {
        return {Kind::error, {}, std::move(failure)};
    }
    static CollectionLoadingState empty() { return {Kind::empty, {}, {}}; }
};

// Turns a stream of collections into a stream of loading states: first loading(placeholder),
// then empty or loaded for each collection; a failure of the upstream becomes one error state
// and ends the stream, which itself never fails.
template<typename Collection>
QCoro::AsyncGenerator<CollectionLoadingState<Collection>>
mapToLoadingState(QCoro::AsyncGenerator<Collection> upstream, Collection placeholder)
{
    using State = CollectionLoadingState<Collection>;
    co_yield State::loading(std::move(placeholder));

    std::optional<typename QCoro::AsyncGenerator<Collection>::iterator> it;
    while (true) {
        std::exception_ptr failure;
        std::optional<Collection> next;
        try {
            if (!it)
                it.emplace(co_await upstream.begin());
            else
                co_await ++*it;
            if (*it != upstream.end())
                next = **it;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_yield State::error(failure);
            co_return;
        }
        if (!next)
            co_return;
        if (next->empty())
            co_yield State::empty();
        else
            co_yield State::loaded(std::move(*next));
    }
}

} // namespace tarvo::shimmer
