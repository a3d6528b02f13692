pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The focus ring of an item that is no control of the toolkit's (a text field, a hint): shown
// while the keys brought the focus to `control` (Tab, or Return on what opened it), not after a
// tap, and gone at a tap on it, as on a field of the toolkit's. Put it in the item; it only
// watches the taps, which still reach what lies beneath.
FocusRing {
    id: root

    required property Item control
    property bool _byKeyboard: false

    objectName: "focusRing"
    shown: root.control.activeFocus && root._byKeyboard
    z: 2

    Connections {
        target: root.control
        function onActiveFocusChanged() {
            if (root.control.activeFocus)
                root._byKeyboard = SheetArea.byKeyboard(root.control)
        }
    }
    PointHandler {
        onActiveChanged: if (active) root._byKeyboard = false
    }
}
