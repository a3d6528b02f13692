#include "Await.h"
#include "FakeWebView.h"
#include "FixtureNetwork.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "components/DocumentAddress.h"
#include "components/PdfDocumentLoader.h"
#include "components/PdfPageItem.h"
#include "components/WebDocumentRequest.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"
#include "shell/Localized.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;
using tarvo::test::FakeWebView;
using tarvo::test::FixtureNetwork;
using tarvo::test::StdoutCapture;

namespace {

const QUrl pdfUrl(u"https://docs.example.test/x.pdf"_s);
const QByteArray webPage("<html><head><title>Terms</title></head><body>Terms</body></html>");
// Two pages the fixture network answers with `webPage`.
const QUrl termsPage(u"https://docs.example.test/terms.html"_s);
const QUrl privacyPage(u"https://docs.example.test/privacy.html"_s);

// The web viewer over the fake web view, made with `address`.
struct FakeWebViewer
{
    explicit FakeWebViewer(const QUrl &address)
    {
        harness.engine().addImportPath(QStringLiteral(FAKE_WEBVIEW_DIR));
        view = harness.create<QQuickItem>("import Tarvo\nWebView {}",
                                          {{u"url"_s, address.toString()}});
        web = view ? view->findChild<FakeWebView *>() : nullptr;
    }

    tarvo::test::QuickHarness harness;
    QQuickItem *view = nullptr;
    FakeWebView *web = nullptr;
};

// A two-page document with large text, so a screenshot shows that it rendered.
QByteArray makePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(QPointF(40, 80), u"Rental terms"_s);
    painter.fillRect(QRectF(40, 120, 300, 40), QColor(0x0b, 0x7a, 0x75));
    writer.newPage();
    painter.drawText(QPointF(40, 80), u"Page two"_s);
    painter.end();
    return bytes;
}

} // namespace

class TestDocumentViewers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NetworkManager::shared().setAccessManager(&m_network);
        m_network.serve(termsPage, {200, webPage, 0ms});
        m_network.serve(privacyPage, {200, webPage, 0ms});
    }
    void init() { m_network.requested.clear(); }

    // Escapes already in the address and a fragment are kept; only what may not stand in an
    // address is encoded.
    void webAddressIsEncodedOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");

        QTest::newRow("blank becomes %20")
            << u"https://docs.example.test/terms and conditions.html"_s
            << u"https://docs.example.test/terms%20and%20conditions.html"_s;
        QTest::newRow("existing escape kept") << u"https://docs.example.test/a%20b.html"_s
                                              << u"https://docs.example.test/a%20b.html"_s;
        QTest::newRow("fragment kept") << u"https://docs.example.test/terms.html#privacy"_s
                                       << u"https://docs.example.test/terms.html#privacy"_s;
        QTest::newRow("query kept") << u"https://docs.example.test/t?lang=en&v=%C3%A9"_s
                                    << u"https://docs.example.test/t?lang=en&v=%C3%A9"_s;
        QTest::newRow("non-ASCII encoded") << u"https://docs.example.test/Geschäft.html"_s
                                           << u"https://docs.example.test/Gesch%C3%A4ft.html"_s;
        QTest::newRow("stray percent encoded") << u"https://docs.example.test/100%.html"_s
                                               << u"https://docs.example.test/100%25.html"_s;
        QTest::newRow("surrounding blanks dropped")
            << u"  https://docs.example.test/x  "_s << u"https://docs.example.test/x"_s;
    }
    void webAddressIsEncodedOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        const auto resolved = DocumentAddress::forWebDocument(text);
        QCOMPARE(resolved.verdict, DocumentAddress::Verdict::Accepted);
        QCOMPARE(resolved.url.toString(QUrl::FullyEncoded), sent);
    }

    void addressesThatAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("file") << u"file:///etc/passwd"_s;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s;
        QTest::newRow("data") << u"data:text/html,<script>alert(1)</script>"_s;
        QTest::newRow("qrc") << u"qrc:/Tarvo/components/Icon.qml"_s;
        QTest::newRow("plain http") << u"http://docs.example.test/x.pdf"_s;
        QTest::newRow("relative") << u"docs/x.pdf"_s;
        QTest::newRow("scheme-relative") << u"//docs.example.test/x.pdf"_s;
        QTest::newRow("https without host") << u"https:///x.pdf"_s;
    }

    // The web viewer asks for nothing and hands nothing to the web view; as no load starts,
    // none fails, and nothing is printed.
    void addressesThatAreRefused()
    {
        QFETCH(QString, text);
        WebDocumentRequest request;
        QSignalSpy urls(&request, &WebDocumentRequest::urlChanged);
        StdoutCapture out;
        request.setAddress(text);
        QCOMPARE(out.text(), QByteArray());
        QVERIFY(request.url().isEmpty());
        QCOMPARE(urls.count(), 0);
        QVERIFY(request.failed());
        QVERIFY(!request.checking());
        QVERIFY(m_network.requested.isEmpty());
    }

    // The PDF viewer refuses the same addresses with its own line and fetches nothing.
    void pdfAddressesThatAreRefused_data()
    {
        addressesThatAreRefused_data();
        QTest::newRow("data, valid") << u"data:application/pdf;base64,JVBERi0xLjQK"_s;
    }
    void pdfAddressesThatAreRefused()
    {
        QFETCH(QString, text);
        PdfDocumentLoader loader;
        QSignalSpy finished(&loader, &PdfDocumentLoader::loadFinished);
        StdoutCapture out;
        loader.setUrl(text);
        if (QByteArray(QTest::currentDataTag()) == "data") {
            // Read strictly, "<script>" makes it no address at all: silent, nothing loaded.
            QVERIFY(loadsAGoodDocumentAfter(loader));
            QCOMPARE(out.text(), QByteArray());
            QCOMPARE(m_network.requested, QList<QUrl>{pdfUrl});
            return;
        }
        QVERIFY(finished.count() == 1 || finished.wait(1000));
        QCOMPARE(out.text(), "Error loading PDF from URL:  " + text.toUtf8() + "\n");
        QVERIFY(m_network.requested.isEmpty());
        QCOMPARE(loader.pageCount(), 0);
    }

    void webFailureLine()
    {
        WebDocumentRequest request;
        // An error, not a warning: the document the traveller asked for did not load.
        QTest::ignoreMessage(QtCriticalMsg,
                             "WebView failed with error: The host was not found. (loading x)");
        StdoutCapture out;
        request.reportFailure(u"The host was not found."_s, u"loading x"_s);
        QCOMPARE(out.text(), QByteArray("WebView failed with error:  The host was not found.\n"));
    }

    // The 60 s limit is for a page that never arrives: one that shows while some part of it is
    // still on its way is left alone, also when it replaced a page shown before. Stopping one
    // that never arrived prints nothing: no page had begun to show.
    void webPageLimit_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("no page") << false << false << true;
        QTest::newRow("page shown, a part still loading") << false << true << false;
        QTest::newRow("next page never came") << true << false << true;
        QTest::newRow("next page shown, a part still loading") << true << true << false;
    }
    void webPageLimit()
    {
        QFETCH(bool, second);
        QFETCH(bool, arrived);
        QFETCH(bool, stopped);
        FakeWebViewer viewer(termsPage);
        QQuickItem *view = viewer.view;
        FakeWebView *web = viewer.web;
        QVERIFY(web);
        // The viewer's one timer.
        QObject *limit = nullptr;
        for (QObject *object : view->findChildren<QObject *>()) {
            if (object->inherits("QQmlTimer")) {
                QVERIFY(!limit);
                limit = object;
            }
        }
        QVERIFY(limit);
        QCOMPARE(limit->property("interval").toInt(), 60'000);
        QTRY_COMPARE(web->url(), termsPage);
        if (second) {
            web->arrive();
            web->finish(FakeWebView::LoadSucceededStatus);
            QVERIFY(!limit->property("running").toBool());
            view->setProperty("url", privacyPage.toString());
            QTRY_COMPARE(web->url(), privacyPage);
        }
        QVERIFY(view->property("loading").toBool());
        QVERIFY(limit->property("running").toBool());
        if (arrived)
            web->arrive();

        // The viewer may ask the page before it decides.
        const int answers = web->answers;
        const auto decided = [&] { return web->answers > answers || web->stops > 0; };
        QByteArray printed;
        {
            StdoutCapture out;
            QMetaObject::invokeMethod(limit, "triggered");
            (void)QTest::qWaitFor(decided, 5000);
            printed = out.text();
        }
        QVERIFY(decided());
        QCOMPARE(web->stops, stopped ? 1 : 0);
        QCOMPARE(view->property("loading").toBool(), !stopped);
        // A page stopped before it showed will not come: the viewer says so.
        QCOMPARE(view->property("failed").toBool(), stopped);
        QCOMPARE(printed, QByteArray());
    }

    // Only a load that fails once its page has begun to show is reported; one that fails before
    // (no connection, an unknown host, a refused certificate) is the web view's own business.
    void webFailureAfterThePageArrivedOnly_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("arrived");
        QTest::newRow("first page never came") << false << false;
        QTest::newRow("first page cut off") << false << true;
        QTest::newRow("next page never came") << true << false;
        QTest::newRow("next page cut off") << true << true;
    }
    void webFailureAfterThePageArrivedOnly()
    {
        QFETCH(bool, second);
        QFETCH(bool, arrived);
        FakeWebViewer viewer(termsPage);
        QQuickItem *view = viewer.view;
        FakeWebView *web = viewer.web;
        QVERIFY(web);
        QTRY_COMPARE(web->url(), termsPage);
        if (second) {
            // The page before showed, so a failure that comes before the next one arrives would
            // be taken for a failure after commit if the viewer asked about the wrong document.
            web->arrive();
            web->finish(FakeWebView::LoadSucceededStatus);
            view->setProperty("url", privacyPage.toString());
            QTRY_COMPARE(web->url(), privacyPage);
        }
        if (arrived) {
            web->arrive();
            const QByteArray logged = "WebView failed with error: The host was not found. (loading "
                                      "https://docs.example.test/"
                                      + QByteArray(second ? "privacy" : "terms") + ".html)";
            QTest::ignoreMessage(QtCriticalMsg, logged.constData());
        }
        QByteArray printed;
        {
            StdoutCapture out;
            const int answers = web->answers;
            web->finish(FakeWebView::LoadFailedStatus);
            QTRY_VERIFY_WITH_TIMEOUT(web->answers > answers, 5000);
            printed = out.text();
        }
        QCOMPARE(printed, arrived
                              ? QByteArray("WebView failed with error:  The host was not found.\n")
                              : QByteArray());
        QVERIFY(!view->property("loading").toBool());
        // Only a page that never showed gives way to the message; one cut off stays.
        QCOMPARE(view->property("failed").toBool(), !arrived);
    }

    // Not an address at all: nothing is loaded and nothing is printed.
    void notAnAddressIsSilent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << u"   "_s;
        QTest::newRow("broken host") << u"https://docs example.test/x.pdf"_s;
    }
    void notAnAddressIsSilent()
    {
        QFETCH(QString, text);
        PdfDocumentLoader loader;
        StdoutCapture out;
        loader.setUrl(text);
        QVERIFY(loadsAGoodDocumentAfter(loader));
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(m_network.requested, QList<QUrl>{pdfUrl});
        QCOMPARE(DocumentAddress::forWebDocument(text).verdict,
                 DocumentAddress::Verdict::NotAnAddress);
    }

    void pdfLoadsAndShowsFittedToWidth()
    {
        m_network.serve(pdfUrl, {200, makePdf(), 20ms});
        tarvo::test::QuickHarness harness;
        QQuickItem *view =
            harness.create<QQuickItem>("import QtQuick\nimport Tarvo\nPdfDocumentView { }");
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        QSignalSpy finished(view, SIGNAL(loadFinished(bool)));
        StdoutCapture out;
        view->setProperty("url", pdfUrl.toString());
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(view->property("pageCount").toInt(), 2);
        QCOMPARE(m_network.requested, QList<QUrl>{pdfUrl});

        auto *pages = view->findChild<QQuickItem *>(u"pages"_s);
        QVERIFY(pages);
        const auto firstPage = [pages] {
            return pages->property("contentItem").value<QQuickItem *>()->childItems().value(0);
        };
        QTRY_VERIFY(firstPage());
        QTRY_COMPARE(firstPage()->width(), view->width());
        // A5 keeps its proportions at the view's width.
        QTRY_VERIFY(qAbs(firstPage()->height() - view->width() * 595.0 / 420.0) < 2);
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"components-pdf-viewer"_s);
    }

    // The reader zooms in from the fitted width by each of the ways there are, and back out to
    // the fitted width but not below it; the pages are rendered again at their new size.
    void pdfZooms_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+plus, Ctrl+minus") << u"keys"_s;
        QTest::newRow("Ctrl+=, Ctrl+minus") << u"equal"_s;
        QTest::newRow("Ctrl+wheel") << u"wheel"_s;
        QTest::newRow("pinch") << u"pinch"_s;
    }
    void pdfZooms()
    {
        QFETCH(QString, how);
        tarvo::test::QuickHarness harness;
        QQuickItem *view = showPdf(harness);
        QVERIFY(view);
        QQuickItem *pages = view->findChild<QQuickItem *>(u"pages"_s);
        QVERIFY(pages);
        QCOMPARE(view->property("zoom").toReal(), 1.0);
        QVERIFY(view->activeFocusOnTab());
        view->forceActiveFocus();

        // A point below and beside the middle, on the first page, stays where it is.
        const QPointF point(view->width() * 0.7, view->height() * 0.3);
        const auto spot = [&] { return placeOf(pages, view->mapToItem(pages, point)); };
        const auto [page, place] = spot();
        QCOMPARE(page, 0);

        const auto zoom = [&](bool in) {
            if (how == u"keys" || how == u"equal") {
                const Qt::Key key =
                    in ? (how == u"keys" ? Qt::Key_Plus : Qt::Key_Equal) : Qt::Key_Minus;
                QTest::keyClick(&harness.window(), key, Qt::ControlModifier);
            } else if (how == u"wheel") {
                wheel(harness.window(), view->mapToScene(point), in ? 120 : -120,
                      Qt::ControlModifier);
            } else {
                pinch(harness.window(), view->mapToScene(point), in ? 1.5 : 1 / 1.5);
            }
        };

        zoom(true);
        const qreal zoomed = view->property("zoom").toReal();
        QVERIFY2(zoomed > 1.1, qPrintable(QString::number(zoomed)));
        auto *first = qobject_cast<PdfPageItem *>(pageItem(pages, 0));
        QVERIFY(first);
        QTRY_COMPARE(first->width(), view->width() * zoomed);
        if (how != u"keys" && how != u"equal") {
            const auto [pageAfter, placeAfter] = spot();
            QCOMPARE(pageAfter, 0);
            QVERIFY2((placeAfter - place).manhattanLength() < 0.02,
                     qPrintable(u"%1,%2 -> %3,%4"_s.arg(place.x())
                                    .arg(place.y())
                                    .arg(placeAfter.x())
                                    .arg(placeAfter.y())));
        }
        // Sharp at the new size, not the fitted picture stretched.
        QTRY_COMPARE_WITH_TIMEOUT(first->renderedSize(), first->wantedSize(), 10000);
        QVERIFY(first->renderedSize().width() > int(view->width() * 1.1));
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"components-pdf-zoomed-"_s + how);

        for (int i = 0; i < 12; ++i)
            zoom(false);
        QCOMPARE(view->property("zoom").toReal(), 1.0);
        QTRY_COMPARE(first->width(), view->width());
        QTRY_COMPARE_WITH_TIMEOUT(first->renderedSize(), first->wantedSize(), 10000);
    }

    // Without Ctrl the wheel scrolls the pages as before; zoom stays at the fitted width.
    void pdfWheelWithoutCtrlScrolls()
    {
        tarvo::test::QuickHarness harness;
        QQuickItem *view = showPdf(harness);
        QVERIFY(view);
        QQuickItem *pages = view->findChild<QQuickItem *>(u"pages"_s);
        QVERIFY(pages);
        const qreal before = pages->property("contentY").toReal();
        wheel(harness.window(), view->mapToScene(QPointF(view->width() / 2, view->height() / 2)),
              -120, Qt::NoModifier);
        QTRY_VERIFY(pages->property("contentY").toReal() > before);
        QCOMPARE(view->property("zoom").toReal(), 1.0);
    }

    // Another document starts fitted to the width again.
    void pdfNextDocumentStartsFitted()
    {
        tarvo::test::QuickHarness harness;
        QQuickItem *view = showPdf(harness);
        QVERIFY(view);
        view->forceActiveFocus();
        QTest::keyClick(&harness.window(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(view->property("zoom").toReal() > 1);

        const QUrl next(u"https://docs.example.test/next.pdf"_s);
        m_network.serve(next, {200, makePdf(), 0ms});
        QSignalSpy finished(view, SIGNAL(loadFinished(bool)));
        view->setProperty("url", next.toString());
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(view->property("zoom").toReal(), 1.0);
        QQuickItem *pages = view->findChild<QQuickItem *>(u"pages"_s);
        QVERIFY(pages);
        QCOMPARE(pages->property("contentX").toReal(), 0.0);
    }

    // The viewer closes while its pages are being rendered: the document goes once the renders
    // have let go of it.
    void pdfClosedMidRender()
    {
        QPointer<QObject> document;
        {
            tarvo::test::QuickHarness harness;
            QQuickItem *view = showPdf(harness);
            QVERIFY(view);
            auto *loader = view->findChild<PdfDocumentLoader *>();
            QVERIFY(loader);
            document = loader->documentObject();
            QVERIFY(document);
            view->forceActiveFocus();
            QTest::keyClick(&harness.window(), Qt::Key_Plus, Qt::ControlModifier);
        }
        QTRY_VERIFY(document.isNull());
    }

    void pdfFailuresPrintOneLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found") << 404 << QByteArray("missing");
        QTest::newRow("not a PDF") << 200 << QByteArray("<html>terms</html>");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("truncated PDF") << 200 << makePdf().left(300);
        QTest::newRow("PDF header only") << 200 << QByteArray("%PDF-1.4\n%garbage\n");
        QTest::newRow("page mentioning a PDF")
            << 200 << QByteArray("<html>Save it as %PDF-1.4 and send it</html>");
        QTest::newRow("PDF behind a page of text") << 200 << QByteArray(4096, 'x') + makePdf();
    }
    void pdfFailuresPrintOneLine()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QString address = u"https://docs.example.test/bad.pdf?x=1"_s;
        m_network.serve(QUrl(address), {status, body, 0ms});
        PdfDocumentLoader loader;
        QSignalSpy finished(&loader, &PdfDocumentLoader::loadFinished);
        StdoutCapture out;
        loader.setUrl(address);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(out.text(), "Error loading PDF from URL:  " + address.toUtf8() + "\n");
        QCOMPARE(loader.pageCount(), 0);
    }

    // A document that cannot be had is said to be so in the viewer, in place of a blank that
    // never fills or an error page of the server's; each viewer's console line stays as it was:
    // the PDF viewer's one line, and none from the web viewer for a page that never began to
    // show. The web view is never given a page whose answer is an error.
    void documentThatCannotBeHadSaysSo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("german");
        QTest::newRow("PDF not found") << u"pdf 404"_s << false;
        QTest::newRow("PDF host unreachable") << u"pdf unreachable"_s << false;
        QTest::newRow("PDF not a PDF") << u"pdf garbage"_s << false;
        QTest::newRow("PDF address refused") << u"pdf refused"_s << false;
        QTest::newRow("PDF not found, in German") << u"pdf 404"_s << true;
        QTest::newRow("web page not found") << u"web 404"_s << false;
        QTest::newRow("web page behind a failing proxy") << u"web 502"_s << false;
        QTest::newRow("web page refused without a body") << u"web 400"_s << false;
        QTest::newRow("web host unreachable") << u"web unreachable"_s << false;
        QTest::newRow("web page not found, in German") << u"web 404"_s << true;
        QTest::newRow("web page failed before it showed") << u"web failed"_s << false;
        QTest::newRow("web page never came in time") << u"web timeout"_s << false;
        QTest::newRow("web address refused") << u"web refused"_s << false;
        QTest::newRow("web page failed, in German") << u"web failed"_s << true;
    }
    void documentThatCannotBeHadSaysSo()
    {
        QFETCH(QString, how);
        QFETCH(bool, german);
        const bool pdf = how.startsWith(u"pdf"_s);
        const QString address = how.endsWith(u"refused"_s)
                                    ? u"http://docs.example.test/terms.pdf"_s
                                    : u"https://docs.example.test/terms.pdf"_s;
        if (how.endsWith(u" 404"_s))
            m_network.serve(QUrl(address), {404, R"({"name":"NotFound"})", 0ms});
        else if (how == u"web 502"_s)
            m_network.serve(QUrl(address), {502, "<html><h1>502 Bad Gateway</h1></html>", 0ms});
        else if (how == u"web 400"_s)
            m_network.serve(QUrl(address), {400, {}, 0ms});
        else if (how.endsWith(u"unreachable"_s))
            m_network.serve(QUrl(address), {0, {}, 0ms});
        else if (how == u"pdf garbage"_s)
            m_network.serve(QUrl(address), {200, "<html>terms</html>", 0ms});
        else if (how == u"web failed"_s || how == u"web timeout"_s)
            m_network.serve(QUrl(address), {200, webPage, 0ms});
        Localized::setLocale(german ? QLocale(QLocale::German, QLocale::Germany)
                                    : QLocale(QLocale::English, QLocale::UnitedStates));
        const auto english = qScopeGuard(
            [] { Localized::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); });

        tarvo::test::QuickHarness harness;
        harness.engine().addImportPath(QStringLiteral(FAKE_WEBVIEW_DIR));
        auto *view = harness.create<QQuickItem>(pdf ? "import Tarvo\nPdfDocumentView {}"
                                                    : "import Tarvo\nWebView {}");
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        StdoutCapture out;
        view->setProperty("url", address);
        auto *web = view->findChild<FakeWebView *>();
        QVERIFY(pdf || web);
        if (how == u"web failed"_s) {
            QTRY_COMPARE(web->url(), QUrl(address));
            web->finish(FakeWebView::LoadFailedStatus);
        } else if (how == u"web timeout"_s) {
            QTRY_COMPARE(web->url(), QUrl(address));
            QObject *limit = nullptr;
            for (QObject *object : view->findChildren<QObject *>())
                if (object->inherits("QQmlTimer"))
                    limit = object;
            QVERIFY(limit && limit->property("running").toBool());
            QMetaObject::invokeMethod(limit, "triggered");
        }
        QQuickItem *message = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (message = tarvo::test::QuickHarness::findItem(view, u"documentFailureMessage"_s)),
            5000);
        QCOMPARE(message->property("text").toString(),
                 german ? u"Das Dokument konnte nicht geladen werden."_s
                        : u"The document could not be loaded."_s);
        QCOMPARE(message->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(view->property("failed").toBool());
        if (web)
            QVERIFY(!web->isVisible()); // nor whatever the web view was left with
        // Only a page the server answered for reached the web view.
        if (web && how != u"web failed"_s && how != u"web timeout"_s) {
            QVERIFY(web->url().isEmpty());
            QVERIFY(!view->property("loading").toBool());
        }
        QVERIFY(harness.waitUntilStill());
        harness.screenshot(u"components-document-failed-"_s
                           + QString::fromLatin1(QTest::currentDataTag())
                                 .replace(QRegularExpression(u"[^A-Za-z]+"_s), u"-"_s));
        QCOMPARE(out.text(),
                 pdf ? "Error loading PDF from URL:  " + address.toUtf8() + "\n" : QByteArray());
    }

    // Pages that showed, or are still on their way, are no failure: no message over them.
    void documentShownOrComingSaysNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("PDF on its way") << u"pdf coming"_s;
        QTest::newRow("PDF reload failed, the document before stays") << u"pdf reload"_s;
        QTest::newRow("web page being asked for") << u"web asked"_s;
        QTest::newRow("web page on its way") << u"web coming"_s;
        QTest::newRow("web page cut off after it showed") << u"web cut off"_s;
    }
    void documentShownOrComingSaysNothing()
    {
        QFETCH(QString, how);
        const bool pdf = how.startsWith(u"pdf"_s);
        const bool slow = how == u"pdf coming"_s || how == u"web asked"_s;
        m_network.serve(pdfUrl, {200, makePdf(), slow ? 500ms : 0ms});
        tarvo::test::QuickHarness harness;
        harness.engine().addImportPath(QStringLiteral(FAKE_WEBVIEW_DIR));
        auto *view = harness.create<QQuickItem>(pdf ? "import Tarvo\nPdfDocumentView {}"
                                                    : "import Tarvo\nWebView {}");
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        // Only the PDF viewer tells when a load has ended.
        std::unique_ptr<QSignalSpy> finished;
        if (pdf)
            finished = std::make_unique<QSignalSpy>(view, SIGNAL(loadFinished(bool)));
        view->setProperty("url", pdfUrl.toString());
        auto *web = view->findChild<FakeWebView *>();
        if (how == u"pdf coming"_s) {
            QTRY_COMPARE(m_network.requested.size(), 1);
        } else if (how == u"pdf reload"_s) {
            QVERIFY(finished->wait(5000));
            QVERIFY(finished->takeFirst().first().toBool());
            StdoutCapture out;
            view->setProperty("url", u"https://docs.example.test/gone.pdf"_s);
            QVERIFY(finished->wait(5000));
            QVERIFY(!finished->takeFirst().first().toBool());
            QVERIFY(out.text().startsWith("Error loading PDF from URL: "));
            QCOMPARE(view->property("pageCount").toInt(), 2);
        } else if (how == u"web asked"_s) {
            QTRY_COMPARE(m_network.requested.size(), 1);
            QVERIFY(web->url().isEmpty());
            QVERIFY(view->property("loading").toBool());
        } else if (how == u"web coming"_s) {
            QTRY_COMPARE(web->url(), pdfUrl);
            QVERIFY(view->property("loading").toBool());
        } else if (how == u"web cut off"_s) {
            QTRY_COMPARE(web->url(), pdfUrl);
            web->arrive();
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^WebView failed"_s));
            const int answers = web->answers;
            StdoutCapture out;
            web->finish(FakeWebView::LoadFailedStatus);
            QTRY_VERIFY(web->answers > answers);
            QVERIFY(out.text().startsWith("WebView failed with error: "));
        }
        QVERIFY(!view->property("failed").toBool());
        QVERIFY(!tarvo::test::QuickHarness::findItem(view, u"documentFailureMessage"_s));
        if (web)
            QVERIFY(web->isVisible());
        if (how == u"pdf coming"_s) {
            QVERIFY(finished->wait(5000));
            QCOMPARE(view->property("pageCount").toInt(), 2);
            QVERIFY(!tarvo::test::QuickHarness::findItem(view, u"documentFailureMessage"_s));
        } else if (how == u"web asked"_s) {
            QTRY_COMPARE(web->url(), pdfUrl);
            QVERIFY(!view->property("failed").toBool());
        }
    }

    // The traveller moves on while the page before is still being asked for: only the answer
    // for the address given last decides what the viewer shows.
    void webOnlyTheLastAddressCounts_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("lastStatus");
        QTest::newRow("first not found, then a page") << 404 << 200;
        QTest::newRow("first a page, then not found") << 200 << 404;
    }
    void webOnlyTheLastAddressCounts()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, lastStatus);
        const QUrl first(u"https://docs.example.test/first.html"_s);
        const QUrl last(u"https://docs.example.test/last.html"_s);
        m_network.serve(first, {firstStatus, webPage, 150ms});
        m_network.serve(last, {lastStatus, webPage, 0ms});
        FakeWebViewer viewer(first);
        QQuickItem *view = viewer.view;
        FakeWebView *web = viewer.web;
        QVERIFY(web);
        view->setProperty("url", last.toString());
        QCOMPARE(m_network.requested, (QList<QUrl>{first, last}));
        // The first answer comes 150 ms after its request, before a timer of 200 ms started now.
        tarvo::test::letTimePass(200ms);
        QCOMPARE(web->url(), lastStatus == 200 ? last : QUrl());
        QCOMPARE(view->property("failed").toBool(), lastStatus != 200);
    }

    // The viewer closes while its address is still being asked for: the answer has nowhere to
    // go, and nothing is printed.
    void webViewerClosedMidCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("a page") << 200;
        QTest::newRow("not found") << 404;
    }
    void webViewerClosedMidCheck()
    {
        QFETCH(int, status);
        const QUrl address(u"https://docs.example.test/closed.html"_s);
        m_network.serve(address, {status, webPage, 150ms});
        StdoutCapture out;
        {
            FakeWebViewer viewer(address);
            QVERIFY(viewer.web);
            QTRY_COMPARE(m_network.requested, QList<QUrl>{address});
        }
        // The answer comes 150 ms after the request, before a timer of 200 ms started now.
        tarvo::test::letTimePass(200ms);
        QCOMPARE(out.text(), QByteArray());
    }

    // Over a socket: the kit reads no more of a page than its head, follows a redirect within
    // the page's origin to learn what is there, and leaves one to another origin, which it does
    // not follow, to the web view.
    void webPageAskedForOverASocket_data()
    {
        QTest::addColumn<QList<QByteArray>>("responses");
        QTest::addColumn<bool>("drip");
        QTest::addColumn<bool>("handed");
        using tarvo::test::RawHttpPeer;
        const QByteArray page = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                "100000\r\n\r\n<html><head><title>Terms</title>";
        QTest::newRow("a page still on its way") << QList<QByteArray>{page} << true << true;
        QTest::newRow("within its origin, to a page")
            << QList<QByteArray>{RawHttpPeer::redirect(302, "/tncs/moved.html"),
                                 RawHttpPeer::answer(200, webPage)}
            << false << true;
        QTest::newRow("within its origin, to a missing page")
            << QList<QByteArray>{RawHttpPeer::redirect(302, "/tncs/moved.html"),
                                 RawHttpPeer::answer(404, R"({"name":"NotFound"})")}
            << false << false;
        QTest::newRow("to another origin") << QList<QByteArray>{RawHttpPeer::redirect(
            302, "https://elsewhere.example.test/terms.html")}
                                           << false << true;
    }
    void webPageAskedForOverASocket()
    {
        QFETCH(QList<QByteArray>, responses);
        QFETCH(bool, drip);
        QFETCH(bool, handed);
        tarvo::test::RawHttpPeer peer;
        peer.setResponses(responses);
        if (drip)
            peer.setDrip(100ms);
        const auto redirect = peer.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        const auto fixture =
            qScopeGuard([this] { NetworkManager::shared().setAccessManager(&m_network); });
        const QUrl address(u"https://docs."_s + serviceHost() + u"/tncs/terms.html"_s);

        FakeWebViewer viewer(address);
        QQuickItem *view = viewer.view;
        FakeWebView *web = viewer.web;
        QVERIFY(web);
        // The dripping page would take minutes to come whole.
        QTRY_VERIFY_WITH_TIMEOUT(!web->url().isEmpty() || view->property("failed").toBool(),
                                 10'000);
        QCOMPARE(web->url(), handed ? address : QUrl());
        QCOMPARE(view->property("failed").toBool(), !handed);
        QCOMPARE(peer.answered(), int(responses.size()));
    }

    // Bytes before the header that PDF readers skip: the engine opens these documents, so they
    // show like any other.
    void pdfWithBytesBeforeItsHeaderLoads_data()
    {
        QTest::addColumn<QByteArray>("lead");
        QTest::newRow("newline") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("byte-order mark and newline") << QByteArray("\xEF\xBB\xBF\n");
        QTest::newRow("blank lines") << QByteArray(" \n\t\n \n");
    }
    void pdfWithBytesBeforeItsHeaderLoads()
    {
        QFETCH(QByteArray, lead);
        const QUrl address(u"https://docs.example.test/lead.pdf"_s);
        m_network.serve(address, {200, lead + makePdf(), 0ms});
        PdfDocumentLoader loader;
        QSignalSpy finished(&loader, &PdfDocumentLoader::loadFinished);
        StdoutCapture out;
        loader.setUrl(address.toString());
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(loader.pageCount(), 2);
    }

    // A failed reload keeps the document shown before.
    void failedReloadKeepsTheDocument()
    {
        m_network.serve(pdfUrl, {200, makePdf(), 0ms});
        PdfDocumentLoader loader;
        QSignalSpy finished(&loader, &PdfDocumentLoader::loadFinished);
        loader.setUrl(pdfUrl.toString());
        QVERIFY(finished.wait(5000));
        QCOMPARE(loader.pageCount(), 2);
        StdoutCapture out;
        loader.setUrl(u"https://docs.example.test/gone.pdf"_s);
        QVERIFY(finished.wait(5000));
        QCOMPARE(loader.pageCount(), 2);
        QVERIFY(out.text().startsWith("Error loading PDF from URL: "));
    }

    // The viewer closes while its document is still on the way: nothing is set, nothing
    // crashes, and only a document that cannot be had is told on the console.
    void viewerClosedMidDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("told");
        QTest::newRow("a document") << 200 << true << false;
        QTest::newRow("not found") << 404 << false << true;
        QTest::newRow("not a document") << 200 << false << true;
    }
    void viewerClosedMidDownload()
    {
        QFETCH(int, status);
        QFETCH(bool, pdf);
        QFETCH(bool, told);
        m_network.serve(pdfUrl, {status, pdf ? makePdf() : QByteArray("<html>gone</html>"), 150ms});
        StdoutCapture out;
        {
            tarvo::test::QuickHarness harness;
            QObject *view = harness.create("import QtQuick\nimport Tarvo\nPdfDocumentView { }");
            QVERIFY(view);
            view->setProperty("url", pdfUrl.toString());
            QTRY_COMPARE(m_network.requested.size(), 1);
        }
        // The answer comes 150 ms after the request, before a timer of 150 ms started now.
        tarvo::test::letTimePass(150ms);
        if (told)
            QTRY_COMPARE(out.text(),
                         "Error loading PDF from URL:  " + pdfUrl.toString().toUtf8() + "\n");
        else
            QCOMPARE(out.text(), QByteArray());
    }

private:
    // A PDF viewer showing the two-page document, rendered.
    QQuickItem *showPdf(tarvo::test::QuickHarness &harness)
    {
        m_network.serve(pdfUrl, {200, makePdf(), 0ms});
        auto *view =
            harness.create<QQuickItem>("import QtQuick\nimport Tarvo\nPdfDocumentView { }");
        if (!view || !harness.showAndSettle())
            return nullptr;
        QSignalSpy finished(view, SIGNAL(loadFinished(bool)));
        view->setProperty("url", pdfUrl.toString());
        if (!finished.wait(5000) || !finished.first().first().toBool())
            return nullptr;
        auto *pages = view->findChild<QQuickItem *>(u"pages"_s);
        if (!QTest::qWaitFor(
                [&] {
                    auto *first = pages ? qobject_cast<PdfPageItem *>(pageItem(pages, 0)) : nullptr;
                    return first && !first->renderedSize().isEmpty();
                },
                10000)) {
            return nullptr;
        }
        return view;
    }

    // The page delegate of the list `pages` for `index`, if it exists.
    static QQuickItem *pageItem(QQuickItem *pages, int index)
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(pages, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, index));
        return item;
    }

    // Which page lies at `point` of the list `pages`, and where on it, as fractions of its size.
    static std::pair<int, QPointF> placeOf(QQuickItem *pages, QPointF point)
    {
        const auto children = pages->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *child : children) {
            auto *page = qobject_cast<PdfPageItem *>(child);
            if (!page || !page->isVisible())
                continue;
            const QPointF at = page->mapFromItem(pages, point);
            if (page->contains(at))
                return {page->page(), QPointF(at.x() / page->width(), at.y() / page->height())};
        }
        return {-1, {}};
    }

    static void wheel(QQuickWindow &window, QPointF at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&window, &event);
    }

    // Two fingers either side of `at`, moving apart (or together) by `factor`.
    static void pinch(QQuickWindow &window, QPointF at, qreal factor)
    {
        static QPointingDevice *touch = QTest::createTouchDevice();
        const QPointF offset(40, 0);
        QTest::touchEvent(&window, touch)
            .press(0, (at - offset).toPoint())
            .press(1, (at + offset).toPoint());
        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            const qreal reach = 1 + (factor - 1) * i / steps;
            const QPointF now = offset * reach;
            QTest::touchEvent(&window, touch)
                .move(0, (at - now).toPoint())
                .move(1, (at + now).toPoint());
        }
        const QPointF end = offset * factor;
        QTest::touchEvent(&window, touch)
            .release(0, (at - end).toPoint())
            .release(1, (at + end).toPoint());
    }

    // Sets a good address on `loader` after the one it has and waits for that document: by
    // then the address before has had every chance to print or fetch.
    bool loadsAGoodDocumentAfter(PdfDocumentLoader &loader)
    {
        m_network.serve(pdfUrl, {200, makePdf(), 0ms});
        QSignalSpy finished(&loader, &PdfDocumentLoader::loadFinished);
        loader.setUrl(pdfUrl.toString());
        return finished.wait(5000) && finished.size() == 1 && finished.first().first().toBool();
    }

    FixtureNetwork m_network;
};

int main(int argc, char **argv)
{
    tarvo::test::IsolatedSettings settings;
    // Each step of a pinch reaches the viewer, rather than the last one before the next frame.
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    QGuiApplication app(argc, argv);
    qmlRegisterType<FakeWebView>("QtWebView", 6, 0, "WebView");
    TestDocumentViewers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentviewers.moc"
