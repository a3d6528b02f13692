#include "TarvoKit.h"

#include "network/NetworkManager.h"
#include "network/QmlNetworkAccess.h"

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
    if (!engine.networkAccessManagerFactory())
        engine.setNetworkAccessManagerFactory(&QmlNetworkAccessFactory::shared());
}

void setNetworkAccessManager(QNetworkAccessManager *manager)
{
    NetworkManager::shared().setAccessManager(manager);
}

QNetworkAccessManager *networkAccessManager()
{
    return NetworkManager::shared().accessManager();
}

} // namespace tarvo::TarvoKit
