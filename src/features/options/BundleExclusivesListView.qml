pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// What a protection bundle adds: a divider, then one checkmark row per exclusive, in order.
ColumnLayout {
    id: root

    property var bundleExclusives: []

    spacing: 16

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: TarvoTheme.separator
    }
    Repeater {
        model: root.bundleExclusives
        delegate: RowLayout {
            id: exclusive
            required property string modelData

            objectName: "bundleExclusive"
            Layout.fillWidth: true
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
