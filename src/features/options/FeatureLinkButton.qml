pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A tinted symbol and a bold tinted label that act as a link. No padding of its own: the focus
// ring is drawn around it, in the room its owners leave at their edges.
ButtonBase {
    id: root

    property string symbol
    property real symbolSize: 24

    // The label on one line (a pixel more than measured: a Text lays its line out a fraction
    // wider than TextMetrics measures it); given less, the label wraps beside its symbol.
    implicitWidth: root.symbolSize + label.spacing + Math.ceil(labelLine.advanceWidth) + 1
    implicitHeight: label.implicitHeight
    focusPolicy: Qt.StrongFocus
    padding: 0
    Accessible.name: root.text.trim()

    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: label

    Row {
        id: label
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
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(Math.ceil(labelLine.advanceWidth) + 1,
                                        root.availableWidth - root.symbolSize - label.spacing))
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
            color: TarvoTheme.tint

            TextMetrics {
                id: labelLine
                text: labelText.text
                font: labelText.font
            }
        }
    }
}
