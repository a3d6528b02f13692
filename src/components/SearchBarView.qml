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

    // Every change of the text after the bar was built, typed or set by the owner.
    signal changeText(string text)
    // The back chevron: the owner closes the screen that shows the bar.
    signal dismissRequested

    property bool _ready: false

    function _requestFocus() {
        Qt.callLater(() => {
            if (root.visible)
                input.forceActiveFocus()
        })
    }

    implicitWidth: 350
    implicitHeight: Math.max(input.implicitHeight, backIcon.height) + 2 * root.contentPadding
    radius: 8
    color: Qt.rgba(0.5, 0.5, 0.5, 0.1)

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

        MouseArea {
            id: backButton
            objectName: "backButton"
            width: backIcon.width + 16
            height: parent.height
            onClicked: root.dismissRequested()

            Icon {
                id: backIcon
                anchors.centerIn: parent
                name: "chevron.left"
                color: TarvoTheme.placeholderText
                mirrored: true
            }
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
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
                clip: true
                selectByMouse: true
                onTextChanged: {
                    if (root._ready)
                        root.changeText(input.text)
                }
            }
            Text {
                anchors.fill: input
                visible: input.text.length === 0
                text: root.placeholder
                textFormat: Text.PlainText
                font: input.font
                color: TarvoTheme.placeholderText
                elide: Text.ElideRight
            }
        }

        MouseArea {
            id: clearButton
            objectName: "clearButton"
            width: clearIcon.width + 8
            height: parent.height
            visible: input.text.length > 0
            onClicked: input.clear()

            Icon {
                id: clearIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark.circle.fill"
                color: TarvoTheme.placeholderText
                mirrored: true
            }
        }
    }
}
