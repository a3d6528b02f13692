pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The kit's single-line input with a floating label. Empty and unfocused, the label sits where
// the text would be; focused or filled, it shrinks and rises and the input fades in below it.
// An error line shows under the input while the field is not focused. The owner keeps the text:
// bind `text` and write it back in onTextChanged.
FocusScope {
    id: root

    property alias text: input.text
    property string placeholder
    property string errorMessage
    property bool optional: false
    property alias inputMethodHints: input.inputMethodHints
    property alias echoMode: input.echoMode
    property alias maximumLength: input.maximumLength
    // The text input itself, for keyboard settings the form needs (e.g. EnterKey.type).
    readonly property alias input: input

    readonly property bool focused: input.activeFocus
    readonly property bool active: root.focused || root.text.length > 0
    // Whether the focus ring shows: while the keys brought the focus here (Tab, Return from the
    // field before), not after a tap.
    readonly property bool visualFocus: ring.shown
    // The ring lies inside the row, its corners in step with the box around the rows.
    property real focusRadius: 24
    property real focusOffset: -4

    // The row and the places of its texts grow with the text size, so that the risen label
    // stays above the typed text and the error line below it.
    readonly property real textScale: TarvoFont.textScale
    readonly property real rowHeight: 68 * root.textScale
    readonly property real sidePadding: 16
    readonly property real labelRise: -16 * root.textScale
    readonly property real inputDrop: 6 * root.textScale
    readonly property real errorDrop: 24 * root.textScale
    readonly property int focusAnimationMs: 200

    // Submitted with the return key.
    signal commit
    // True when editing begins, false when it ends.
    signal editingChanged(bool editing)

    // 0 inactive, 1 active; animated only when the focus changes, at once when text alone does.
    property real _progress: 0
    property bool _lastFocused: false

    function _settle() {
        const byFocus = root.focused !== root._lastFocused
        progressAnimation.stop()
        if (byFocus) {
            progressAnimation.to = root.active ? 1 : 0
            progressAnimation.start()
        } else {
            root._progress = root.active ? 1 : 0
        }
    }

    implicitWidth: 300
    // A label or an error message too long for one line wraps, and the row grows by its further
    // lines.
    implicitHeight: root.rowHeight + root._labelLines
                    + (errorRow.visible ? errorText.furtherLines : 0)
    // What the label's further lines take: as many as it has resting in the empty row, where it
    // is largest, so that nothing below moves as it rises and shrinks.
    readonly property real _labelLines: Math.max(restingLabel.furtherLines, label.furtherLines)

    // The height the lines of `text` after its first take.
    function _furtherLines(text: Text): real {
        return text.lineCount > 1 ? text.implicitHeight * (text.lineCount - 1) / text.lineCount : 0
    }
    activeFocusOnTab: true

    Component.onCompleted: {
        root._lastFocused = root.focused
        root._progress = root.active ? 1 : 0
    }
    onActiveChanged: root._settle()
    onFocusedChanged: {
        root.editingChanged(root.focused)
        Qt.callLater(() => { root._lastFocused = root.focused }) // qmllint disable type
    }

    NumberAnimation {
        id: progressAnimation
        target: root
        property: "_progress"
        duration: root.focusAnimationMs
        easing.type: Easing.Linear
    }

    KeyFocusRing {
        id: ring
        control: root
        controlRadius: root.focusRadius
        offset: root.focusOffset
    }

    // A tap anywhere on the row, side padding included, starts editing.
    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }

    Item {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.rowHeight + root._labelLines
        anchors.leftMargin: root.sidePadding
        anchors.rightMargin: root.sidePadding

        // Further lines of the label go below its first, risen or not, and push the input and
        // the error line down with them.
        Item {
            id: labelGroup
            objectName: "labelGroup"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: root.labelRise * root._progress
            height: label.height

            // A label too long for the row wraps at the traveller's text size, and a word too
            // long for the line breaks with a hyphen.
            HyphenableText {
                id: label
                objectName: "label"
                // The width of its last line, which the mark follows.
                property real lastLineWidth: 0
                readonly property real furtherLines: root._furtherLines(label)
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: optionalMarker.visible
                                     ? optionalMarker.width + TarvoTheme.spacingS : 0
                sourceText: root.placeholder
                onlyWordsTooWide: true
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.font(TarvoFont.Body, Font.DemiBold, 16 - 2 * root._progress)
                color: root.text.length > 0 ? Qt.rgba(0, 0, 0, 0.3) : TarvoTheme.text
                // The lines are laid out in their order: the last one reports last.
                onLineLaidOut: line => label.lastLineWidth = line.implicitWidth
            }
            // The label as it rests in the empty row, never shown: its lines size the row.
            HyphenableText {
                id: restingLabel
                readonly property real furtherLines: root._furtherLines(restingLabel)
                width: label.width
                visible: false
                sourceText: root.placeholder
                onlyWordsTooWide: true
                font: TarvoTheme.font(TarvoFont.Body, Font.DemiBold, 16)
                Accessible.ignored: true
            }
            // After the label's last word, beside its last line, as far from it as the other
            // marks stand from their texts: the label's lines leave it room on each.
            Text {
                id: optionalMarker
                objectName: "optionalMarker"
                readonly property int labelLines: Math.max(1, label.lineCount)
                readonly property real labelLineHeight: label.implicitHeight
                                                        / optionalMarker.labelLines
                anchors.left: parent.left
                anchors.leftMargin: label.lastLineWidth + TarvoTheme.spacingS
                y: optionalMarker.labelLineHeight * (optionalMarker.labelLines - 1)
                   + (optionalMarker.labelLineHeight - optionalMarker.height) / 2
                visible: root.optional
                text: Localized.tr("checkoutPageOptionalLabel", "(optional)")
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Caption2, Font.Normal)
                color: TarvoTheme.secondaryText
            }
        }

        TextInput {
            id: input
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: root.inputDrop + root._labelLines / 2
            focus: true
            opacity: root._progress
            font: TarvoTheme.font(TarvoFont.Body, Font.Normal, 16)
            color: TarvoTheme.text
            horizontalAlignment: TextInput.AlignLeft
            clip: true
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: root.placeholder
            Accessible.description: root.errorMessage
            onAccepted: root.commit()
        }

        Row {
            id: errorRow
            objectName: "errorRow"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            // Its first line stands where a one-line message does; further lines go below.
            anchors.verticalCenterOffset: root.errorDrop + (root._labelLines
                                                            + errorText.furtherLines) / 2
            spacing: 8
            visible: root.errorMessage.length > 0 && !root.focused

            Icon {
                // Beside the first line.
                y: 0
                name: "info.circle"
                size: 14 * root.textScale
                color: TarvoTheme.error
                mirrored: true
            }
            Text {
                id: errorText
                objectName: "errorText"
                readonly property real furtherLines: root._furtherLines(errorText)
                width: errorRow.width - 14 * root.textScale - errorRow.spacing
                height: 14 * root.textScale + errorText.furtherLines
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                text: root.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: TarvoTheme.font(TarvoFont.Body, Font.DemiBold, 14)
                color: Qt.rgba(TarvoTheme.error.r, TarvoTheme.error.g, TarvoTheme.error.b, 0.8)
            }
        }
    }
}
