#include "TarvoKit.h"

#include "LayoutRepair.h"
#include "Localized.h"
#include "PictureThreadEnd.h"
#include "components/ShadowView.h"
#include "components/SheetArea.h"
#include "components/SymbolIcons.h"
#include "network/NetworkManager.h"
#include "network/QmlNetworkAccess.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace tarvo::TarvoKit {

void initialize()
{
    // The web and PDF backends share GL resources with the scene graph, through the context
    // the application object makes when this is set. Nothing else is needed before it: the web
    // engine loads with the first document opened. (Linking the web view library would load
    // and prepare the engine inside every application object's constructor.)
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void registerWith(QQmlEngine &engine)
{
    // The module's qmldir and QML files live in the kit's resources under :/Tarvo.
    engine.addImportPath(QStringLiteral("qrc:/"));
    if (!engine.networkAccessManagerFactory())
        engine.setNetworkAccessManagerFactory(&QmlNetworkAccessFactory::shared());
    // Registering a font empties every font cache and lays out every text of every window
    // again; the icon font goes in before the first text is laid out, not with the first icon.
    (void)SymbolIcons::iconFontFamily();
    // The sheets give the focus back to the control that opened them, which they learn from
    // the input seen before they open.
    SheetArea::watchInput();
    // A layout that Qt stops arranging would leave its part of a screen drawn as it was.
    LayoutRepair::watch(engine);
    // Every text the engine's screens show follows a change of language, also one that only
    // the screens' C++ looks up.
    Localized::followIn(&engine);
    // Qt 6.4 can crash while an engine that loaded pictures goes (see PictureThreadEnd.h).
    PictureThreadEnd::watch(engine);
}

void setNetworkAccessManager(QNetworkAccessManager *manager)
{
    NetworkManager::shared().setAccessManager(manager);
}

QNetworkAccessManager *networkAccessManager()
{
    return NetworkManager::shared().accessManager();
}

namespace {

// Views are made and destroyed on the GUI thread only.
int viewsAlive = 0;

} // namespace

KitUse::KitUse()
{
    ++viewsAlive;
}

KitUse::~KitUse()
{
    if (--viewsAlive == 0)
        ShadowPictures::shared().clear();
}

} // namespace tarvo::TarvoKit
