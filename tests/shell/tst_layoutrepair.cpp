#include "QuickHarness.h"
#include "shell/ScreenIncubator.h"

#include <QQmlComponent>
#include <QQmlError>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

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
    // page; the kit has the engine's layouts arranged again, and later changes are laid out.
    void stoppedLayoutIsArrangedAgain()
    {
        test::QuickHarness harness;
        countStopReports(harness.engine());
        auto *page = harness.create<QQuickItem>(pageQml, {{u"settling"_s, false}});
        QVERIFY(page);
        page->setWidth(200);
        QVERIFY(harness.showAndSettle());
        QVERIFY(laidOut(page));

        page->setProperty("feeding", true);
        grower(page)->setProperty("steps", 1);
        QTRY_VERIFY(m_stopped > 0);
        note(page)->setVisible(true);
        QTRY_VERIFY(laidOut(page));
        QCOMPARE(grower(page)->property("steps").toInt(), 5);
    }

    // Beside a layout that loops on every pass, and so is reported again after each repair,
    // another that Qt stops meanwhile, and reports only once, is still arranged again.
    void stoppedBesideALoopingLayoutIsArrangedAgain()
    {
        test::QuickHarness harness;
        countStopReports(harness.engine());
        auto *looping =
            harness.create<QQuickItem>(pageQml, {{u"settling"_s, false}, {u"feedLimit"_s, 1000}});
        auto *page = harness.create<QQuickItem>(pageQml, {{u"settling"_s, false}});
        QVERIFY(looping && page);
        looping->setWidth(200);
        page->setWidth(200);
        page->setX(200);
        QVERIFY(harness.showAndSettle());

        looping->setProperty("feeding", true);
        grower(looping)->setProperty("steps", 1);
        // The first report and three repairs, each reported again: answered at intervals now.
        QTRY_VERIFY(m_stopped >= 4);
        // Fed, this one too loops until Qt stops arranging it, while the looping one's reports
        // are already answered at intervals.
        page->setProperty("feeding", true);
        grower(page)->setProperty("steps", 1);
        QTRY_COMPARE_WITH_TIMEOUT(grower(page)->property("steps").toInt(), 5, 20000);
        note(page)->setVisible(true);
        QTRY_VERIFY(laidOut(page));
    }
};

QTEST_MAIN(TestLayoutRepair)
#include "tst_layoutrepair.moc"
