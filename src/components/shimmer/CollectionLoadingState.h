#pragma once

#include <QCoroAsyncGenerator>
#include <QMetaType>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>
#include <utility>

// Declared before its first use below.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace tarvo::shimmer {

// A loading state as CollectionLoadingView reads it: the kind (0 loading, 1 loaded, 2 error,
// 3 empty), the items (the placeholder while loading) and what failed. A CollectionLoadingState
// of any list that QVariant can hold turns into one by itself, so a view model hands its state
// to the view as it stands.
class QmlLoadingState
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(int kind MEMBER kind CONSTANT)
    Q_PROPERTY(QVariantList items MEMBER items CONSTANT)
    Q_PROPERTY(QVariant failure MEMBER failure CONSTANT)

public:
    int kind = 0;
    QVariantList items;
    // For error, the failure itself as a std::exception_ptr, which the error view hands to
    // whatever can tell one failure from another (a view model's description, say); else null.
    QVariant failure;
};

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

    // The state for CollectionLoadingView's `loadingState`.
    operator QVariant() const
    {
        return QVariant::fromValue(
            QmlLoadingState{int(kind), QVariant::fromValue(value).toList(),
                            failure ? QVariant::fromValue(failure) : QVariant()});
    }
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
