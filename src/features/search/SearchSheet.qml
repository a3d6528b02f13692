pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvo

// A sheet that slides up over the screen: all of it but a strip at the top, or, with a
// `sheetHeight`, that much of its bottom. It is shown while `isShowing`; however it closes,
// `isShowing` goes back to false and dismissed() follows. Its content is built anew on each
// showing (through a Repeater, which, unlike a Loader, can build a bound component here).
Popup {
    id: root

    property bool isShowing: false
    property Component content
    // 0: the sheet covers the screen below a strip at the top.
    property real sheetHeight: 0
    // The sheet is as high as its content wants.
    property bool fitContent: false
    readonly property Item contentObject: builder.count > 0 ? builder.itemAt(0) : null
    readonly property real _height: root.fitContent && root.contentObject
                                    ? root.contentObject.implicitHeight + root.topPadding + TarvoTheme.spacingL
                                    : root.sheetHeight
    readonly property real restY: parent ? (root._height > 0 ? parent.height - root._height
                                                              : TarvoTheme.spacingXL) : 0

    signal dismissed

    parent: Overlay.overlay
    x: 0
    y: root.restY
    width: parent ? parent.width : 0
    height: parent ? parent.height - root.restY : 0
    modal: true
    dim: true
    padding: 0
    topPadding: TarvoTheme.spacingL
    closePolicy: root._height > 0 ? Popup.CloseOnEscape | Popup.CloseOnReleaseOutside
                                      : Popup.CloseOnEscape

    onIsShowingChanged: isShowing ? open() : close()
    onClosed: {
        if (root.isShowing)
            root.isShowing = false
        root.dismissed()
    }

    Overlay.modal: Rectangle {
        color: TarvoTheme.dimmer
    }

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: root.parent ? root.parent.height : 0
            to: root.restY
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            to: root.parent ? root.parent.height : 0
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    background: RoundedCorner {
        radius: TarvoTheme.radiusL
        corners: RoundedCorner.TopLeft | RoundedCorner.TopRight
        color: TarvoTheme.background
    }

    contentItem: Item {
        id: holder

        Repeater {
            id: builder
            model: root.visible ? 1 : 0
            delegate: root.content
            onItemAdded: (index, item) => {
                item.width = Qt.binding(() => holder.width)
                if (!root.fitContent)
                    item.height = Qt.binding(() => holder.height)
            }
        }
    }
}
