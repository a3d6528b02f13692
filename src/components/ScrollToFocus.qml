pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Keeps the control with the keyboard focus in sight: when the focus moves (Tab, Return to the
// next field, a field focused from code) to a control of `flickable` that lies outside its
// visible area, the view scrolls just enough to show the whole control, with a margin. It stays
// in sight as the view, what lies over its bottom edge or the content around it change size (a
// choice that adds a line to a bar over the view), unless the traveller has scrolled away from
// it meanwhile. Place it anywhere in the screen, beside the Flickable.
Item {
    id: root

    required property Flickable flickable
    property real margin: TarvoTheme.spacingL
    // The height of what lies over the view's bottom edge (a bar of buttons): a control under it
    // is out of sight too.
    property real bottomInset: 0

    // Shows `item`: the control Tab stops at that holds it, so that a field shows with its
    // label and its message, and a control that reads as one with an item beside it (a check
    // box and its sentence, named in its `shownWith`) shows with that item. The focus on
    // anything else (the screen itself, a tap area that ends the typing) is no control to show:
    // the view stays where it is.
    function reveal(item) {
        const view = root.flickable
        if (!item || !view || !SheetArea.contains(view.contentItem, item))
            return
        let control = null
        for (let p = item; p && p !== view.contentItem; p = p.parent) {
            if (p.activeFocusOnTab) {
                control = p
                break
            }
        }
        if (!control)
            return
        let box = control.mapToItem(view.contentItem, 0, 0, control.width, control.height)
        const partner = control.shownWith
        if (partner && partner.visible) {
            const beside = partner.mapToItem(view.contentItem, 0, 0, partner.width, partner.height)
            const top = Math.min(box.y, beside.y)
            box = Qt.rect(box.x, top, box.width,
                          Math.max(box.y + box.height, beside.y + beside.height) - top)
        }
        let y = view.contentY
        const seen = view.height - root.bottomInset
        if (box.y + box.height + root.margin > y + seen)
            y = box.y + box.height + root.margin - seen
        if (box.y - root.margin < y)
            y = box.y - root.margin
        const lowest = view.originY - view.topMargin
        const highest = Math.max(lowest, view.originY + view.contentHeight + view.bottomMargin
                                 - view.height)
        view.contentY = Math.min(Math.max(y, lowest), highest)
        root._shown = item
        root._shownAt = view.contentY
    }

    // The item last shown and where the view stood then.
    property Item _shown: null
    property real _shownAt: 0

    // Shows the item with the focus again after a change of size, now and once the frame's
    // layouts are done, if it is still the one last shown and the view has stayed there.
    function _follow() {
        const item = root.Window.activeFocusItem
        const view = root.flickable
        if (!item || item !== root._shown || !view || view.moving || view.contentY !== root._shownAt)
            return
        root.reveal(item)
        root._again = item
        root._againAt = view.contentY
    }

    onBottomInsetChanged: root._follow()

    visible: false

    // The item to show once more when the frame's layouts are done, unless the view has
    // scrolled meanwhile: a control that has just come into view (one that takes another's
    // place) has no place of its own before then.
    property Item _again: null
    property real _againAt: 0

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            root.reveal(root.Window.activeFocusItem)
            root._again = root.Window.activeFocusItem
            root._againAt = root.flickable ? root.flickable.contentY : 0
        }
    }
    Connections {
        target: root.flickable
        function onHeightChanged() {
            root._follow()
        }
        function onContentHeightChanged() {
            root._follow()
        }
    }
    Connections {
        target: root._again ? root.Window.window : null
        function onAfterAnimating() {
            const item = root._again
            root._again = null
            if (item && item === root.Window.activeFocusItem && root.flickable
                    && root.flickable.contentY === root._againAt)
                root.reveal(item)
        }
    }
}
