// The baseline of the start-up benchmark: an empty Qt Quick window the size of the demo's,
// loaded the way the demo loads its own. Prints "first frame" once it has drawn, then quits.

#include "FirstFrame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    tarvo::demo::quitAtFirstFrame(engine);
    engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
