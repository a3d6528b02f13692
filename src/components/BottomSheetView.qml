pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tarvo

// The kit's bottom sheet, for every screen: while `isShowing`, the window is dimmed and a white
// panel with rounded top corners slides up from the bottom with `content` inside. It is as high
// as its content, or `sheetHeight` high, or, with `coversScreen`, covers all but a strip at the
// top. Escape closes it, and so does a tap on the dimmed area (and only there) below a strip;
// however it closes, `isShowing` goes back to false and dismissed() follows. The content is
// built anew on each showing and on a new `sheetID`, so the state held inside it starts over.
// Open, it takes the keyboard focus, so that Tab walks its content.
Popup {
    id: root

    property bool isShowing: false
    property Component content
    property var sheetID
    property real sheetHeight: 0
    property bool coversScreen: false
    readonly property Item contentObject: builder.count > 0 ? builder.itemAt(0) : null
    // Content that sets the sheet's height lays out its own margins.
    readonly property bool fitsContent: !root.coversScreen && root.sheetHeight <= 0

    readonly property real cornerRadius: 16
    readonly property int slideMs: 200

    // Whether the content is built. A Repeater builds it rather than createObject() or a
    // Loader, which in Qt 6.4 refuse components declared in files with bound behaviour.
    property bool _live: false

    signal dismissed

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
    height: root.fitsContent ? implicitHeight
                             : root.coversScreen ? (parent ? parent.height - TarvoTheme.spacingXL : 0)
                                                 : root.sheetHeight
    modal: true
    dim: true
    focus: true
    closePolicy: root.coversScreen ? Popup.CloseOnEscape
                                   : Popup.CloseOnEscape | Popup.CloseOnReleaseOutside
    padding: root.fitsContent ? 16 : 0
    topPadding: root.fitsContent ? 16 : TarvoTheme.spacingL
    bottomPadding: root.fitsContent ? 32 : 0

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
        root.dismissed()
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
        // The sheet lives in the window's overlay, outside the journey's items, so it mirrors
        // by itself.
        LayoutMirroring.enabled: TarvoTheme.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitWidth: root.contentObject ? root.contentObject.implicitWidth : 0
        implicitHeight: root.contentObject && root.fitsContent ? root.contentObject.height : 0

        Repeater {
            id: builder
            model: root._live ? 1 : 0
            delegate: root.content
            onItemAdded: (index, item) => {
                item.width = Qt.binding(() => holder.width)
                if (!root.fitsContent)
                    item.height = Qt.binding(() => holder.height)
            }
        }
    }
}
