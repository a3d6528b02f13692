#include "Await.h"
#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"
#include "shell/TarvoConfig.h"
#include "shell/TarvoFont.h"
#include "shell/TarvoVersion.h"
#include "shell/TarvoView.h"
#include "shell/UserDefaultsService.h"

#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace std::chrono_literals;

namespace {

// A host window: a StackView whose first page is a TarvoView.
const QByteArray hostQml = R"(
import QtQuick
import QtQuick.Controls
import Tarvo

StackView {
    id: stack
    property alias view: tarvo
    property int flow: TarvoView.Direct
    initialItem: TarvoView {
        id: tarvo
        flow: stack.flow
        ptid: "host-qml"
        fontName: "DejaVu Serif"
    }
    function pushOther() { push(other) }
    function popOther() { pop() }
    Component { id: other; Rectangle { color: "gray" } }
}
)";

// Suited to waiting for a fetch to arrive. To show that nothing went out, the tests use
// configsSent() or the list of sent requests, as a request under way would not be counted here
// yet.
int configRequests(const test::StandinFixture &standin)
{
    int count = 0;
    // The comparison adds 1 or 0, so requests for other paths leave the count alone.
    for (const auto &request : standin.server.requests())
        count += request.path.endsWith(u"/config"_s);
    return count;
}

// The same as sent by the kit: counted when it goes, before the stand-in has read it.
int configsSent(const test::StandinFixture &standin)
{
    int count = 0;
    for (const auto &request : standin.redirect->sent())
        count += request.url.path().endsWith(u"/config"_s);
    return count;
}

} // namespace

class TestTarvoView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so identifiers and fonts
    // stored by one do not carry over to the next.
    void init() { m_settings = std::make_unique<test::IsolatedSettings>(); }

    void constructionStoresTheHostIdentifierAndFetchesNothing()
    {
        test::StandinFixture standin;
        test::QuickHarness harness;
        // Put there beforehand, so the test can tell that building views leaves an existing
        // session id alone.
        UserDefaultsService::shared().setTarvoSessionId(u"earlier-session"_s);

        TarvoView first(TarvoFlow::direct, u"A"_s, TarvoStyles(u"DejaVu Sans"_s),
                        &harness.engine());
        // No font is given here, so the "DejaVu Sans" of the first view must still be stored
        // afterwards, while the identifier changes from "A" to "B".
        TarvoView second(TarvoFlow::connect, u"B"_s, TarvoStyles(std::nullopt), &harness.engine());
        // Gives an unwanted fetch time to go out; without the wait, a count of 0 would prove
        // little.
        test::letTimePass(100ms);
        QCOMPARE(standin.redirect->sent().size(), 0);
        QCOMPARE(UserDefaultsService::shared().ptid(), u"B"_s);
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), u"earlier-session"_s);
        QCOMPARE(TarvoStyles(std::nullopt).tarvoFontFamilyName(), u"DejaVu Sans"_s);
        QVERIFY(first.tarvoSDK().initialised);
        // Each view keeps the identifier it was built with, although the store holds the one given
        // last. The shared TarvoConfig is untouched by either constructor.
        QCOMPARE(first.tarvoSDK().ptid, u"A"_s);
        QVERIFY(!TarvoConfig::shared().initialised);
        QCOMPARE(TarvoConfig::shared().ptid, QString());

        // Shown, the first view's journey fetches with the identifier stored last.
        first.setParentItem(harness.window().contentItem());
        QVERIFY(harness.showAndSettle());
        QTRY_COMPARE(configRequests(standin), 1);
        const auto sent = standin.redirect->sent();
        // The whole header list is compared, so the fetch must carry the ptid and nothing else. It
        // is "B" although the first view was built with "A": the request takes the stored value.
        QCOMPARE(sent.last().headers, (QList<QPair<QByteArray, QByteArray>>{{"ptid", "B"}}));
    }

    void viewBuiltInCppIsPushedLikeAnyItem()
    {
        test::StandinFixture standin;
        test::QuickHarness harness;
        // The host starts with a plain page, so the view has no place on screen until pushView()
        // is called.
        QObject *host = harness.create(R"(
            import QtQuick
            import QtQuick.Controls
            StackView {
                initialItem: Rectangle { color: "gray" }
                function pushView(view) { push(view) }
            }
        )");
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());

        // The test owns the view. Declared after the harness, it is destroyed before the harness
        // and the engine it was built with.
        auto view = std::make_unique<TarvoView>(TarvoFlow::direct, u"host-cpp"_s,
                                                TarvoStyles(u"DejaVu Sans"_s), &harness.engine());
        test::letTimePass(100ms);
        QCOMPARE(configsSent(standin), 0);
        // A function written in QML takes its untyped arguments as QVariant, so the pointer is
        // wrapped in one.
        QMetaObject::invokeMethod(host, "pushView",
                                  Q_ARG(QVariant, QVariant::fromValue(view.get())));
        QTRY_COMPARE(configRequests(standin), 1);
        QCOMPARE(standin.redirect->sent().last().headers,
                 (QList<QPair<QByteArray, QByteArray>>{{"ptid", "host-cpp"}}));
        // The stack gives a pushed page its own size, so a width equal to the window's shows that
        // the view was laid out like any other page.
        QTRY_VERIFY(view->isVisible() && view->width() == harness.window().width());
    }

    void panelFetchesEachTimeItComesBackOnScreen()
    {
        test::StandinFixture standin;
        test::QuickHarness harness;
        QObject *host = harness.create(hostQml);
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QTRY_COMPARE(configRequests(standin), 1);
        QCOMPARE(UserDefaultsService::shared().ptid(), u"host-qml"_s);
        QCOMPARE(TarvoStyles(std::nullopt).tarvoFontFamilyName(), u"DejaVu Serif"_s);
        // The store was empty at the start of the test, so a session id here comes from the
        // journey that has just begun.
        QTRY_VERIFY(!UserDefaultsService::shared().tarvoSessionId().isEmpty());
        harness.screenshot(u"entry-view"_s);

        QMetaObject::invokeMethod(host, "pushOther");
        // The depth changes at once but the transition takes time; only when the stack is no
        // longer busy is the view really covered.
        QTRY_VERIFY(host->property("depth").toInt() == 2 && !host->property("busy").toBool());
        QVERIFY(harness.waitUntilStill());
        // Going off screen must not fetch; only the return below brings the count to 2.
        QCOMPARE(configsSent(standin), 1);
        QMetaObject::invokeMethod(host, "popOther");
        QTRY_COMPARE(configRequests(standin), 2);
    }

    void bothFlowsShowTheSameJourney()
    {
        test::StandinFixture standin;
        QImage direct;
        for (int flow : {int(TarvoView::Direct), int(TarvoView::Connect)}) {
            test::QuickHarness harness;
            QObject *host = harness.create(hostQml, {{u"flow"_s, flow}});
            QVERIFY(host);
            QVERIFY(harness.showAndSettle());
            QTRY_VERIFY(host->property("view").value<TarvoView *>()->content());
            if (flow == int(TarvoView::Connect)) {
                // Pictures load from the stand-in at their own pace.
                QTRY_COMPARE_WITH_TIMEOUT(harness.window().grabWindow(), direct, 20'000);
                continue;
            }
            // The reference must be final before it is taken, so this waits for the window to stop
            // changing; a picture arriving later would make the comparison fail.
            QVERIFY(harness.waitUntilStill(20'000));
            direct = harness.window().grabWindow();
        }
    }

    void changingTheFlowStartsTheJourneyAfresh()
    {
        test::StandinFixture standin;
        test::QuickHarness harness;
        QObject *host = harness.create(hostQml);
        QVERIFY(harness.showAndSettle());
        QTRY_COMPARE(configRequests(standin), 1);
        auto *view = host->property("view").value<TarvoView *>();
        // A QPointer turns null when its object is destroyed, which is how the test sees that the
        // old navigator is gone and not merely hidden.
        QPointer<QObject> firstPanel =
            test::QuickHarness::findItem(view->content(), QStringLiteral("navigator"));
        QVERIFY(firstPanel);
        // The host binds the view's flow to its own, so setting it here reaches the TarvoView.
        host->setProperty("flow", int(TarvoView::Connect));
        QTRY_VERIFY(!firstPanel);
        // The new panel is a new screen on screen: it fetches again.
        QTRY_COMPARE(configRequests(standin), 2);
        QVERIFY(harness.waitUntilStill());
        test::letTimePass(200ms);
        QCOMPARE(configsSent(standin), 2); // once per appearance
    }

    // The panel's first fetch waits for its first frame, which setting up TLS would otherwise
    // delay; each appearance meanwhile still gets its fetch, and a window that draws nothing
    // does not keep the configuration away.
    void theFirstFetchWaitsForTheFirstFrame_data()
    {
        QTest::addColumn<int>("appearances");
        QTest::newRow("one appearance") << 1;
        QTest::newRow("shown, hidden and shown again before the frame") << 2;
    }

    void theFirstFetchWaitsForTheFirstFrame()
    {
        QFETCH(int, appearances);
        test::StandinFixture standin;
        test::QuickHarness harness;
        QObject *host = harness.create(hostQml);
        QVERIFY(host);
        auto *view = host->property("view").value<TarvoView *>();
        QVERIFY(view && view->content());
        // Only the frame may send them here: the wait for a window that draws nothing is long.
        QQuickItem *panel = test::QuickHarness::findItem(view->content(), u"panel"_s);
        QVERIFY(panel);
        QObject *fallback = panel->findChild<QObject *>(u"configFirstFrameWait"_s);
        QVERIFY(fallback);
        // One minute is far longer than the test waits, so a fetch seen below cannot have been
        // sent by this timer.
        fallback->setProperty("interval", 60'000);
        // The first appearance is the one from creation, so the loop adds the others: no round for
        // 1, one hide and show for 2.
        for (int i = 1; i < appearances; ++i) {
            view->setVisible(false);
            view->setVisible(true);
        }
        test::letTimePass(100ms);
        // The window has not been shown yet, so no frame has been drawn and the fetches are still
        // held back.
        QCOMPARE(configsSent(standin), 0);
        QVERIFY(harness.showAndSettle());
        // Every appearance made before the frame gets its own fetch: 1 or 2, according to the row.
        // The second count, 300 ms later, catches one too many.
        QTRY_COMPARE(configsSent(standin), appearances);
        test::letTimePass(300ms);
        QCOMPARE(configsSent(standin), appearances);
    }

    void aWindowThatDrawsNothingStillFetchesOnce()
    {
        test::StandinFixture standin;
        test::QuickHarness harness;
        // The window is deliberately never shown, so only the timed fallback, left at its own
        // interval here, can send the fetch.
        QVERIFY(harness.create(hostQml));
        QTRY_COMPARE(configRequests(standin), 1);
        test::letTimePass(300ms);
        QCOMPARE(configsSent(standin), 1);
    }

    // A host with its own toolbar above the stack and a tab bar below it: the kit's sheets and
    // its date cover dim and cover the kit's view only, and the host's bars keep their colour
    // and take taps while a sheet is open.
    void sheetsStayInsideTheView_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sheetContent");
        QTest::newRow("time sheet") << u"pickupTimeField"_s << u"timeWheel"_s;
        QTest::newRow("date cover") << u"pickupDateField"_s << u"dateCalendar"_s;
    }

    void sheetsStayInsideTheView()
    {
        QFETCH(QString, field);
        QFETCH(QString, sheetContent);
        test::StandinFixture standin;
        test::QuickHarness harness;
        QObject *host = harness.create(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Layouts
            import Tarvo
            ColumnLayout {
                id: host
                property int barTaps: 0
                spacing: 0
                ToolBar {
                    objectName: "hostToolbar"
                    Layout.fillWidth: true
                    background: Rectangle { color: "navy" }
                    ToolButton { text: "Host"; onClicked: host.barTaps++ }
                }
                StackView {
                    objectName: "hostStack"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    initialItem: TarvoView { ptid: "host-with-bars" }
                }
                Rectangle {
                    objectName: "hostTabBar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    color: "green"
                    MouseArea { anchors.fill: parent; onClicked: host.barTaps++ }
                }
            }
        )");
        QVERIFY(host);
        QVERIFY(harness.showAndSettle());
        QTRY_COMPARE(configRequests(standin), 1);
        QVERIFY(harness.tap(field));
        QQuickItem *content = harness.waitFor(sheetContent);
        QVERIFY(content);
        QQuickItem *stack = harness.waitFor(u"hostStack"_s);
        QQuickItem *toolbar = harness.waitFor(u"hostToolbar"_s);
        // Scene coordinates are those of the window, so the stack, the sheet's content and the
        // dimmer can be compared although they sit under different parents.
        const QRectF view = stack->mapRectToScene(QRectF(0, 0, stack->width(), stack->height()));
        // The stack must begin below the toolbar and end above the tab bar; otherwise the checks
        // that follow could not tell the view from the window.
        QVERIFY(view.top() > 0 && view.bottom() < harness.window().height());
        // Wait for the slide to end: the sheet's content lies inside the view, whole.
        QTRY_VERIFY(view.contains(
            content->mapRectToScene(QRectF(0, 0, content->width(), content->height()))));
        QQuickItem *dimmer =
            test::QuickHarness::findItem(harness.window().contentItem(), u"dimmer"_s);
        // Checked only where an item of that name exists. It must cover the view exactly, neither
        // spilling over the bars nor leaving a strip free.
        if (dimmer)
            QCOMPARE(dimmer->mapRectToScene(QRectF(0, 0, dimmer->width(), dimmer->height())), view);
        const QImage shot = harness.window().grabWindow();
        harness.screenshot(u"entry-view-"_s + sheetContent + u"-with-host-bars"_s);
        // Sampled 5 pixels in from the right edge, away from the button at the left, so the colour
        // is the bare background. A dimmed bar would no longer be plain navy.
        QCOMPARE(shot.pixelColor(toolbar->width() - 5, 5), QColor(u"navy"_s));
        QCOMPARE(shot.pixelColor(5, shot.height() - 5), QColor(u"green"_s));
        // The click lands on the tab bar, 5 pixels above the window's bottom edge. The host must
        // count exactly one tap, and the sheet must still be open afterwards.
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                          QPoint(5, harness.window().height() - 5));
        QCOMPARE(host->property("barTaps").toInt(), 1);
        QVERIFY(harness.waitFor(sheetContent));
    }

    void textFollowsTheTextScale()
    {
        test::QuickHarness harness;
        // The font is a binding and nothing sets it again below, so each change seen in the text
        // proves that the binding was evaluated anew.
        auto *text = harness.create<QQuickItem>(R"(
            import QtQuick
            import Tarvo
            Text { text: "Price"; font: TarvoTheme.font(TarvoFont.Body, Font.Medium) }
        )");
        QVERIFY(text);
        TarvoFont::instance()->setTextScale(1.0);
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), 14);
        TarvoFont::instance()->setTextScale(1.5);
        // 14 * 1.5 is 21, and the text changes without being created again. The family follows in
        // the same way once a new TarvoStyles is built.
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), 21);
        const TarvoStyles styles(u"DejaVu Serif"_s);
        QCOMPARE(text->property("font").value<QFont>().family(), u"DejaVu Serif"_s);
        // TarvoFont is shared by the whole process, so the next test must find the scale at 1.0.
        TarvoFont::instance()->setTextScale(1.0);
    }

    void versionSymbols()
    {
        QCOMPARE(TarvoSDKVersionNumber, 1.0);
        // The cast lets QByteArray read the bytes up to the terminating zero, so the whole text is
        // compared, with its closing newline.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(TarvoSDKVersionString)),
                 "@(#)PROGRAM:TarvoSDK  PROJECT:TarvoSDK-1\n"_ba);
    }

private:
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

QTEST_MAIN(TestTarvoView)
#include "tst_tarvoview.moc"
