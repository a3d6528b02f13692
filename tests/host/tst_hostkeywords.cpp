// A host that keeps Qt's keywords includes the kit's headers, links it and shows its view.

#include "shell/TarvoKit.h"
#include "shell/TarvoView.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTest>

#ifdef QT_NO_KEYWORDS
#error "the kit must not take Qt's keywords away from its host"
#endif

// Builds Qt's lower-case signals, slots, foreach and emit after the kit's headers, so a header
// that took them away would stop the compile instead of failing a check. The same test then
// registers the kit with a QML engine and reads its view back through the C++ type.
class HostObject : public QObject
{
    Q_OBJECT

public:
    int received = 0;

signals:
    void ping(int count);

public slots:
    void onPing(int count) { received += count; }
};

class TestHostKeywords : public QObject
{
    Q_OBJECT

private slots:
    void keywordsAndTheKitTogether()
    {
        HostObject host;
        // Both ends are one object on one thread, so each emit runs onPing before it returns: 0 +
        // 1 + 2 is 3 by the comparison, with no event loop running.
        connect(&host, &HostObject::ping, &host, &HostObject::onPing);
        const QList<int> counts{1, 2};
        foreach (int count, counts)
            emit host.ping(count);
        QCOMPARE(host.received, 3);

        QQmlApplicationEngine engine;
        // Has to precede loadData, which resolves "import Tarvo"; if the import failed, there
        // would be no root object to count.
        tarvo::TarvoKit::registerWith(engine);
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Tarvo
            // Never shown: the view fetches nothing until it is drawn.
            ApplicationWindow {
                visible: false
                width: 390; height: 844
                StackView {
                    anchors.fill: parent
                    initialItem: TarvoView { objectName: "kit"; ptid: "keywords-host" }
                }
            })");
        QCOMPARE(engine.rootObjects().size(), 1);
        // Matches both the objectName given in the QML and the C++ type.
        auto *view = engine.rootObjects().first()->findChild<tarvo::TarvoView *>(u"kit"_qs);
        QVERIFY(view);
        QCOMPARE(view->ptid(), u"keywords-host"_qs);
    }
};

int main(int argc, char *argv[])
{
    // The view stores its host identifier: in a settings file of the test's own.
    QStandardPaths::setTestModeEnabled(true);
    tarvo::TarvoKit::initialize();
    QGuiApplication app(argc, argv);
    TestHostKeywords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostkeywords.moc"
