// A small host application that embeds the kit the way a real host would, and talks to the
// stand-in booking service instead of the real one.

#include "FirstFrame.h"
#include "HostTexts.h"
#include "LoopbackRedirect.h"
#include "StandinWebEngine.h"
#include "components/TileMapItem.h"
#include "network/ApiEnvironment.h"
#include "shell/TarvoKit.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The family the demo names to the kit (Main.qml), in which every word it shows is drawn.
constexpr QStringView demoFamily = u"Lato";

// Only the faces the kit draws: upright Light, Regular, Medium, Semibold and Bold. Each file
// registered is read and matched at start-up, before the first frame, so they are registered
// only where the system does not have the family already (the fonts-lato package installs it
// where fontconfig finds it, and registering the same files again doubles none of its faces).
void registerDemoFont()
{
    if (QFontDatabase::hasFamily(demoFamily.toString()))
        return;
    const QDir dir(QStringLiteral(TARVO_DEMO_FONT_DIR));
    for (const char *face : {"Light", "Regular", "Medium", "Semibold", "Bold"})
        QFontDatabase::addApplicationFont(dir.filePath(u"Lato-%1.ttf"_s.arg(QLatin1String(face))));
}

// Makes that family the application's font too. Qt Quick's Text compares its font with the
// application's as it is first laid out, whatever its own font, so the first text of all loads
// the application's font: left at the system's, the first frame would match and load a face that
// nothing draws.
void useDemoFontForTheApplication()
{
    QFont font = QGuiApplication::font();
    font.setFamilies({demoFamily.toString()});
    QGuiApplication::setFont(font);
}

} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption standinOption(u"standin"_s, u"Base address of the stand-in service."_s,
                                           u"url"_s);
    const QCommandLineOption authorityOption(
        u"standin-authority"_s,
        u"The authority (PEM) that issued the stand-in's certificate, trusted by the kit."_s,
        u"file"_s);
    const QCommandLineOption keyPinOption(
        u"standin-key-pin"_s,
        u"The stand-in's public key (base64 SHA-256), accepted by the web engine."_s, u"hash"_s);
    const QCommandLineOption screenshotOption(
        u"screenshot"_s, u"Save the first screen to this file once it has settled, then quit."_s,
        u"file"_s);
    const QCommandLineOption firstFrameOption(
        u"first-frame"_s,
        u"Print \"first frame\" once the window has shown its first frame, then quit."_s);
    parser.addOptions(
        {standinOption, authorityOption, keyPinOption, screenshotOption, firstFrameOption});

    // The web engine takes its switches as it starts, so they are settled before the application
    // object exists; mistakes in the arguments are reported once it does. Until then Qt's own
    // arguments (-reverse, -platform and the like) are still among them and unknown to this
    // parser, which reads the demo's options all the same.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QByteArray webEngineFlags;
    parser.parse(arguments);
    if (parser.isSet(standinOption) && parser.isSet(keyPinOption)) {
        webEngineFlags =
            tarvo::demo::standinWebEngineFlags(quint16(QUrl(parser.value(standinOption)).port(0)),
                                               parser.value(keyPinOption).toLatin1());
    }
    tarvo::demo::prepareWebEngine(webEngineFlags);

    tarvo::TarvoKit::initialize();
    QGuiApplication app(argc, argv);
    app.setOrganizationName(u"Tarvo"_s);
    app.setApplicationName(u"tarvo-demo"_s);
    parser.process(app);
    if (parser.isSet(keyPinOption) && webEngineFlags.isEmpty()) {
        std::fprintf(stderr, "tarvo-demo: --standin-key-pin needs a base64 SHA-256 and --standin "
                             "with a port\n");
        return 2;
    }
    if (parser.isSet(authorityOption)) {
        // As any host with an authority of its own: added to the default configuration, which
        // the kit's requests start from.
        const QList<QSslCertificate> authority =
            QSslCertificate::fromPath(parser.value(authorityOption));
        if (authority.isEmpty()) {
            std::fprintf(stderr, "tarvo-demo: no certificate in %s\n",
                         qPrintable(parser.value(authorityOption)));
            return 2;
        }
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(authority);
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    registerDemoFont();
    useDemoFontForTheApplication();
    // Before the first screen asks for them.
    const std::unique_ptr<QTranslator> hostTexts = tarvo::demo::installHostTexts();

    // The kit keeps building its production addresses; this host routes them to the stand-in.
    std::unique_ptr<tarvo::standin::LoopbackRedirect> redirect;
    QQmlApplicationEngine engine;
    tarvo::TarvoKit::registerWith(engine);
    if (parser.isSet(standinOption)) {
        const QUrl target(parser.value(standinOption));
        redirect = std::make_unique<tarvo::standin::LoopbackRedirect>(tarvo::serviceHost(), target);
        // The host's own access manager: the kit's requests, documents and pictures use it.
        tarvo::TarvoKit::setNetworkAccessManager(redirect.get());
        // The stand-in draws map tiles of its own around the fixture airports.
        tarvo::TileMapItem::setDefaultTileUrlTemplate(tarvo::baseURL()
                                                      + u"/tiles/{z}/{x}/{y}.png"_s);
    }

    if (parser.isSet(firstFrameOption))
        tarvo::demo::quitAtFirstFrame(engine);

    engine.load(QUrl(u"qrc:/Main.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(screenshotOption)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const QString path = parser.value(screenshotOption);
        // Long enough for the configuration answer and the first frames after it.
        QTimer::singleShot(2500, window, [window, path] {
            if (!window->grabWindow().save(path)) {
                std::fprintf(stderr, "tarvo-demo: cannot write %s\n", qPrintable(path));
                QCoreApplication::exit(1);
                return;
            }
            std::printf("tarvo-demo: screenshot saved to %s\n", qPrintable(path));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
