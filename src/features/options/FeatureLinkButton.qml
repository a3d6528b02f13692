pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A tinted symbol and a bold tinted label that act as a link.
ButtonBase {
    id: root

    property string symbol
    property real symbolSize: 24

    focusPolicy: Qt.StrongFocus
    padding: TarvoTheme.spacingXS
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
