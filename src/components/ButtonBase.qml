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
    // A stepper's "+" or "-": a key held on it acts again with each repeat, up to the stepper's
    // limit. Every other button acts once per press of a key, however long it is held.
    property bool repeatsWhileHeld: false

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

    // A key held down presses once: none of its repeats is a further press, whether they come
    // marked as repeats or as plain release-and-press pairs, nor does a key held from before
    // press a button the focus comes to (see KeyHold). Return and Enter act as they go down,
    // Space as it comes up. A stepper steps with each repeat of a key that went down on it, as
    // the control steps with each of Space's plain pairs.
    Keys.onPressed: event => {
        const key = event.key
        if (key !== Qt.Key_Space && key !== Qt.Key_Return && key !== Qt.Key_Enter)
            return
        const held = KeyHold.pressIsHeld(root, key, event.isAutoRepeat)
        const repeats = held && root.repeatsWhileHeld && KeyHold.wentDownOn(root, key)
        if (key === Qt.Key_Space) {
            // The control presses the button on a new press of Space, and clicks it on release.
            event.accepted = held && (event.isAutoRepeat || !repeats)
            if (repeats && event.isAutoRepeat)
                root._activate()
            return
        }
        event.accepted = true
        if (!held || repeats)
            root._activate()
    }
    Keys.onReleased: event => {
        const key = event.key
        if (key !== Qt.Key_Space && key !== Qt.Key_Return && key !== Qt.Key_Enter)
            return
        // Space clicks as it comes up only after a press this button took; a repeat's release
        // leaves the button down.
        event.accepted = key === Qt.Key_Space && (event.isAutoRepeat || !root.pressed)
    }
    // A key may be held down before it reaches any button, on a control that is none: the keys
    // are watched from the first button on, so such a key is known to be held.
    Component.onCompleted: KeyHold.watchKeys()
    onActiveFocusChanged: {
        if (!root.activeFocus)
            KeyHold.focusLeft(root)
    }

    FocusRing {
        objectName: "focusRing"
        shown: root.visualFocus
        controlRadius: root.focusRadius
        offset: root.focusOffset
        z: 1
    }
}
