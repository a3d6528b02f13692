pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The kit's bottom sheet, for every screen: while `isShowing`, the kit's screen is dimmed and a
// white panel with rounded top corners slides up from its bottom with `content` inside. It is
// as high as its content (up to all but a strip at the top, the content then as high as the
// room left, to scroll through the rest), or `sheetHeight` high, or, with `coversScreen`,
// covers all but that strip. Its content sits inside the sheet's margins (wider at the bottom), and a
// change of its height moves the panel smoothly. Escape closes it, and so does a tap on the
// dimmed area (and only there), the strip above a covering sheet included. A `systemSheet`
// stands for the system's own sheet instead: the content edge to edge below the top margin, a
// grabber there when it asks for a `dragIndicator`, and dragging the panel down far enough
// closes it too (a shorter drag springs back). The sheets given a height or covering the
// screen are such sheets unless they say otherwise.
// However it closes, `isShowing` goes back to false and dismissed() follows. The content is
// built anew on each showing and on a new `sheetID`, so the state held inside it starts over.
// The sheet covers the kit's screen only (see SheetArea): a host's toolbar or tab bar around
// the kit is neither dimmed nor blocked. Open, it takes the keyboard focus, so that Tab walks
// its content (a control of the content declared with `focus: true` has it at once; opened by
// key, the content's first control has it when no other does, with its ring). Closed,
// it gives the focus back to the control that opened it, with its ring when the sheet was
// closed by key; when that control cannot take the focus (a tap on text, or it has gone), the
// screen keeps the focus itself, and with it its scroll position. A screen pushed over the
// sheet's own on the host's stack closes it, and the focus is left to the screen on top.
Popup {
    id: root

    property bool isShowing: false
    property Component content
    property var sheetID
    property real sheetHeight: 0
    property bool coversScreen: false
    readonly property Item contentObject: builder.count > 0 ? builder.itemAt(0) : null
    readonly property bool fitsContent: !root.coversScreen && root.sheetHeight <= 0
    property bool systemSheet: !root.fitsContent
    property bool dragIndicator: false
    // The white panel that holds the content; its rounded background, drawn beside it, is the
    // item called "panel".
    readonly property Item panel: sheetPanel

    readonly property real cornerRadius: 16
    readonly property int slideMs: 200
    // How far down a drag must take the panel to close it.
    readonly property real dragCloseDistance: Math.min(120, root._panelHeight / 4)

    // Whether the content is built. A Repeater builds it rather than createObject() or a
    // Loader, which in Qt 6.4 refuse components declared in files with bound behaviour.
    property bool _live: false
    // 0 with the panel up, 1 with it below the screen's bottom edge; the slide animates it.
    property real _hidden: 1
    // The item the sheet is declared in: where it looks for its screen on each opening.
    property Item _home: null
    // The control that opened the sheet (null when it cannot take the focus), whether the
    // focus goes back when it closes, and whether it was closed by key.
    property Item _openedBy: null
    property bool _returnFocus: false
    property bool _closedByKeyboard: false
    // How far a drag has taken the panel down; 0 at rest.
    property real _dragOffset: 0
    // Where the panel's top is on the sheet's frame, as it slides or is dragged.
    readonly property real _panelTop: cut.y + sheetPanel.y
    // Whether the host's stack is covering the screen the sheet shows on (with the journey's
    // next screen, its confirmation or a page of the host's) or taking it off.
    readonly property bool _covered: root.parent !== null && root.parent.StackView.view !== null
                                     && (root.parent.StackView.status === StackView.Deactivating
                                         || root.parent.StackView.status === StackView.Inactive)

    // A sheet that stands for the system's own leaves the content's margins to the content,
    // below the grabber's strip.
    readonly property real _padding: root.systemSheet ? 0 : TarvoTheme.spacingL
    readonly property real _topPadding: TarvoTheme.spacingL
    readonly property real _bottomPadding: root.systemSheet ? 0 : 2 * TarvoTheme.spacingL
    // The most a panel takes: all but the strip at the top, where a tap closes the sheet.
    readonly property real _tallest: Math.max(0, root.height - TarvoTheme.spacingXL)
    // What a fitted panel would need for all of its content; it takes no more than the tallest,
    // and then its content, as high as the room left, scrolls through the rest.
    readonly property real _fittedHeight: holder.implicitHeight + root._topPadding
                                          + root._bottomPadding
    readonly property bool _fitsOnScreen: root._fittedHeight <= root._tallest
    readonly property real _panelHeight: root.fitsContent
                                         ? Math.min(root._fittedHeight, root._tallest)
                                         : root.coversScreen ? root._tallest : root.sheetHeight

    signal dismissed

    // Whether the panel, open and at rest, hides all of `item` (an item of the sheet's screen):
    // the screen may then leave it out of the drawing, which the renderer would otherwise walk
    // on every frame while the traveller works in the sheet. As a binding it turns false as
    // soon as the panel starts to move or to close.
    function hides(item) {
        if (!root.isShowing || !root.opened || root._hidden !== 0 || root._dragOffset !== 0
                || heightChange.running || !item)
            return false
        // mapToItem() tells a binding of no move: the positions it depends on are read here, so
        // that an item that moves without changing its size, or moves with a parent, is looked
        // at again.
        for (let moving = item; moving; moving = moving.parent)
            void (moving.x + moving.y)
        const top = item.mapToItem(frame, 0, 0)
        return top.y >= root._panelTop && top.x >= 0 && top.x + item.width <= frame.width
                && top.y + item.height <= root._panelTop + cut.height
    }

    function _build() {
        root._live = false
        root._live = root.content !== null
    }

    function _discard() {
        root._live = false
    }

    function _open() {
        // Remembered before anything moves the focus, the keyboard rule below included.
        root._openedBy = SheetArea.actedOn(root._home)
        const byKeyboard = SheetArea.byKeyboard(root._home)
        const area = SheetArea.of(root._home)
        SheetArea.leaveFocusWith(root._openedBy, area)
        if (area)
            root.parent = area
        // Opening while the on-screen keyboard is up ends the editing first.
        if (Qt.inputMethod.visible) { // qmllint disable type
            Qt.inputMethod.commit()
            Qt.inputMethod.hide()
            root.forceActiveFocus()
        }
        root.open()
        // Opened by key, the control of the content that takes the focus shows it, and with
        // none that does, the first control takes it.
        if (byKeyboard)
            SheetArea.showFocusOrFirst(frame)
    }

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    // The sheet draws its own dimmer over the screen alone; a modal popup would dim and block
    // the whole window.
    modal: false
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    background: null

    Component.onCompleted: {
        root._home = root.parent
        if (root.isShowing)
            root._open()
    }
    onIsShowingChanged: {
        if (root.isShowing)
            root._open()
        else
            root.close()
    }
    // A sheet left open under the screen on top would hold the keyboard focus out of sight.
    on_CoveredChanged: {
        if (root._covered)
            root.isShowing = false
    }
    onAboutToShow: root._build()
    // The focus goes back only when the sheet held it: a traveller who has moved on to a
    // control of the host keeps it there, and a screen covered keeps none.
    onAboutToHide: {
        const focused = SheetArea.focusItem(root._home)
        root._returnFocus = !root._covered && (root.activeFocus || focused === null
            || SheetArea.contains(frame, focused) || focused === frame.Window.contentItem)
        root._closedByKeyboard = SheetArea.byKeyboard(root._home)
    }
    onClosed: {
        root._dragOffset = 0
        root._discard()
        const opener = root._openedBy
        root._openedBy = null
        if (root._returnFocus) {
            if (opener && opener.visible && opener.enabled)
                SheetArea.giveFocus(opener, root._closedByKeyboard)
            else
                SheetArea.rest(SheetArea.of(root._home))
        }
        root.isShowing = false
        root.dismissed()
    }
    onSheetIDChanged: {
        if (root._live)
            root._build()
    }
    onContentChanged: {
        if (root._live)
            root._build()
    }

    enter: Transition {
        NumberAnimation {
            property: "_hidden"
            from: 1
            to: 0
            duration: root.slideMs
            easing.type: Easing.InOutQuad
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "_hidden"
            to: 1
            duration: root.slideMs
            easing.type: Easing.InOutQuad
        }
    }

    contentItem: frame

    // Declared here and handed to contentItem, which defers what is declared inside it and so
    // cannot hold an id. It covers the screen and clips the panel to it while it slides.
    property Item _frame: Item {
        id: frame
        clip: true
        // The sheet lives in the window's overlay, outside the journey's items, so it mirrors
        // by itself.
        LayoutMirroring.enabled: TarvoTheme.rightToLeft
        LayoutMirroring.childrenInherit: true

        MouseArea {
            objectName: "dimmer"
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: Localized.tr("accessibilityCloseButton", "Close")
            onClicked: root.isShowing = false
            onWheel: (wheel) => wheel.accepted = true

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.3)
                opacity: 1 - root._hidden
            }
        }

        // The panel's rounded background. It moves with the panel outside the cut below: drawn
        // at full opacity, it is painted rather than blended.
        RoundedCorner {
            objectName: "panel"
            y: root._panelTop
            width: frame.width
            height: cut.height
            radius: root.cornerRadius
            corners: Corners.TopLeft | Corners.TopRight
            color: TarvoTheme.background
        }

        // The panel's body again, below its rounded top, as a plain opaque fill that moves with
        // it. What the panel holds is drawn just short of full opacity (see RoundedCornerClip),
        // and the software renderer takes no rounded rectangle, such as the top half of the
        // panel's background, to cover what lies under it: it would draw the screen under the
        // panel on every change. This fill tells it that nothing there shows.
        Rectangle {
            y: root._panelTop + root.cornerRadius
            width: frame.width
            height: Math.max(0, cut.height - root.cornerRadius)
            color: TarvoTheme.background
        }

        // The top corners cut off what the content would draw there, the content's own
        // backgrounds and pictures included. The cut stays where the panel rests while the
        // panel slides or is dragged: the software renderer works out each of its sheared
        // clips again on every frame they move, which cost a slide frame as much again as all
        // the rest. The panel clips what it holds to its own rectangle as it goes; only content
        // drawn beyond its bounds could tell its corners from square ones before it rests.
        RoundedCornerClip {
            id: cut
            radius: root.cornerRadius
            corners: Corners.TopLeft | Corners.TopRight
            width: frame.width
            height: root._panelHeight
            y: frame.height - height

            // Only once open: the panel comes up at its height, and then follows it.
            Behavior on height {
                enabled: root.opened
                NumberAnimation {
                    id: heightChange
                    duration: root.slideMs
                    easing.type: Easing.InOutQuad
                }
            }

            Item {
                id: sheetPanel
                objectName: "sheetPanel"
                clip: true
                width: cut.width
                height: cut.height
                y: height * root._hidden + root._dragOffset

                // A tap on the panel stays there and never reaches the dimmer; a drag on what of
                // it the content does not take moves a sheet that may be dragged away.
                MouseArea {
                    anchors.fill: parent
                    onWheel: (wheel) => wheel.accepted = true

                    DragHandler {
                        id: dragger
                        objectName: "sheetDragHandler"
                        enabled: root.systemSheet && root.opened
                        target: null
                        xAxis.enabled: false
                        onTranslationChanged: {
                            if (dragger.active)
                                root._dragOffset = Math.max(0, dragger.translation.y)
                        }
                        onActiveChanged: {
                            if (dragger.active) {
                                springBack.stop()
                                return
                            }
                            if (root._dragOffset >= root.dragCloseDistance)
                                root.isShowing = false
                            else
                                springBack.start()
                        }
                    }
                    NumberAnimation {
                        id: springBack
                        target: root
                        property: "_dragOffset"
                        to: 0
                        duration: root.slideMs
                        easing.type: Easing.OutQuad
                    }
                }

                Rectangle {
                    objectName: "grabber"
                    visible: root.systemSheet && root.dragIndicator
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: (root._topPadding - height) / 2
                    width: 36
                    height: 5
                    radius: 2.5
                    color: TarvoTheme.separator
                }

                Item {
                    id: holder
                    x: root._padding
                    y: root._topPadding
                    width: sheetPanel.width - 2 * root._padding
                    height: Math.max(0, sheetPanel.height - root._topPadding - root._bottomPadding)
                    implicitWidth: root.contentObject ? root.contentObject.implicitWidth : 0
                    implicitHeight: root.contentObject && root.fitsContent
                                    ? root.contentObject.implicitHeight : 0

                    Repeater {
                        id: builder
                        model: root._live ? 1 : 0
                        delegate: root.content
                        onItemAdded: (index, item) => {
                            item.width = Qt.binding(() => holder.width)
                            item.height = Qt.binding(() => root.fitsContent && root._fitsOnScreen
                                                     ? item.implicitHeight : holder.height)
                        }
                    }
                }
            }
        }
    }
}
