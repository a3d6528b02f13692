pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A label, then a short numeric entry underlined by a 25-point rule. No validation: whatever
// reaches the input (pasted text too) goes to the owner, who parses and checks it.
FocusScope {
    id: root

    property alias inputValue: input.text
    property string label
    readonly property alias input: input

    // Whether the focus ring shows: while the keys brought the focus here, not after a tap.
    readonly property bool visualFocus: ring.shown

    implicitWidth: row.implicitWidth
    activeFocusOnTab: true
    implicitHeight: row.implicitHeight

    KeyFocusRing {
        id: ring
        control: root
    }

    Row {
        id: row
        width: root.width
        spacing: 8

        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            color: TarvoTheme.text
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(25, row.width - labelText.width - row.spacing)
            spacing: 0

            TextInput {
                id: input
                width: parent.width
                focus: true
                y: 2
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
                inputMethodHints: Qt.ImhDigitsOnly
                horizontalAlignment: TextInput.AlignLeft
                selectByMouse: true
                Accessible.role: Accessible.EditableText
                Accessible.name: root.label
            }
            Rectangle {
                objectName: "underline"
                // A Column places only vertically: the anchor keeps the rule at the leading edge.
                anchors.left: parent.left
                width: 25
                height: 1
                y: 1
                color: TarvoTheme.text
            }
        }
    }
}
