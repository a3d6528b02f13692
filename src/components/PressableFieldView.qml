pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A field-like row that opens something else when tapped: an optional leading symbol in the
// tint, a bold caption and under it the value, or the placeholder in grey while there is none.
ButtonBase {
    id: root

    property string iconName
    property string label
    property string placeholder
    property string value

    readonly property string shownValue: root.value.length > 0 ? root.value : root.placeholder
    // Where the caption and the value begin, past the symbol. Its width rather than its
    // visibility: the field hidden under another screen keeps its layout.
    readonly property real textIndent: icon.width > 0 ? icon.width + contentRow.spacing : 0
    // The value's font, for an owner that measures the value's words.
    readonly property font valueFont: valueText.font

    implicitWidth: 300
    implicitHeight: contentRow.implicitHeight
    padding: 0
    Accessible.name: root.label
    Accessible.description: root.shownValue

    background: null
    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: contentRow

    Row {
        id: contentRow
        spacing: 8
        opacity: root.pressed ? 0.4 : 1

        Icon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: caption.font.pixelSize + 3
            color: TarvoTheme.tint
            mirrored: true
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: root.availableWidth - root.textIndent
            spacing: 4

            // A word too long for the caption's line ("Rückgabedatum" at a large text size)
            // breaks with a hyphen.
            HyphenableText {
                id: caption
                width: parent.width
                sourceText: root.label
                onlyWordsTooWide: true
                font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                color: TarvoTheme.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                id: valueText
                objectName: "valueText"
                width: parent.width
                text: root.shownValue
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Body, Font.Normal, 16)
                color: root.value.length > 0 ? TarvoTheme.text : TarvoTheme.secondaryText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
