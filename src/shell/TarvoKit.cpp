#include "TarvoKit.h"

#include <QQmlEngine>
#include <QtWebView/QtWebView>

namespace tarvo::TarvoKit {

void initialize()
{
    QtWebView::initialize();
}

void registerWith(QQmlEngine &engine)
{
    // The module's qmldir and QML files live in the kit's resources under :/Tarvo.
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace tarvo::TarvoKit
