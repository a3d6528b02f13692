#include "CollectionLoadingState.h"
#include "QuickHarness.h"
#include "Redaction.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using tarvo::shimmer::CollectionLoadingState;
using tarvo::test::QuickHarness;
namespace test = tarvo::test;

using Names = QStringList;
using State = CollectionLoadingState<Names>;

namespace {

QByteArray qml(const char *body)
{
    return QByteArray("import QtQuick\nimport Tarvo.Shimmer\n") + body;
}

QQuickItem *child(QObject *root, const QString &name)
{
    return root->findChild<QQuickItem *>(name);
}

void tap(QuickHarness &harness, QQuickItem *item)
{
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QuickHarness::centreOf(item));
}

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QQuickItem *shown(QQuickItem *view)
{
    return view->property("shownItem").value<QQuickItem *>();
}

// The view of one state that `item` lies in: what fades in and out.
QQuickItem *stageOf(const QQuickItem *view, QQuickItem *item)
{
    while (item && item->parentItem() != view)
        item = item->parentItem();
    return item;
}

// A state of each kind, in the order of CollectionLoadingView.Kind.
QVariant stateOfKind(int kind)
{
    switch (kind) {
    case 0:
        return State::loading({u"Sample"_s, u"Sample"_s});
    case 1:
        return State::loaded({u"Fiat 500"_s});
    case 2:
        return State::error(std::make_exception_ptr(std::runtime_error("offline")));
    default:
        return State::empty();
    }
}

// What the error view `view` was handed as its failure: the std::exception_ptr of the state.
std::exception_ptr failureOf(const QQuickItem *view)
{
    return view->property("failure").value<std::exception_ptr>();
}

QString textOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

// The failure that a state from C++ holds.
std::exception_ptr failureIn(const QVariant &state)
{
    return state.value<tarvo::shimmer::QmlLoadingState>().failure.value<std::exception_ptr>();
}

// Two lists, an empty one, then a failure.
QCoro::AsyncGenerator<Names> names()
{
    // Named, not temporaries: GCC 12 cannot build a list's initialiser inside a coroutine.
    const QList<Names> lists = {{u"Fiat 500"_s}, {u"Fiat 500"_s, u"VW Golf"_s}, {}};
    for (Names list : lists)
        co_yield list;
    throw std::runtime_error("offline");
}

// Each state of `stream` as a view model would hand it to QML.
QCoro::Task<QList<QVariant>> collect(QCoro::AsyncGenerator<State> stream)
{
    QList<QVariant> states;
    QCORO_FOREACH(const State &state, stream)
    {
        states.append(state);
    }
    co_return states;
}

// Each view tells what it shows in `shows`.
constexpr const char *namesView = R"qml(
    CollectionLoadingView {
        width: 300; height: 200
        content: Component {
            Column {
                property var items: []
                readonly property string shows: "items " + items.join(",")
                Repeater {
                    model: parent.items
                    Text { required property string modelData; objectName: "name"; text: modelData; font.pixelSize: 16 }
                }
            }
        }
        empty: Component { Text { readonly property string shows: "empty"; text: "No cars" } }
        error: Component { Text { property var failure; readonly property string shows: "failed"; text: "Failed" } }
    })qml";

// A shimmer whose gradient stands still, over mid-grey content (128 of 255).
constexpr const char *configuredShimmer = R"qml(
    Item {
        id: page
        property bool rightToLeft: false
        property var stops: []
        property point start
        property point end
        property real layerOpacity
        LayoutMirroring.enabled: page.rightToLeft
        LayoutMirroring.childrenInherit: true
        ShimmerModifier {
            width: 200; height: 200
            configuration: ShimmerConfiguration {
                // Where a sweep starts is where it ends: the gradient stands still.
                initialStart: page.start; initialEnd: page.end
                finalStart: page.start; finalEnd: page.end
                opacity: page.layerOpacity
                gradient: Gradient {
                    GradientStop { position: 0.0; color: page.stops[0] }
                    GradientStop { position: 0.5; color: page.stops[1] }
                    GradientStop { position: 1.0; color: page.stops[2] }
                }
            }
            Rectangle { anchors.fill: parent; color: "#808080" }
        }
    })qml";

// The standard look held where `part` of a sweep has passed, over mid-grey.
constexpr const char *standardLookHeld = R"qml(
    Item {
        id: page
        property real part
        readonly property ShimmerConfiguration standard: ShimmerConfiguration {}
        function at(from, to) {
            return Qt.point(from.x + (to.x - from.x) * page.part, from.y + (to.y - from.y) * page.part)
        }
        ShimmerModifier {
            width: 200; height: 100
            // The sweep held where `part` of it has passed.
            configuration: ShimmerConfiguration {
                initialStart: page.at(page.standard.initialStart, page.standard.finalStart)
                initialEnd: page.at(page.standard.initialEnd, page.standard.finalEnd)
                finalStart: initialStart
                finalEnd: initialEnd
            }
            Rectangle { anchors.fill: parent; color: "#808080" }
        }
    })qml";

// Screen blend of `layer` over `content` at `opacity`, per channel.
QColor screen(QColor layer, QColor content, qreal opacity)
{
    auto channel = [&](qreal c, qreal d) { return d + opacity * c * (1 - d); };
    return QColor::fromRgbF(channel(layer.redF(), content.redF()),
                            channel(layer.greenF(), content.greenF()),
                            channel(layer.blueF(), content.blueF()));
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3
           && qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

class TestShimmer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // While loading, the content is built with the placeholder items, its texts are covered by
    // neutral blocks whether or not it declares `redacted`, it shimmers and takes no taps.
    void placeholdersWhileLoading_data()
    {
        QTest::addColumn<bool>("declaresRedacted");
        QTest::newRow("content that declares redacted") << true;
        QTest::newRow("content that declares nothing") << false;
    }
    void placeholdersWhileLoading()
    {
        QFETCH(bool, declaresRedacted);
        QuickHarness harness;
        QByteArray body = R"qml(
            CollectionLoadingView {
                width: 300; height: 200
                content: Component {
                    MouseArea {
                        property var items: []
                        DECLARATION
                        property int taps: 0
                        onClicked: taps++
                        Column {
                            Repeater {
                                model: parent.parent.items
                                Text { required property string modelData; objectName: "name"; text: modelData; font.pixelSize: 16 }
                            }
                        }
                    }
                }
                empty: Component { Text { text: "No cars" } }
                error: Component { Text { property var failure; text: "Failed" } }
            })qml";
        body.replace("DECLARATION", declaresRedacted ? "property bool redacted: false" : "");
        auto *view = harness.create<QQuickItem>(qml(body.constData()),
                                                {{u"loadingState"_s, stateOfKind(0)}});
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        QPointer<QQuickItem> shimmer = child(view, u"shimmer"_s);
        QPointer<QQuickItem> redaction = child(view, u"redaction"_s);
        QVERIFY(shimmer && redaction);

        auto *content = shown(view);
        QCOMPARE(content->property("items").toStringList(),
                 (QStringList{u"Sample"_s, u"Sample"_s}));
        if (declaresRedacted)
            QVERIFY(content->property("redacted").toBool());
        const QList<QQuickItem *> names = QuickHarness::findAll(content, u"name"_s);
        QCOMPARE(names.size(), 2);
        // The blocks follow the content as it is laid out.
        QTRY_COMPARE(test::redactionBlocks(redaction).size(), 2);
        for (QQuickItem *name : names)
            QTRY_VERIFY(test::redacts(redaction, name));
        harness.screenshot(declaresRedacted ? u"shimmer_loading_declared"_s : u"shimmer_loading"_s);
        QCOMPARE(test::shimmerBands(view), 1);
        tap(harness, content);
        QCOMPARE(content->property("taps").toInt(), 0);

        QPointer<QQuickItem> placeholder = content;
        view->setProperty("loadingState", stateOfKind(1));
        // The placeholder fades out as it was; the items go to the view that comes in.
        QVERIFY(placeholder && placeholder != shown(view));
        QCOMPARE(placeholder->property("items").toStringList(),
                 (QStringList{u"Sample"_s, u"Sample"_s}));
        content = shown(view);
        QCOMPARE(content->property("items").toStringList(), QStringList{u"Fiat 500"_s});
        if (declaresRedacted)
            QVERIFY(!content->property("redacted").toBool());
        QTRY_COMPARE(stageOf(view, content)->opacity(), 1.0); // the fade
        QTRY_VERIFY(!shimmer);                                // it left with the placeholder
        QVERIFY(!redaction);
        QCOMPARE(test::shimmerBands(view), 0);
        tap(harness, content);
        QCOMPARE(content->property("taps").toInt(), 1);

        view->setProperty("loadingState", stateOfKind(3));
        QCOMPARE(shown(view)->property("text").toString(), u"No cars"_s);
        const QVariant failed = stateOfKind(2);
        view->setProperty("loadingState", failed);
        QCOMPARE(shown(view)->property("text").toString(), u"Failed"_s);
        // The error view has the failure itself, not a text made of it.
        QVERIFY(failureIn(failed));
        QCOMPARE(failureOf(shown(view)), failureIn(failed));
        QCOMPARE(textOf(failureOf(shown(view))), u"offline"_s);
    }

    // What a host's QML can name of the module is what a host uses: the collection view and
    // the shimmer with its look. The parts they are built from are not among its types.
    void hostSeesOnlyThePublicTypes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offered");
        QTest::newRow("CollectionLoadingView")
            << QByteArray("CollectionLoadingView { loadingState: null }") << true;
        QTest::newRow("ShimmerModifier")
            << QByteArray("ShimmerModifier { configuration: ShimmerConfiguration {} }") << true;
        QTest::newRow("ShimmerConfiguration") << QByteArray("ShimmerConfiguration {}") << true;
        QTest::newRow("ShimmeringView")
            << QByteArray("ShimmeringView { configuration: ShimmerConfiguration {} }") << false;
        QTest::newRow("PlaceholderRedaction") << QByteArray("PlaceholderRedaction {}") << false;
        QTest::newRow("ShimmerLayer") << QByteArray("ShimmerLayer {}") << false;
    }
    void hostSeesOnlyThePublicTypes()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, offered);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(qml(body.constData()), QUrl(u"qrc:/host/Main.qml"_s));
        std::unique_ptr<QObject> made(component.isReady() ? component.create() : nullptr);
        QVERIFY2(bool(made) == offered, qPrintable(component.errorString()));
    }

    // Placeholder content that clips (a list, a scrolled text area) shows its blocks where it
    // shows its texts: each block is cut at the edges of what clips it, texts scrolled out of
    // sight get none, and the blocks follow a scroll.
    void placeholdersStayInsideWhatClips_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("scroll"); // the scrolled item's property that scrolls it
        // 30 rows of 20 points, 100 points tall.
        QTest::newRow("list") << QByteArray(R"qml(
            ListView {
                objectName: "clipper"
                x: 10; y: 20; width: 200; height: 100
                clip: true
                model: 30
                delegate: Text { required property int index; objectName: "shown"; height: 20; text: "Row " + index; font.pixelSize: 16 }
            })qml") << QByteArray("contentY");
        // 20 lines in a scroll view 60 points tall.
        QTest::newRow("scrolled text area") << QByteArray(R"qml(
            ScrollView {
                id: scroller
                objectName: "clipper"
                x: 10; y: 20; width: 200; height: 60
                TextArea {
                    objectName: "shown"
                    text: Array.from({ length: 20 }, (_, i) => "Line " + i).join("\n")
                    font.pixelSize: 16
                }
                readonly property Flickable scrolled: scroller.contentItem as Flickable
            })qml") << QByteArray("scrolled.contentY");
    }
    void placeholdersStayInsideWhatClips()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, scroll);
        QuickHarness harness;
        QByteArray body = R"qml(
            CollectionLoadingView {
                width: 300; height: 400
                content: Component {
                    Item {
                        property var items: []
                        CONTENT
                    }
                }
            })qml";
        body.replace("CONTENT", content);
        auto *view = harness.create<QQuickItem>("import QtQuick.Controls\n" + qml(body.constData()),
                                                {{u"loadingState"_s, stateOfKind(0)}});
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        QQuickItem *redaction = child(view, u"redaction"_s);
        QQuickItem *clipper = child(view, u"clipper"_s);
        QVERIFY(redaction && clipper);
        const QRectF shownArea = sceneBox(clipper);

        // Each block lies inside the clipper; every text that shows in part has one over that
        // part, and no other text has one.
        const auto coveredAsShown = [&](QByteArray *why) {
            const QList<QRectF> blocks = test::redactionBlocks(redaction);
            qsizetype showing = 0;
            for (QQuickItem *text : QuickHarness::findAll(view, u"shown"_s)) {
                const QRectF drawn = test::drawnRectOf(text) & shownArea;
                if (!text->isVisible() || drawn.isEmpty())
                    continue;
                ++showing;
                const bool covered = std::any_of(blocks.begin(), blocks.end(), [&](QRectF block) {
                    return block.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn);
                });
                if (!covered) {
                    *why = "uncovered: " + text->property("text").toString().left(12).toUtf8();
                    return false;
                }
            }
            for (const QRectF &block : blocks) {
                if (!shownArea.adjusted(-0.5, -0.5, 0.5, 0.5).contains(block)) {
                    *why = QByteArray("block past the clipper at y ")
                           + QByteArray::number(block.y()) + ", height "
                           + QByteArray::number(block.height());
                    return false;
                }
            }
            if (blocks.size() != showing) {
                *why = QByteArray::number(blocks.size()) + " blocks over "
                       + QByteArray::number(showing) + " texts shown";
                return false;
            }
            return showing > 0;
        };
        QByteArray why;
        QTRY_VERIFY2(coveredAsShown(&why), why.constData());
        harness.screenshot(u"shimmer_clipped_"_s
                           + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));

        // Scrolled on: the blocks go with the texts, still inside.
        const QList<QByteArray> path = scroll.split('.');
        QObject *scrolled = clipper;
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            scrolled = scrolled->property(path[i].constData()).value<QObject *>();
        QVERIFY(scrolled);
        scrolled->setProperty(path.last().constData(), 150);
        QTRY_VERIFY2(coveredAsShown(&why), why.constData());
    }

    // Every state that the mapped stream gives goes into the view as it stands, and the view
    // shows what it says; a new state of the same kind only hands over its items.
    void statesOfTheStreamGoStraightIn()
    {
        QuickHarness harness;
        auto *view =
            harness.create<QQuickItem>(qml(namesView), {{u"loadingState"_s, stateOfKind(0)}});
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(shown(view)->property("shows").toString(), u"items Sample,Sample"_s);

        QList<QVariant> states;
        bool done = false;
        collect(tarvo::shimmer::mapToLoadingState(names(), Names{u"Sample"_s}))
            .then([&](QList<QVariant> collected) {
                states = std::move(collected);
                done = true;
            });
        QTRY_VERIFY(done);

        const QStringList expected = {u"items Sample"_s, u"items Fiat 500"_s,
                                      u"items Fiat 500,VW Golf"_s, u"empty"_s, u"failed"_s};
        QCOMPARE(states.size(), expected.size());
        QCOMPARE(textOf(failureIn(states.last())), u"offline"_s);
        QPointer<QQuickItem> before;
        for (qsizetype i = 0; i < states.size(); ++i) {
            view->setProperty("loadingState", states[i]);
            QCOMPARE(shown(view)->property("shows").toString(), expected[i]);
            // The stream's failure reaches the error view as it was thrown.
            QCOMPARE(failureOf(shown(view)), failureIn(states[i]));
            // Loaded after loaded is the same view with new items, not a new one.
            if (i == 2)
                QCOMPARE(shown(view), before.data());
            before = shown(view);
        }
    }

    // A change of kind fades the view before out while the new one fades in above it; the one
    // on its way out takes no taps.
    void stateChangeFadesTheOldViewOut_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("loading to loaded") << 0 << 1;
        QTest::newRow("loaded to empty") << 1 << 3;
        QTest::newRow("empty to error") << 3 << 2;
        QTest::newRow("error to loading") << 2 << 0;
    }
    void stateChangeFadesTheOldViewOut()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QuickHarness harness;
        auto *view = harness.create<QQuickItem>(qml(R"qml(
            CollectionLoadingView {
                width: 300; height: 200
                content: Component { MouseArea { property var items: []; property int taps: 0; onClicked: taps++ } }
                empty: Component { MouseArea { property int taps: 0; onClicked: taps++ } }
                error: Component { MouseArea { property var failure; property int taps: 0; onClicked: taps++ } }
            })qml"),
                                                {{u"loadingState"_s, stateOfKind(from)}});
        QVERIFY(view);
        QVERIFY(harness.showAndSettle());
        QPointer<QQuickItem> before = shown(view);
        QVERIFY(before);
        QPointer<QQuickItem> leaving = stageOf(view, before);
        QTRY_COMPARE(leaving->opacity(), 1.0);

        view->setProperty("loadingState", stateOfKind(to));
        auto *after = shown(view);
        auto *entering = stageOf(view, after);
        QVERIFY(after && after != before.data());
        QVERIFY(before && before->isVisible());
        QVERIFY(!leaving->isEnabled());
        QVERIFY(sceneBox(entering) == sceneBox(leaving));
        // Part-way through, both are seen; then the old one is gone.
        QTRY_VERIFY(leaving && leaving->opacity() > 0 && leaving->opacity() < 1
                    && entering->opacity() > 0);
        tap(harness, after);
        QCOMPARE(before->property("taps").toInt(), 0);
        QTRY_VERIFY(!leaving);
        QTRY_COMPARE(entering->opacity(), 1.0);
        QCOMPARE(after->property("taps").toInt(), to == 0 ? 0 : 1);
    }

    // The first view is there at once, whatever state it starts in: only a change of state
    // fades.
    void firstViewShowsAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("loading") << 0;
        QTest::newRow("loaded") << 1;
        QTest::newRow("error") << 2;
        QTest::newRow("empty") << 3;
    }
    void firstViewShowsAtOnce()
    {
        QFETCH(int, kind);
        QuickHarness harness;
        auto *view = harness.create<QQuickItem>(qml(R"qml(
            CollectionLoadingView {
                width: 300; height: 200
                content: Component { Item { property var items: [] } }
                empty: Component { Item {} }
                error: Component { Item { property var failure } }
            })qml"),
                                                {{u"loadingState"_s, stateOfKind(kind)}});
        QVERIFY(view);
        QVERIFY(shown(view));
        QPointer<QQuickItem> stage = stageOf(view, shown(view));
        QCOMPARE(stage->opacity(), 1.0);
        QVERIFY(harness.showAndSettle());
        QCOMPARE(stage->opacity(), 1.0);
    }

    // The gradient is drawn between the configured points, in both directions of the view,
    // with its stops' own colours, screen-blended at the configured opacity; past its ends the
    // nearer stop's colour goes on. Right to left, x is measured from the right edge.
    void configurationDrawnAsGiven_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<qreal>("opacity");
        // The pixels to look at (left to right), with the gradient's place at each (0 to 1).
        QTest::addColumn<QList<QPoint>>("pixels");
        QTest::addColumn<QList<qreal>>("places");

        // A gradient down the diagonal from (50, 50) to (150, 150) of a 200-point square: a
        // point is at (x + y - 100) / 200 along it.
        const QList<QPoint> diagonal = {{20, 20},  {180, 180}, {100, 100}, {150, 50},
                                        {20, 180}, {180, 100}, {60, 50}};
        const QList<qreal> alongDiagonal = {0, 1, 0.5, 0.5, 0.5, 0.9, 0.05};
        const QStringList colours = {u"#ff0000"_s, u"#00ff00"_s, u"#0000ff"_s};
        QTest::newRow("diagonal, colours") << false << QPointF(0.25, 0.25) << QPointF(0.75, 0.75)
                                           << colours << 0.5 << diagonal << alongDiagonal;
        QTest::newRow("diagonal, colours, right to left")
            << true << QPointF(0.25, 0.25) << QPointF(0.75, 0.75) << colours << 0.5
            << QList<QPoint>{{179, 20}, {19, 180}, {99, 100}, {49, 50}, {179, 180}, {19, 100}}
            << QList<qreal>{0, 1, 0.5, 0.5, 0.5, 0.9};
        // Upwards, the end above the start: only y changes along it.
        QTest::newRow("upwards, greys at full opacity")
            << false << QPointF(0.5, 1.0) << QPointF(0.5, 0.0)
            << QStringList{u"#000000"_s, u"#ffffff"_s, u"#404040"_s} << 1.0
            << QList<QPoint>{{10, 199}, {190, 150}, {100, 100}, {5, 50}, {100, 0}}
            << QList<qreal>{0, 0.25, 0.5, 0.75, 1};
    }
    void configurationDrawnAsGiven()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(QStringList, stops);
        QFETCH(qreal, opacity);
        QFETCH(QList<QPoint>, pixels);
        QFETCH(QList<qreal>, places);
        QuickHarness harness;
        auto *page =
            harness.create<QQuickItem>(qml(configuredShimmer), {{u"rightToLeft"_s, rightToLeft},
                                                                {u"stops"_s, stops},
                                                                {u"start"_s, start},
                                                                {u"end"_s, end},
                                                                {u"layerOpacity"_s, opacity}});
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        const QImage shot = harness.window().grabWindow();
        harness.screenshot(
            u"shimmer_configured_%1"_s.arg(QString::fromLatin1(QTest::currentDataTag()))
                .replace(u' ', u'_')
                .remove(u','));

        // The gradient's colour at a place, between the stops at 0, 0.5 and 1.
        auto colourAt = [&](qreal place) {
            const QColor a(stops[place < 0.5 ? 0 : 1]);
            const QColor b(stops[place < 0.5 ? 1 : 2]);
            const qreal f = place < 0.5 ? place / 0.5 : (place - 0.5) / 0.5;
            return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f,
                                    a.greenF() + (b.greenF() - a.greenF()) * f,
                                    a.blueF() + (b.blueF() - a.blueF()) * f);
        };
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            const QColor seen = shot.pixelColor(pixels[i]);
            const QColor expected = screen(colourAt(places[i]), QColor(0x80, 0x80, 0x80), opacity);
            QVERIFY2(near(seen, expected),
                     qPrintable(u"at (%1, %2): %3, not %4"_s.arg(pixels[i].x())
                                    .arg(pixels[i].y())
                                    .arg(seen.name(), expected.name())));
        }
    }

    // The standard look sweeps a white band from before the leading edge to past the trailing
    // one: held at the start or the end of a sweep it leaves the content as it is, and half-way
    // it lightens the middle of the view (grey 128 screened with white at 0.6 gives 204).
    void standardLookSweepsAcrossTheView_data()
    {
        QTest::addColumn<qreal>("part");
        QTest::addColumn<QList<int>>("greys"); // at the left edge, the middle, the right edge
        QTest::newRow("start of a sweep") << 0.0 << QList<int>{128, 128, 128};
        QTest::newRow("half-way") << 0.5 << QList<int>{128, 204, 128};
        QTest::newRow("end of a sweep") << 1.0 << QList<int>{128, 128, 128};
    }
    void standardLookSweepsAcrossTheView()
    {
        QFETCH(qreal, part);
        QFETCH(QList<int>, greys);
        QuickHarness harness;
        auto *page = harness.create<QQuickItem>(qml(standardLookHeld), {{u"part"_s, part}});
        QVERIFY(page);
        QVERIFY(harness.showAndSettle());
        const QImage shot = harness.window().grabWindow();
        const QList<QPoint> pixels = {{0, 50}, {100, 50}, {199, 50}};
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            const QColor grey(greys[i], greys[i], greys[i]);
            QVERIFY2(near(shot.pixelColor(pixels[i]), grey),
                     qPrintable(shot.pixelColor(pixels[i]).name()));
        }
    }
};

QTEST_MAIN(TestShimmer)
#include "tst_shimmer.moc"
