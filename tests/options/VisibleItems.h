#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

namespace tarvo::test {

// The visible items called `name` below `root` (popups included when `root` holds them).
inline QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            found.append(child);
        found.append(visibleItems(child, name));
    }
    return found;
}

inline int countVisible(QQuickItem *root, const QString &name)
{
    return int(visibleItems(root, name).size());
}

// The texts of those items, in tree order.
inline QList<QString> visibleTexts(QQuickItem *root, const QString &name)
{
    QList<QString> texts;
    for (QQuickItem *item : visibleItems(root, name))
        texts.append(item->property("text").toString());
    return texts;
}

} // namespace tarvo::test
