#include "TarvoKit.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QtWebView/QtWebView>

namespace tarvo::TarvoKit {

void initialize()
{
    // The web and PDF backends share GL resources with the scene graph.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
}

void registerWith(QQmlEngine &engine)
{
    // The module's qmldir and QML files live in the kit's resources under :/Tarvo.
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace tarvo::TarvoKit
