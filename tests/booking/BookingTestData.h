/*
 * Loads JSON fixtures, alters them one value at a time and reports where decoding them fails. A
 * test table names a dotted path and a value, mutated() applies them to a copy of a complete
 * answer, and decodeFault() turns the outcome into a path that can be compared with the expected
 * one.
 */
#pragma once

#include "network/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <optional>

namespace tarvo::test {

inline QJsonObject bookingFixture(const QString &name)
{
    QFile file(QStringLiteral(TARVO_TEST_DATA "/booking/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Replaces the value at a dotted path ("rentalSummary.fees.0.name"); an undefined value
// removes the member instead.
inline QJsonValue withValueAt(QJsonValue node, QStringList path, const QJsonValue &value)
{
    // The path must hold at least one step: mutated() returns early on an empty path, and the
    // recursion goes on only while steps are left.
    const QString step = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = step.toInt();
        array[index] = path.isEmpty() ? value : withValueAt(array.at(index), path, value);
        return array;
    }
    QJsonObject object = node.toObject();
    if (path.isEmpty()) {
        if (value.isUndefined())
            object.remove(step);
        else
            object.insert(step, value);
    } else {
        // A missing member reads as undefined and becomes an empty object in the next call, so
        // objects on the way to a new key are created as needed.
        object.insert(step, withValueAt(object.value(step), path, value));
    }
    return object;
}

inline QJsonObject mutated(const QJsonObject &root, const QString &path, const QJsonValue &value)
{
    if (path.isEmpty())
        return root;
    return withValueAt(root, path.split(u'.'), value).toObject();
}

inline QByteArray bytesOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

inline QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Decodes `object` as T and returns the path of the fault, or an empty text when it decodes.
template<typename T>
QString decodeFault(const QJsonObject &object)
{
    try {
        json::decode<T>(bytesOf(object));
        return {};
    } catch (const json::DecodeError &error) {
        // A fault at the root has an empty path, which would read as success; "<root>" keeps the
        // two apart.
        return error.path().isEmpty() ? QStringLiteral("<root>") : error.path();
    }
}

} // namespace tarvo::test

// The rows' removal marker.
inline const QJsonValue kRemove = QJsonValue(QJsonValue::Undefined);
