#include "QuickHarness.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "components/ShadowView.h"
#include "shell/TarvoView.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::QuickHarness;

namespace {

// A panel's shadow as the kit's screens draw them.
const QByteArray panelShadow = R"(
ShadowView {
    x: 40
    y: 600
    width: 300
    height: 80
    cornerRadius: 30
    radius: 20
    offsetY: 5
    color: TarvoTheme.panelShadow
}
)";
const QByteArray shadowQml = "import QtQuick\nimport Tarvo\n" + panelShadow;

// A host's window: a StackView whose first page, a TarvoView, it builds itself (and so destroys
// when it takes the page off), and a shadow like those of the kit's screens.
const QByteArray hostQml = R"(
import QtQuick
import QtQuick.Controls
import Tarvo
Item {
    function leave() { stack.replace(null, other, {}, StackView.Immediate) }
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Component { TarvoView { objectName: "kitView"; ptid: "host" } }
    }
    Component { id: other; Rectangle { color: "gray" } }
)" + panelShadow + "}\n";

ShadowPictures::Key keyOf(QRgb color, QSizeF shape = {100, 60})
{
    return {shape, 10, 8, color, 2};
}

} // namespace

class TestShadowPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pictures kept stay within their budget in bytes, the one used longest ago going
    // first; one larger than the whole budget is drawn but not kept, and nothing goes for it.
    void keptWithinTheirBudget()
    {
        QQuickWindow window;
        const qsizetype one =
            ShadowView::render(QSizeF(100, 60), 10, 8, Qt::black, 2).sizeInBytes();
        ShadowPictures pictures(one * 5 / 2);
        const QImage a = pictures.picture(&window, keyOf(qRgba(0, 0, 0, 100)));
        const QImage b = pictures.picture(&window, keyOf(qRgba(0, 0, 0, 110)));
        QCOMPARE(a.sizeInBytes(), one);
        QCOMPARE(pictures.bytes(), 2 * one);
        // Asked again, `a` is the one kept and becomes the one used last.
        QCOMPARE(pictures.picture(&window, keyOf(qRgba(0, 0, 0, 100))).cacheKey(), a.cacheKey());
        const QImage c = pictures.picture(&window, keyOf(qRgba(0, 0, 0, 120)));
        QCOMPARE(pictures.bytes(), 2 * one);
        QCOMPARE(pictures.picture(&window, keyOf(qRgba(0, 0, 0, 100))).cacheKey(), a.cacheKey());
        QCOMPARE(pictures.picture(&window, keyOf(qRgba(0, 0, 0, 120))).cacheKey(), c.cacheKey());

        const QImage huge = pictures.picture(&window, keyOf(qRgba(0, 0, 0, 130), {400, 300}));
        QVERIFY(huge.sizeInBytes() > one * 5 / 2);
        QCOMPARE(huge.pixelColor(huge.width() / 2, huge.height() / 2).alpha(), 130);
        QCOMPARE(pictures.bytes(), 2 * one);
        QCOMPARE(pictures.picture(&window, keyOf(qRgba(0, 0, 0, 100))).cacheKey(), a.cacheKey());
        // `b` went for `c`: it is made anew.
        QVERIFY(pictures.picture(&window, keyOf(qRgba(0, 0, 0, 110))).cacheKey() != b.cacheKey());
    }

    // Each window's pictures go with it, when it closes or is destroyed; another window's
    // stay, made for it, until it too goes.
    void releasedWithTheirWindow_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void releasedWithTheirWindow()
    {
        QFETCH(bool, destroyed);
        ShadowPictures &pictures = ShadowPictures::shared();
        // No window is left from the tests before, nor a picture.
        QCOMPARE(pictures.bytes(), 0);
        auto first = std::make_unique<QuickHarness>();
        auto second = std::make_unique<QuickHarness>();
        QVERIFY(first->create(shadowQml) && second->create(shadowQml));
        QVERIFY(first->showAndSettle() && second->showAndSettle());
        const qsizetype both = pictures.bytes();
        QVERIFY(both > 0);

        if (destroyed)
            first.reset();
        else
            first->window().close();
        QCOMPARE(pictures.bytes(), both / 2);
        second->window().close();
        QCOMPARE(pictures.bytes(), 0);

        // Shown again, a window keeps pictures anew.
        QVERIFY(second->showAndSettle());
        QVERIFY(second->create(shadowQml));
        QTRY_VERIFY(pictures.bytes() > 0);
        second.reset();
        QCOMPARE(pictures.bytes(), 0);
    }

    // When the host takes the last TarvoView away, the pictures go, though its window stays
    // open; while another view is alive, they stay.
    void releasedWhenTheKitIsLeft_data()
    {
        QTest::addColumn<bool>("otherView");
        QTest::newRow("the only view") << false;
        QTest::newRow("beside another view") << true;
    }
    void releasedWhenTheKitIsLeft()
    {
        QFETCH(bool, otherView);
        test::IsolatedSettings settings;
        test::StandinFixture standin;
        QuickHarness harness;
        QObject *host = harness.create(hostQml);
        QVERIFY(host);
        std::unique_ptr<TarvoView> other;
        if (otherView)
            other = std::make_unique<TarvoView>(TarvoFlow::direct, u"other"_s,
                                                TarvoStyles(std::nullopt), &harness.engine());
        QVERIFY(harness.showAndSettle());
        QPointer<QQuickItem> view = harness.waitFor(u"kitView"_s);
        QVERIFY(view);
        QVERIFY(harness.waitFor(u"navigator"_s));
        QTRY_VERIFY(ShadowPictures::shared().bytes() > 0);

        QVERIFY(QMetaObject::invokeMethod(host, "leave"));
        QTRY_VERIFY(!view);
        QVERIFY(harness.window().isVisible());
        if (otherView) {
            QVERIFY(ShadowPictures::shared().bytes() > 0);
            other.reset();
        }
        QCOMPARE(ShadowPictures::shared().bytes(), 0);
    }
};

QTEST_MAIN(TestShadowPictures)
#include "tst_shadowpictures.moc"
