#pragma once

#include "network/Json.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace tarvo {

// A vehicle's position in one sort order of the answer.
struct SortOption
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)

public:
    QString name;
    qint64 sortIndex = 0;

    static SortOption fromJson(const json::Object &object);
    QJsonObject toJson() const;
    // Names compare case-sensitively.
    friend bool operator==(const SortOption &, const SortOption &) = default;
};

inline size_t qHash(const SortOption &option, size_t seed = 0)
{
    return qHashMulti(seed, option.name, option.sortIndex);
}

} // namespace tarvo
