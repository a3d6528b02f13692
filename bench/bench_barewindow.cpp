// The baseline of the start-up benchmark: an empty Qt Quick window the size of the demo's,
// loaded the way the demo loads its own, or with --text one that shows a line of text in the
// system's font. Prints "first frame" once it has drawn, then quits.

#include "FirstFrame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    tarvo::demo::quitAtFirstFrame(engine);
    const bool withText = argc > 1 && QByteArrayView(argv[1]) == "--text";
    engine.loadData(withText
                        ? "import QtQuick\nWindow { width: 390; height: 844; visible: true\n"
                          "    Text { anchors.centerIn: parent; text: \"Pick-up location\" }\n}\n"
                        : "import QtQuick\nWindow { width: 390; height: 844; visible: true }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
