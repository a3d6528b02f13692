pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tarvo

// The kit's bottom sheet: while `isShowing`, the window is dimmed and a white panel with rounded
// top corners slides up from the bottom with `content` inside. A tap on the dimmed area (and
// only there) closes it and sets `isShowing` to false. A new `sheetID` builds the content anew,
// so the state held inside it starts over. Open, it takes the keyboard focus, so that Tab walks
// its content and Escape closes it as a tap on the dimmed area does.
Popup {
    id: root

    property bool isShowing: false
    property Component content
    property var sheetID
    readonly property Item contentObject: builder.count > 0 ? builder.itemAt(0) : null

    readonly property real cornerRadius: 16
    readonly property int slideMs: 200

    // Whether the content is built. A Repeater builds it rather than createObject() or a
    // Loader, which in Qt 6.4 refuse components declared in files with bound behaviour.
    property bool _live: false

    function _build() {
        root._live = false
        root._live = root.content !== null
    }

    function _discard() {
        root._live = false
    }

    function _place() {
        root.y = Qt.binding(() => root.parent ? root.parent.height - root.height : 0)
    }

    parent: T.Overlay.overlay
    x: 0
    width: parent ? parent.width : 0
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnReleaseOutside | Popup.CloseOnEscape
    padding: 16
    bottomPadding: 32

    Component.onCompleted: {
        root._place()
        if (root.isShowing)
            root.open()
    }
    onIsShowingChanged: {
        if (root.isShowing) {
            // Opening while the on-screen keyboard is up ends the editing first.
            if (Qt.inputMethod.visible) { // qmllint disable type
                Qt.inputMethod.commit()
                Qt.inputMethod.hide()
                root.forceActiveFocus()
            }
            root.open()
        } else {
            root.close()
        }
    }
    onAboutToShow: root._build()
    onClosed: {
        root._discard()
        root.isShowing = false
    }
    onOpened: root._place()
    onSheetIDChanged: {
        if (root._live)
            root._build()
    }
    onContentChanged: {
        if (root._live)
            root._build()
    }

    T.Overlay.modal: Rectangle {
        objectName: "dimmer"
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: root.parent ? root.parent.height : 0
            to: root.parent ? root.parent.height - root.height : 0
            duration: root.slideMs
            easing.type: Easing.InOutQuad
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            to: root.parent ? root.parent.height : 0
            duration: root.slideMs
            easing.type: Easing.InOutQuad
        }
    }

    background: RoundedCorner {
        objectName: "panel"
        radius: root.cornerRadius
        corners: Corners.TopLeft | Corners.TopRight
        color: TarvoTheme.background
    }

    contentItem: holder

    // The content's holder is declared here and handed to contentItem, which defers what is
    // declared inside it and so cannot hold an id.
    property Item _holder: Item {
        id: holder
        implicitWidth: root.contentObject ? root.contentObject.implicitWidth : 0
        implicitHeight: root.contentObject ? root.contentObject.height : 0

        Repeater {
            id: builder
            model: root._live ? 1 : 0
            delegate: root.content
            onItemAdded: (index, item) => item.width = Qt.binding(() => holder.width)
        }
    }
}
