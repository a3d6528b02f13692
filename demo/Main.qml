import QtQuick
import QtQuick.Controls.Basic
import Tarvo

ApplicationWindow {
    id: window

    width: 390
    height: 844
    visible: true
    title: "Tarvo demo"

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: TarvoView {
            flow: TarvoView.Direct
            ptid: "tarvo-demo-host"
            fontName: "Lato"
        }
    }
}
