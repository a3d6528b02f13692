pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The kit's check box row: a box (20 points at the standard text size), an optional label and
// an optional trailing text.
// A tap flips `checked` and then emits toggled(). `isEnabled: false` only greys the label: the
// row still flips. To make the row inert, set `enabled: false`.
ButtonBase {
    id: root

    property bool isEnabled: true
    property string label
    property string trailing

    // The box and its check mark grow with the text beside them.
    readonly property int boxSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 20).pixelSize

    implicitWidth: root.boxSize + (labelText.visible ? 10 + labelText.implicitWidth : 0)
                   + (trailingText.visible ? 10 + trailingText.implicitWidth : 0)
    implicitHeight: Math.max(root.boxSize, contentRow.implicitHeight)
    padding: 0
    // A check box's ring stands clear of its box, which lies at the row's edge, as far out as
    // the rows' rings stand clear of their words.
    focusOffset: TarvoTheme.spacingS
    checkable: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.label
    Accessible.description: root.trailing

    background: null
    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: contentRow

    Row {
        id: contentRow
        spacing: 10
        opacity: root.pressed ? 0.7 : 1

        Item {
            id: box
            objectName: "box"
            anchors.verticalCenter: parent.verticalCenter
            width: root.boxSize
            height: root.boxSize

            Rectangle {
                objectName: "boxFill"
                anchors.fill: parent
                radius: 4
                color: root.checked ? TarvoTheme.tint : "white"
                border.color: TarvoTheme.placeholderText
                border.width: 1

                Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            }
            Icon {
                objectName: "checkmark"
                anchors.centerIn: parent
                name: "checkmark"
                size: TarvoTheme.font(TarvoFont.Body, Font.Medium, 16).pixelSize
                color: "white"
                mirrored: true
                opacity: root.checked ? 1 : 0

                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            }
        }

        HyphenableText {
            id: labelText
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.label.length > 0
            // The label takes the free width, so the trailing text sits at the row's end.
            width: Math.max(0, root.availableWidth - box.width - contentRow.spacing
                               - (trailingText.visible ? trailingText.implicitWidth + contentRow.spacing : 0))
            sourceText: root.label
            minimumWordLength: 0
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            horizontalAlignment: Text.AlignLeft
            color: root.isEnabled ? TarvoTheme.text : TarvoTheme.unavailableText
        }

        Text {
            id: trailingText
            objectName: "trailing"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailing.length > 0
            text: root.trailing
            textFormat: Text.PlainText
            font: TarvoTheme.font(TarvoFont.Footnote, Font.Normal)
            color: TarvoTheme.secondaryText
        }
    }
}
