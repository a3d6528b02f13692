#pragma once

#include <QQmlEngine>
#include <QThread>

namespace tarvo::test {

// The thread on which Qt Quick loads the engine's pictures, once a picture has started it.
inline QThread *pictureThread(const QQmlEngine &engine)
{
    const auto threads = engine.findChildren<QThread *>(Qt::FindDirectChildrenOnly);
    for (QThread *thread : threads) {
        if (thread->inherits("QQuickPixmapReader"))
            return thread;
    }
    return nullptr;
}

} // namespace tarvo::test
