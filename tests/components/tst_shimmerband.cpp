#include "ShimmerLayer.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the layer handed the scene graph at each sync: the strip's texture and the places
// along the gradient of its left and right edges.
class ProbedLayer : public tarvo::shimmer::ShimmerLayer
{
    Q_OBJECT

public:
    struct Outcome
    {
        bool band = false; // a textured quad, not a picture of the item's size
        QSGTexture *texture = nullptr;
        QSize textureSize;
        float leftPlace = 0;
        float rightPlace = 0;
    };

    QList<Outcome> outcomes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_outcomes;
    }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override
    {
        QSGNode *node = ShimmerLayer::updatePaintNode(old, data);
        Outcome outcome;
        if (auto *quad = dynamic_cast<QSGGeometryNode *>(node)) {
            auto *material = dynamic_cast<QSGTextureMaterial *>(quad->material());
            const QSGGeometry *geometry = quad->geometry();
            outcome.band = material && geometry && geometry->vertexCount() == 4;
            if (outcome.band) {
                outcome.texture = material->texture();
                outcome.textureSize = outcome.texture->textureSize();
                const QSGGeometry::TexturedPoint2D *corners =
                    geometry->vertexDataAsTexturedPoint2D();
                for (int i = 0; i < 4; ++i)
                    (corners[i].x <= 0 ? outcome.leftPlace : outcome.rightPlace) = corners[i].tx;
            }
        }
        QMutexLocker lock(&m_mutex);
        m_outcomes.append(outcome);
        return node;
    }

private:
    mutable QMutex m_mutex;
    QList<Outcome> m_outcomes;
};

constexpr const char *scene = R"qml(
    import QtQuick
    import ShimmerProbe
    Item {
        width: 200; height: 100
        property alias band: layer
        property alias stop: middle
        ProbedLayer {
            id: layer
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: "black" }
                GradientStop { id: middle; position: 0.5; color: "white" }
                GradientStop { position: 1.0; color: "black" }
            }
        }
    })qml";

} // namespace

// The shimmer on a renderer other than the software one, here Qt's null renderer, which runs
// the scene graph as a GPU one does and draws nothing.
class TestShimmerBand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each frame of a sweep moves where the gradient lies along the item, with the one strip of
    // it made for the stops; a change of the stops makes the strip again.
    void framesOfTheSweepMakeNoNewPicture()
    {
        QQuickWindow window;
        window.resize(200, 100);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(u"qrc:/probe.qml"_s));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(root.get());
        item->setParentItem(window.contentItem());
        auto *layer = root->property("band").value<ProbedLayer *>();
        QVERIFY(layer);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Null);

        // The frames of one sweep of the standard look, from wholly before the item to wholly
        // after it: the gradient from (p - 1, 0.5) to (p, 0.5) at each step p.
        constexpr int frames = 12;
        for (int frame = 0; frame <= frames; ++frame) {
            const qreal p = 2.0 * frame / frames;
            layer->setStartPoint({p - 1, 0.5});
            layer->setEndPoint({p, 0.5});
            const qsizetype before = layer->outcomes().size();
            QTRY_VERIFY(layer->outcomes().size() > before);
            const ProbedLayer::Outcome outcome = layer->outcomes().constLast();
            QVERIFY(outcome.band);
            // The left edge lies 1 - p along the gradient, the right edge a gradient further.
            QCOMPARE(outcome.leftPlace, float(1 - p));
            QCOMPARE(outcome.rightPlace, float(2 - p));
        }
        QSet<QSGTexture *> strips;
        const QList<ProbedLayer::Outcome> outcomes = layer->outcomes();
        for (const ProbedLayer::Outcome &outcome : outcomes) {
            strips.insert(outcome.texture);
            // A strip of the gradient, not of the item's size.
            QCOMPARE(outcome.textureSize.height(), 1);
        }
        QCOMPARE(strips.size(), 1);

        root->property("stop").value<QObject *>()->setProperty("color", QColor(Qt::gray));
        QTRY_VERIFY(layer->outcomes().size() > outcomes.size());
        QVERIFY(layer->outcomes().constLast().texture);
        QVERIFY(layer->outcomes().constLast().texture != *strips.cbegin());
    }
};

int main(int argc, char *argv[])
{
    // The tests run with the software renderer; this one looks at the other path.
    qunsetenv("QT_QUICK_BACKEND");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Null);
    // Named, so that Qt does not fall back to software where the platform offers no GPU.
    QQuickWindow::setSceneGraphBackend(u"rhi"_s);
    QGuiApplication app(argc, argv);
    qmlRegisterType<ProbedLayer>("ShimmerProbe", 1, 0, "ProbedLayer");
    TestShimmerBand test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shimmerband.moc"
