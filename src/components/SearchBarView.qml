pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The search field at the top of the full-screen pickers: a back chevron that asks the owner to
// close the picker, an input that takes the keyboard focus as soon as the bar shows and reports
// every later change of its text, and a clear button while there is text.
Rectangle {
    id: root

    property alias text: input.text
    property string placeholder: Localized.tr("searchBarSearchButton", "Search")
    readonly property bool focused: input.activeFocus
    readonly property alias input: input

    readonly property real contentPadding: 16
    // The symbols grow with the text they stand beside.
    readonly property real symbolSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 17).pixelSize

    // Every change of the text after the bar was built, typed or set by the owner.
    signal changeText(string text)
    // The back chevron: the owner closes the screen that shows the bar.
    signal dismissRequested

    property bool _ready: false

    function _requestFocus() {
        Qt.callLater(() => { // qmllint disable type
            if (root.visible)
                input.forceActiveFocus()
        })
    }

    implicitWidth: 350
    // As high as the hint where it wraps at a large text size, also once it has gone, so that
    // the first letter typed does not move what lies below the bar.
    implicitHeight: Math.max(input.implicitHeight, backButton.iconSize, hint.implicitHeight)
                    + 2 * root.contentPadding
    radius: 8
    color: Qt.rgba(TarvoTheme.systemGray.r, TarvoTheme.systemGray.g, TarvoTheme.systemGray.b, 0.1)

    Component.onCompleted: {
        root._ready = true
        if (root.visible)
            root._requestFocus()
    }
    onVisibleChanged: {
        if (root.visible && root._ready)
            root._requestFocus()
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: root.contentPadding
        spacing: 8

        IconButton {
            id: backButton
            objectName: "backButton"
            width: backButton.iconSize + 16
            height: parent.height
            text: Localized.tr("accessibilityBackButton", "Back")
            iconName: "chevron.left"
            iconSize: root.symbolSize
            iconColor: TarvoTheme.placeholderText
            onClicked: root.dismissRequested()
        }

        Item {
            width: row.width - backButton.width - (clearButton.visible ? clearButton.width + row.spacing : 0)
                   - row.spacing
            height: parent.height

            TextInput {
                id: input
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // On the hint's first line, where the hint wraps.
                anchors.verticalCenterOffset: -Math.max(0, hint.implicitHeight
                                                           - input.implicitHeight) / 2
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
                horizontalAlignment: TextInput.AlignLeft
                clip: true
                selectByMouse: true
                activeFocusOnTab: true
                // The field is where the focus goes as the sheet holding the bar takes it, not
                // first to the back button and only later here.
                focus: true
                Accessible.role: Accessible.EditableText
                Accessible.name: root.placeholder
                onTextChanged: {
                    if (root._ready)
                        root.changeText(input.text)
                }
            }
            // The hint says what the search finds: it wraps rather than lose its end.
            Text {
                id: hint
                objectName: "searchHint"
                anchors.left: parent.left
                anchors.right: parent.right
                // Laid out as narrow as the field is once the clear button stands beside it,
                // so that the bar's height, which counts the hint's, stays as the first letter
                // comes.
                anchors.rightMargin: clearButton.visible ? 0 : clearButton.width + row.spacing
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: root.placeholder
                textFormat: Text.PlainText
                font: input.font
                color: TarvoTheme.placeholderText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }

        IconButton {
            id: clearButton
            objectName: "clearButton"
            width: clearButton.iconSize + 8
            height: parent.height
            visible: input.text.length > 0
            text: Localized.tr("accessibilityClearTextButton", "Clear text")
            iconName: "xmark.circle.fill"
            iconSize: root.symbolSize
            iconColor: TarvoTheme.placeholderText
            rightPadding: 8
            onClicked: {
                // The button goes with the text: keep the keyboard in the bar.
                if (clearButton.activeFocus)
                    input.forceActiveFocus()
                input.clear()
            }
        }
    }
}
