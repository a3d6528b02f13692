// The checkout's documents as the demo opens them: from the stand-in, over HTTPS under the
// service's own host names, with the certificate scripts/demo makes and the web engine switches
// the demo sets; a page the stand-in answers with an error status is said not to load, as a PDF
// is.

#include "../components/FixtureNetwork.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "StandinWebEngine.h"
#include "TestEnvironment.h"

#include "features/checkout/ConsentLinks.h"
#include "network/ApiEnvironment.h"
#include "shell/Localized.h"
#include "shell/TarvoKit.h"

#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The web view the kit's WebView wraps, which knows the title of the page it shows.
QQuickItem *platformWebView(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickWebView"))
            return child;
        if (QQuickItem *found = platformWebView(child))
            return found;
    }
    return nullptr;
}

// The requests the stand-in received for `path`, in the order they came.
QList<standin::RecordedRequest> received(const standin::StandinServer &server, const QString &path)
{
    QList<standin::RecordedRequest> found;
    for (const standin::RecordedRequest &request : server.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

// Counts the answers of the page to scripts run on it.
class ScriptAnswers : public QObject
{
    Q_OBJECT

public:
    int count = 0;
    Q_INVOKABLE void answer(const QJSValue &) { ++count; }
};

// Waits until the page has answered every script asked of it before now, the viewer's own
// questions included: it answers them in turn.
bool scriptsAnswered(QQmlEngine &engine, QQuickItem *web)
{
    ScriptAnswers answers;
    QQmlEngine::setObjectOwnership(&answers, QQmlEngine::CppOwnership);
    const QJSValue callback = engine.newQObject(&answers).property(u"answer"_s);
    QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, u"0"_s),
                              Q_ARG(QJSValue, callback));
    return QTest::qWaitFor([&] { return answers.count > 0; }, 30'000);
}

// What the viewer printed among the test's own lines (QWARN, QDEBUG, ...).
QByteArrayList viewerLines(const QByteArray &printed)
{
    static const QRegularExpression testLine(u"^Q[A-Z]+ +: "_s);
    QByteArrayList lines;
    for (const QByteArray &line : printed.split('\n')) {
        if (!line.isEmpty() && !testLine.match(QString::fromUtf8(line)).hasMatch())
            lines.append(line);
    }
    return lines;
}

QByteArray headerOf(const standin::RecordedRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Whether the web engine sent `request`, rather than the kit through its access manager.
bool fromWebEngine(const standin::RecordedRequest &request)
{
    return headerOf(request, "User-Agent").contains("QtWebEngine");
}

// The kit's web viewer, shown with no address yet, and the loads its web engine reports.
struct ShownWebView
{
    ShownWebView()
    {
        TarvoKit::registerWith(harness.engine());
        view = harness.create<QQuickItem>("import Tarvo\nWebView {}");
        if (view && harness.showAndSettle())
            web = platformWebView(view);
        if (web)
            loading = std::make_unique<QSignalSpy>(
                web, SIGNAL(loadingChanged(QQuickWebViewLoadRequest *)));
    }

    test::QuickHarness harness;
    QQuickItem *view = nullptr;
    QQuickItem *web = nullptr;
    std::unique_ptr<QSignalSpy> loading;
};

} // namespace

class TestDemoDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The names and the certificate exactly as scripts/demo makes them.
        const QStringList names =
            QString::fromUtf8(readFile(QStringLiteral(TARVO_STANDIN_HOST_NAMES)))
                .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(names, QStringList({QUrl(baseURL()).host(), PlatformDocuments::documentHost()}));
        QVERIFY(m_tls.isValid());
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(QStringLiteral(TARVO_BASH),
                   QStringList{QStringLiteral(TARVO_MAKE_CERTIFICATE), m_tls.path()} + names);
        QVERIFY(make.waitForFinished(60'000));
        QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0,
                 make.readAll().constData());

        const QList<QSslCertificate> authority =
            QSslCertificate::fromPath(m_tls.filePath(u"authority.pem"_s));
        const QList<QSslCertificate> chain =
            QSslCertificate::fromPath(m_tls.filePath(u"standin.pem"_s));
        const QSslKey key(readFile(m_tls.filePath(u"standin.key"_s)), QSsl::Ec);
        const QByteArray pin = readFile(m_tls.filePath(u"standin.pin"_s)).trimmed();
        QCOMPARE(authority.size(), 1);
        QCOMPARE(chain.size(), 1);
        QVERIFY(!key.isNull());
        QVERIFY(demo::isKeyPin(pin));

        // The demo's trust: the authority for the kit's own requests...
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(authority);
        QSslConfiguration::setDefaultConfiguration(tls);
        m_standin = std::make_unique<test::StandinFixture>(chain, key);
        QCOMPARE(m_standin->server.baseUrl().scheme(), u"https"_s);

        // ...and the stand-in's key for the web engine, which reads its switches when the first
        // web view starts it; none has yet.
        const QByteArray flags = demo::standinWebEngineFlags(m_standin->server.port(), pin);
        QVERIFY(!flags.isEmpty());
        demo::prepareWebEngine(flags);
    }

    void cleanupTestCase() { m_standin.reset(); }

    // Each kind of document the checkout opens, at the address the kit builds or the stand-in's
    // answers name.
    void documentsShowTheStandinsPages_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title"); // the page's title; empty for the PDF
        const QString documents = baseURL() + u"/documents/"_s;
        QTest::newRow("vendor terms, PDF") << documents + u"terms-ALDR.pdf"_s << QString();
        QTest::newRow("vendor rental conditions")
            << documents + u"rental-conditions-BRKW.html"_s << u"Rental conditions of BRKW"_s;
        QTest::newRow("vendor privacy notice")
            << documents + u"privacy-CRST.html"_s << u"Privacy notice of CRST"_s;
        QTest::newRow("platform terms of use")
            << PlatformDocuments::document(PlatformDocuments::termsPrefix, {u"en-GB"_s})->url
            << u"Tarvo Platform terms of use"_s;
        QTest::newRow("platform privacy policy")
            << PlatformDocuments::document(PlatformDocuments::privacyPrefix, {u"de-AT"_s})->url
            << u"Tarvo Privacy Policy"_s;
    }
    void documentsShowTheStandinsPages()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        const QUrl address(url);
        QCOMPARE(address.scheme(), u"https"_s);
        QVERIFY(address.port() == -1);
        m_standin->server.clearRequests();

        test::QuickHarness harness;
        TarvoKit::registerWith(harness.engine());
        const bool pdf = title.isEmpty();
        QQuickItem *view = harness.create<QQuickItem>(pdf ? "import Tarvo\nPdfDocumentView {}"
                                                          : "import Tarvo\nWebView {}",
                                                      {{u"url"_s, url}});
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        if (pdf) {
            QTRY_VERIFY_WITH_TIMEOUT(view->property("pageCount").toInt() > 0, 20'000);
        } else {
            QQuickItem *web = platformWebView(view);
            QVERIFY(web);
            QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), title, 30'000);
            QTRY_VERIFY(!view->property("loading").toBool());
        }

        // It came from the stand-in; the kit asked for a page before the web engine loaded it,
        // under the document's own host name.
        const QList<standin::RecordedRequest> requests =
            received(m_standin->server, address.path());
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().status, 200);
        QVERIFY(!fromWebEngine(requests.first()));
        if (!pdf) {
            QCOMPARE(requests.size(), 2);
            QVERIFY(fromWebEngine(requests.last()));
            QCOMPARE(requests.last().status, 200);
            QCOMPARE(headerOf(requests.last(), "Host"), address.host().toLatin1());
        }

        // Let the page paint before the picture is taken.
        QSignalSpy swapped(&harness.window(), &QQuickWindow::frameSwapped);
        harness.window().update();
        QVERIFY(swapped.wait(5000));
        harness.screenshot(u"demo_document_"_s
                           + QString::fromLatin1(QTest::currentDataTag())
                                 .replace(QRegularExpression(u"[^a-z]+"_s), u"_"_s));
    }

    // Nothing but the stand-in's names resolves, for the kit's own requests as in the demo's
    // web engine, which follows a page's links by itself. A load that fails before its page
    // arrives is not the viewer's to report.
    void otherHostsDoNotResolve()
    {
        m_standin->server.clearRequests();
        ShownWebView shown;
        QVERIFY(shown.web);
        QQuickItem *view = shown.view;
        QQuickItem *web = shown.web;
        QSignalSpy &loading = *shown.loading;
        const QUrl elsewhere(u"https://example.com/terms.html"_s);
        QByteArray printed;
        {
            test::StdoutCapture out;
            // The kit finds no such host, and hands nothing to the web engine.
            view->setProperty("url", elsewhere.toString());
            QTRY_VERIFY(view->property("failed").toBool());
            QCOMPARE(loading.count(), 0);
            // Nor does the web engine, given the address as a link in a page would give it.
            web->setProperty("url", elsewhere);
            // Started, then failed.
            QTRY_VERIFY_WITH_TIMEOUT(loading.count() >= 2, 30'000);
            QVERIFY(scriptsAnswered(shown.harness.engine(), web));
            printed = out.text();
        }
        QCOMPARE(viewerLines(printed), QByteArrayList());
        QVERIFY(!view->property("loading").toBool());
        QVERIFY(web->property("title").toString() != u"Example Domain"_s);
        // The engine may still ask for the page before's icon: only a request for the other
        // host would mean that it resolved here.
        for (const standin::RecordedRequest &request : m_standin->server.requests()) {
            QVERIFY2(headerOf(request, "Host") != "example.com" && request.path != u"/terms.html"_s,
                     qPrintable(request.path + u" for "_s
                                + QString::fromLatin1(headerOf(request, "Host"))));
        }
    }

    // A page that the service or the document host answers with an error status, which the
    // web engine would show as a page that loaded: the viewer says that the document could not
    // be loaded, in the traveller's language, and the web engine never asks for it.
    void pagesAnsweredWithAnErrorSaySo_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<standin::FaultMode>("fault");
        QTest::addColumn<bool>("german");
        const QString documents = baseURL() + u"/documents/"_s;
        // The terms of a vendor come as a PDF only: the service has no such page.
        QTest::newRow("vendor page the service does not have")
            << documents + u"terms-ALDR.html"_s << standin::FaultMode::none << false;
        QTest::newRow("platform terms the document host does not have, in German")
            << PlatformDocuments::document(PlatformDocuments::termsPrefix, {u"de-DE"_s})->url
            << standin::FaultMode::notFound << true;
        QTest::newRow("vendor page behind a failing proxy")
            << documents + u"privacy-CRST.html"_s << standin::FaultMode::serverErrorBare << false;
        QTest::newRow("platform privacy policy refused without a body")
            << PlatformDocuments::document(PlatformDocuments::privacyPrefix, {u"en-GB"_s})->url
            << standin::FaultMode::clientErrorBare << false;
    }
    void pagesAnsweredWithAnErrorSaySo()
    {
        QFETCH(QString, url);
        QFETCH(standin::FaultMode, fault);
        QFETCH(bool, german);
        const QUrl address(url);
        const QString path = address.path();
        // Faults are keyed by the path below the service's prefix; the document host's pages
        // lie at its root.
        const qsizetype documents = path.indexOf(u"/documents/"_s);
        const QString endpoint = documents < 0 ? path : path.mid(documents);
        m_standin->server.setFault(endpoint, fault);
        const auto clear = qScopeGuard([this] { m_standin->server.clearFaults(); });
        m_standin->server.clearRequests();
        Localized::setLocale(german ? QLocale(QLocale::German, QLocale::Germany)
                                    : QLocale(QLocale::English, QLocale::UnitedStates));
        const auto english = qScopeGuard(
            [] { Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); });

        ShownWebView shown;
        QVERIFY(shown.web);
        QQuickItem *view = shown.view;
        QQuickItem *web = shown.web;
        QSignalSpy &loading = *shown.loading;
        QByteArray printed;
        QQuickItem *message = nullptr;
        {
            test::StdoutCapture out;
            view->setProperty("url", url);
            QTRY_VERIFY_WITH_TIMEOUT(
                (message = test::QuickHarness::findItem(view, u"documentFailureMessage"_s)),
                20'000);
            printed = out.text();
        }
        QCOMPARE(message->property("text").toString(),
                 german ? u"Das Dokument konnte nicht geladen werden."_s
                        : u"The document could not be loaded."_s);
        QVERIFY(view->property("failed").toBool());
        QVERIFY(!view->property("loading").toBool());
        QVERIFY(!web->isVisible());
        QCOMPARE(viewerLines(printed), QByteArrayList());

        // The kit asked once, and the stand-in answered with the error; the web engine was
        // handed nothing.
        const QList<standin::RecordedRequest> requests = received(m_standin->server, path);
        QCOMPARE(requests.size(), 1);
        QVERIFY(!fromWebEngine(requests.first()));
        QVERIFY2(requests.first().status >= 400,
                 qPrintable(QString::number(requests.first().status)));
        QCOMPARE(loading.count(), 0);
        QVERIFY(web->property("url").toUrl() != address);

        QVERIFY(shown.harness.waitUntilStill());
        shown.harness.screenshot(u"demo_document_failed_"_s
                                 + QString::fromLatin1(QTest::currentDataTag())
                                       .replace(QRegularExpression(u"[^A-Za-z]+"_s), u"_"_s));
    }

    // A page whose answer breaks off once it has begun to show: one line on standard output
    // and one error in the log.
    void pageCutOffIsReported()
    {
        const QString name = u"/documents/rental-conditions-BRKW.html"_s;
        m_standin->server.setFault(name, standin::FaultMode::truncated);
        ShownWebView shown;
        QVERIFY(shown.web);
        QQuickItem *view = shown.view;
        QQuickItem *web = shown.web;
        QSignalSpy &loading = *shown.loading;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^WebView failed with error: "_s));
        QByteArray printed;
        {
            test::StdoutCapture out;
            view->setProperty("url", baseURL() + name);
            QTRY_VERIFY_WITH_TIMEOUT(loading.count() >= 2, 30'000);
            QVERIFY(scriptsAnswered(shown.harness.engine(), web));
            printed = out.text();
        }
        m_standin->server.clearFaults();
        const QByteArrayList lines = viewerLines(printed);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("WebView failed with error: "),
                 lines.first().constData());
    }

private:
    QTemporaryDir m_tls;
    std::unique_ptr<test::StandinFixture> m_standin;
};

int main(int argc, char **argv)
{
    tarvo::test::IsolatedSettings settings;
    tarvo::TarvoKit::initialize();
    QGuiApplication app(argc, argv);
    TestDemoDocuments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demodocuments.moc"
