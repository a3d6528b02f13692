pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// What a protection bundle adds: a divider, then one checkmark row per exclusive, in order.
// Placed by a Column, not a layout: nested in the card's layout, a layout holding a Repeater can
// be left unarranged by rows that arrive while the screen is built a few objects per frame.
Column {
    id: root

    property var bundleExclusives: []

    spacing: 16

    Rectangle {
        width: root.width
        height: 1
        color: TarvoTheme.separator
    }
    Repeater {
        model: root.bundleExclusives
        delegate: RowLayout {
            id: exclusive
            required property string modelData

            objectName: "bundleExclusive"
            width: root.width
            spacing: TarvoTheme.spacingS

            Icon {
                Layout.alignment: Qt.AlignTop
                name: "checkmark"
                size: 16
                color: TarvoTheme.tint
                mirrored: true
            }
            Text {
                Layout.fillWidth: true
                text: exclusive.modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
            }
        }
    }
}
