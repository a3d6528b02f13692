#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"
#include "shell/ScreenIncubator.h"
#include "shell/TarvoKit.h"

#include <QQmlComponent>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// A layout in a layout. The grower answers an arrangement with a new size, as a wrapping text or
// a picture taking its height does: twice while the page completes ("settling"), or once it is
// fed ("feeding") on each pass until it has grown `feedLimit` steps, four more by default. The
// note below it is shown later, as a screen shows the rows its data brings.
const QByteArray imports = "import QtQuick\nimport QtQuick.Layouts\n";
const QByteArray pageBody = R"(
ColumnLayout {
    id: page
    property bool settling: true
    property bool feeding: false
    property int feedLimit: 5
    property alias grower: grower
    property alias note: note
    width: 200
    ColumnLayout {
        Layout.fillWidth: true
        Rectangle {
            id: grower
            property int steps: 0
            implicitWidth: 10
            implicitHeight: 10 + steps * 10
            Layout.preferredWidth: 20 + steps * 10
            onWidthChanged: {
                if ((page.settling && steps < 2) || (page.feeding && steps < page.feedLimit))
                    ++steps
            }
        }
        Rectangle {
            id: note
            visible: false
            implicitWidth: 10
            implicitHeight: 20
            Layout.fillWidth: true
        }
    }
}
)";
const QByteArray pageQml = imports + pageBody;
// The same page as a component, as the journey declares its screens.
const QByteArray pageComponentQml =
    imports + "Item { property Component page: Component {" + pageBody + "} }";

QQuickItem *grower(QQuickItem *page)
{
    return page->property("grower").value<QQuickItem *>();
}

QQuickItem *note(QQuickItem *page)
{
    return page->property("note").value<QQuickItem *>();
}

// Where the pages above stand for the kit's screens: a file of the kit's QML module.
const QUrl kitPageUrl(u"qrc:/Tarvo/tests/GrowingPage.qml"_s);

// The page above as one of the kit's screens, in `window`.
std::unique_ptr<QQuickItem> kitPage(QQmlEngine &engine, QQuickWindow &window,
                                    const QVariantMap &properties)
{
    QQmlComponent component(&engine);
    component.setData(pageQml, kitPageUrl);
    std::unique_ptr<QQuickItem> page(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    if (!page) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    page->setParentItem(window.contentItem());
    page->setWidth(200);
    return page;
}

// Feeds the page's grower until Qt stops arranging the page ("a polish loop").
void feed(QQuickItem *page)
{
    page->setProperty("feeding", true);
    grower(page)->setProperty("steps", 1);
}

// A host's window of its own: a StackView whose first page is a TarvoView or, without the kit,
// a page of the host's, and a layout of the host's whose item grows each time it is arranged,
// with no end, as a text of the host's that wraps to its width can. start() puts the layout in
// the window's chrome or on a page that the host pushes over the first one.
QByteArray hostQml(bool withKit)
{
    QByteArray qml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
IMPORT_KIT
Item {
    id: host
    property bool onStack
    property Item looping
    StackView {
        id: stack
        y: 100
        width: host.width
        height: host.height - 100
        initialItem: FIRST_PAGE
    }
    Component {
        id: loopingLayout
        ColumnLayout {
            property alias grower: grower
            Rectangle {
                id: grower
                property bool looping: false
                property int steps: 0
                implicitWidth: 10
                implicitHeight: 10 + steps * 10
                Layout.preferredWidth: 20 + steps * 10
                onWidthChanged: {
                    if (looping)
                        ++steps
                }
            }
        }
    }
    function start() {
        looping = onStack ? stack.push(loopingLayout, {}, StackView.Immediate)
                          : loopingLayout.createObject(host, {width: 200})
    }
}
)";
    qml.replace("IMPORT_KIT", withKit ? "import Tarvo" : "");
    qml.replace("FIRST_PAGE", withKit ? "TarvoView { ptid: \"host\" }" : "Rectangle {}");
    return qml;
}

// The grower at its own size and, once shown, the note below it rather than over it.
bool laidOut(QQuickItem *page)
{
    const QQuickItem *top = grower(page);
    const QQuickItem *below = note(page);
    if (top->height() != top->implicitHeight())
        return false;
    return !below->isVisible()
           || (below->height() == below->implicitHeight() && below->y() >= top->y() + top->height()
               && page->implicitHeight() >= below->y() + below->height());
}

} // namespace

class TestLayoutRepair : public QObject
{
    Q_OBJECT

    // Qt's reports of a layout it stopped arranging, which the tests below bring about: counted,
    // and kept out of the log.
    int m_stopped = 0;
    void countStopReports(QQmlEngine &engine)
    {
        m_stopped = 0;
        connect(&engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                m_stopped += warning.description().contains(u"Polish loop detected"_s);
        });
        engine.setOutputWarningsToStandardError(false);
    }

private Q_SLOTS:
    // Qt leaves the inner layout ignoring its items when the grower changes it while the page
    // completes, whether it is built at once or a few objects per frame; the screens the journey
    // builds are arranged again before they are shown.
    void builtScreenFollowsLaterChanges_data()
    {
        QTest::addColumn<bool>("perFrame");
        QTest::newRow("at once") << false;
        QTest::newRow("a few objects per frame") << true;
    }
    void builtScreenFollowsLaterChanges()
    {
        QFETCH(bool, perFrame);
        test::QuickHarness harness;
        QObject *holder = harness.create(pageComponentQml);
        QVERIFY(holder);
        auto *component = holder->property("page").value<QQmlComponent *>();
        QVERIFY(component);
        // An incubator in a window builds with that window's frames, as the navigator's does.
        ScreenIncubator incubator(perFrame ? harness.window().contentItem() : nullptr);
        QVERIFY(harness.showAndSettle());
        QSignalSpy ready(&incubator, &ScreenIncubator::ready);
        QVERIFY(incubator.start(component, {}));
        QCOMPARE(harness.engine().incubationController() != nullptr, perFrame);
        QVERIFY(ready.wait());
        auto *page = ready.first().first().value<QQuickItem *>();
        QVERIFY(page);
        page->setParentItem(harness.window().contentItem());

        note(page)->setVisible(true);
        QTRY_VERIFY(laidOut(page));
        delete page;
    }

    // Fed a few times running, the grower makes Qt report a polish loop and stop arranging the
    // page; the kit has its layouts arranged again, and later changes are laid out.
    void stoppedLayoutIsArrangedAgain()
    {
        test::QuickHarness harness;
        countStopReports(harness.engine());
        auto page = kitPage(harness.engine(), harness.window(), {{u"settling"_s, false}});
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        QVERIFY(laidOut(page.get()));

        feed(page.get());
        QTRY_VERIFY(m_stopped > 0);
        note(page.get())->setVisible(true);
        QTRY_VERIFY(laidOut(page.get()));
        QCOMPARE(grower(page.get())->property("steps").toInt(), 5);
    }

    // Beside a layout that loops on every pass, and so is reported again after each repair,
    // another that Qt stops meanwhile, and reports only once, is still arranged again.
    void stoppedBesideALoopingLayoutIsArrangedAgain()
    {
        test::QuickHarness harness;
        countStopReports(harness.engine());
        auto looping = kitPage(harness.engine(), harness.window(),
                               {{u"settling"_s, false}, {u"feedLimit"_s, 1000}});
        auto page = kitPage(harness.engine(), harness.window(), {{u"settling"_s, false}});
        QVERIFY(looping && page);
        page->setX(200);
        QVERIFY(harness.showAndSettle());

        feed(looping.get());
        // The first report and three repairs, each reported again: answered at intervals now.
        QTRY_VERIFY(m_stopped >= 4);
        // Fed, this one too loops until Qt stops arranging it, while the looping one's reports
        // are already answered at intervals.
        feed(page.get());
        QTRY_COMPARE_WITH_TIMEOUT(grower(page.get())->property("steps").toInt(), 5, 20000);
        note(page.get())->setVisible(true);
        QTRY_VERIFY(laidOut(page.get()));
    }

    // A layout of the host's that loops is stopped by Qt and left so, reported as often and
    // grown as far as without the kit, wherever it lies: the kit, shown in the host's stack and
    // arranging a layout of its own that Qt stopped after the host's, arranges none of the
    // host's again.
    void hostLayoutIsLeftAsWithoutTheKit_data()
    {
        QTest::addColumn<bool>("onStack");
        QTest::newRow("in the window's chrome") << false;
        QTest::newRow("on a page pushed over the kit") << true;
    }
    void hostLayoutIsLeftAsWithoutTheKit()
    {
        QFETCH(bool, onStack);
        test::IsolatedSettings settings;
        test::StandinFixture standin;
        HostLoop without;
        runHostLoop(false, onStack, without);
        if (QTest::currentTestFailed())
            return;
        HostLoop with;
        runHostLoop(true, onStack, with);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(without.reports, 1);
        QVERIFY(without.steps > 1);
        QCOMPARE(with.steps, without.steps);
        QCOMPARE(with.reports, without.reports);
    }

private:
    struct HostLoop
    {
        int steps = 0;
        int reports = 0;
    };

    // Shows the host's window with a QML engine of its own, the kit's view in its stack when
    // `withKit`, sets the host's layout looping and notes how far its item grew and how often
    // Qt reported the layout.
    void runHostLoop(bool withKit, bool onStack, HostLoop &seen)
    {
        const QUrl hostUrl(u"qrc:/host/Main.qml"_s);
        int reports = 0;
        QQmlEngine engine;
        // The host's reports are counted; whatever else is reported goes to the log as ever.
        engine.setOutputWarningsToStandardError(false);
        connect(&engine, &QQmlEngine::warnings, &engine, [&](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings) {
                if (warning.description().contains(u"Polish loop detected"_s)) {
                    reports += warning.url() == hostUrl;
                    continue;
                }
                qWarning().noquote() << warning.toString();
            }
        });
        if (withKit)
            TarvoKit::registerWith(engine);
        QQuickWindow window;
        window.resize(390, 844);
        QQmlComponent component(&engine);
        component.setData(hostQml(withKit), hostUrl);
        std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"onStack"_s, onStack}})));
        QVERIFY2(host, qPrintable(component.errorString()));
        host->setParentItem(window.contentItem());
        host->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (withKit)
            QTRY_VERIFY(test::QuickHarness::findItem(window.contentItem(), u"navigator"_s));

        QVERIFY(QMetaObject::invokeMethod(host.get(), "start"));
        auto *looping = host->property("looping").value<QQuickItem *>();
        QVERIFY(looping);
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        QQuickItem *hostGrower = grower(looping);
        hostGrower->setProperty("looping", true);
        hostGrower->setProperty("steps", 1);
        QTRY_VERIFY(reports > 0);

        std::unique_ptr<QQuickItem> kitLayout;
        if (withKit) {
            // Once the kit has arranged its own layout again, it has answered every report
            // before it, the host's included had it taken that one.
            kitLayout = kitPage(engine, window, {{u"settling"_s, false}});
            QVERIFY(kitLayout);
            kitLayout->setX(200);
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            feed(kitLayout.get());
            note(kitLayout.get())->setVisible(true);
            QTRY_VERIFY(grower(kitLayout.get())->property("steps").toInt() == 5
                        && laidOut(kitLayout.get()));
        }
        // A frame more, in which a layout arranged again would grow on and be reported again.
        window.update();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        seen = {hostGrower->property("steps").toInt(), reports};
    }
};

QTEST_MAIN(TestLayoutRepair)
#include "tst_layoutrepair.moc"
