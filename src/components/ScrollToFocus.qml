pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Keeps the control with the keyboard focus in sight: when the focus moves (Tab, Return to the
// next field, a field focused from code) to a control of `flickable` that lies outside its
// visible area, the view scrolls just enough to show the whole control, with a margin. Place
// it anywhere in the screen, beside the Flickable.
Item {
    id: root

    required property Flickable flickable
    property real margin: TarvoTheme.spacingL

    // Shows `item`: the control Tab stops at that holds it, so that a field shows with its
    // label and its message.
    function reveal(item) {
        const view = root.flickable
        if (!item || !view || !SheetArea.contains(view.contentItem, item))
            return
        let control = item
        for (let p = item; p && p !== view.contentItem; p = p.parent) {
            if (p.activeFocusOnTab) {
                control = p
                break
            }
        }
        const box = control.mapToItem(view.contentItem, 0, 0, control.width, control.height)
        let y = view.contentY
        if (box.y + box.height + root.margin > y + view.height)
            y = box.y + box.height + root.margin - view.height
        if (box.y - root.margin < y)
            y = box.y - root.margin
        const lowest = view.originY - view.topMargin
        const highest = Math.max(lowest, view.originY + view.contentHeight + view.bottomMargin
                                 - view.height)
        view.contentY = Math.min(Math.max(y, lowest), highest)
    }

    visible: false

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            root.reveal(root.Window.activeFocusItem)
        }
    }
}
