pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A compact one-line selector: a semibold caption, the current value and a down chevron.
ButtonBase {
    id: root

    property string label
    property string value

    implicitWidth: contentRow.implicitWidth
    implicitHeight: contentRow.implicitHeight
    padding: 0
    // Its words reach the row's edges: the ring stands further out than round a symbol, so it
    // clears them as the other rings clear theirs.
    focusOffset: TarvoTheme.spacingS
    Accessible.name: root.label
    Accessible.description: root.value

    background: null
    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: contentRow

    Row {
        id: contentRow
        spacing: 6
        opacity: root.pressed ? 0.4 : 1

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
            color: TarvoTheme.text
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Text {
                id: valueText
                anchors.verticalCenter: parent.verticalCenter
                text: root.value
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
                color: TarvoTheme.text
            }
            Item {
                width: 8
                height: 1
            }
            Icon {
                objectName: "chevron"
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: valueText.font.pixelSize + 2
                color: TarvoTheme.text
                mirrored: true
            }
        }
    }
}
