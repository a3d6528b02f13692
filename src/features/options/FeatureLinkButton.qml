pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A tinted symbol and a bold tinted label that act as a link. No padding of its own: the focus
// ring is drawn around it, in the room its owners leave at their edges.
ButtonBase {
    id: root

    property string symbol
    property real symbolSize: 24

    focusPolicy: Qt.StrongFocus
    padding: 0
    Accessible.name: root.text.trim()

    contentItem: Row {
        spacing: 4
        opacity: root.down ? 0.5 : 1

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: root.symbolSize
            color: TarvoTheme.tint
            mirrored: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
            color: TarvoTheme.tint
        }
    }
}
