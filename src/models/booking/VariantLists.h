#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace tarvo {

// Lists of records as QML reads them; an empty entry comes through as null.
template<typename T>
QVariantList toVariantList(const QList<T> &list)
{
    QVariantList result;
    result.reserve(list.size());
    for (const T &item : list)
        result.append(QVariant::fromValue(item));
    return result;
}

template<typename T>
QVariantList toVariantList(const QList<std::optional<T>> &list)
{
    QVariantList result;
    result.reserve(list.size());
    for (const auto &item : list)
        result.append(item ? QVariant::fromValue(*item) : QVariant::fromValue(nullptr));
    return result;
}

// An absent list reads as an empty one.
template<typename T>
QVariantList toVariantList(const std::optional<QList<T>> &list)
{
    return list ? toVariantList(*list) : QVariantList();
}

} // namespace tarvo
