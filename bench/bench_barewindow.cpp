// The baseline of the start-up benchmark: an empty Qt Quick window the size of the demo's,
// loaded the way the demo loads its own; with --text one that shows a line of text in the
// system's font; with --stack the least host of the kit, a window whose StackView shows that
// line. Prints "first frame" once it has drawn, then quits.

#include "FirstFrame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    tarvo::demo::quitAtFirstFrame(engine);
    const QByteArrayView option = argc > 1 ? QByteArrayView(argv[1]) : QByteArrayView();
    if (option == "--stack") {
        engine.loadData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                        "ApplicationWindow { width: 390; height: 844; visible: true\n"
                        "    StackView { anchors.fill: parent\n"
                        "        initialItem: Text { text: \"Pick-up location\" } }\n}\n");
    } else if (option == "--text") {
        engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true\n"
                        "    Text { anchors.centerIn: parent; text: \"Pick-up location\" }\n}\n");
    } else {
        engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true }\n");
    }
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
