pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The base of the kit's buttons and rows that draw their own content. It gives back what the
// platform's styled buttons have and a custom drawing loses: Tab reaches it, the focus ring
// shows while it has the keyboard focus, Return and Enter press it as Space does, and its
// accessible name is `text` unless a row names itself.
AbstractButton {
    id: root

    // The corner radius the focus ring follows.
    property real focusRadius: TarvoTheme.radiusS
    // Where the ring goes: outside the control by default, inside for rows of a clipped list.
    property real focusOffset: 3
    // An item beside the control that reads as one with it (a check box's sentence): a view
    // that scrolls the focused control into sight shows that item too (see ScrollToFocus).
    property Item shownWith: null

    // What Space does on release: flip a checkable button, then report the click.
    function _activate() {
        if (root.checkable) {
            root.toggle()
            root.toggled()
        }
        root.clicked()
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.TabFocus
    Accessible.name: root.text

    // Like Space, a key held down presses once: its repeats are no further presses.
    Keys.onReturnPressed: event => {
        event.accepted = true
        if (!event.isAutoRepeat)
            root._activate()
    }
    Keys.onEnterPressed: event => {
        event.accepted = true
        if (!event.isAutoRepeat)
            root._activate()
    }

    FocusRing {
        objectName: "focusRing"
        shown: root.visualFocus
        controlRadius: root.focusRadius
        offset: root.focusOffset
        z: 1
    }
}
