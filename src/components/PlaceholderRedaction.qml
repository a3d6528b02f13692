pragma ComponentBehavior: Bound
import QtQuick

// The loading look of content built from the data at hand: while `active`, every text (an
// editable one and a field's placeholder text too) and picture (a BorderImage too) shown inside
// `target` is covered by a neutral block of its size, so the content reads as placeholder
// shapes in its real layout. Borders, backgrounds and other shapes stay as they
// are, and nothing is disabled: the blocks take no input.
//
// Lay it over the target, in the target's parent; the blocks follow the target's layout as it
// changes. A block covers what shows of its text or picture and no more: it is cut at the edges
// of every item that clips on the way down from the target (a list, a scrolled area), and one
// clipped away wholly is left out. An item that declares `redactsWhole: true` (a
// picture slot with its spinner) is covered as one block.
//
// It needs nothing of the kit's: the loading placeholders' module is built with it too. The
// kit's screens give it the theme's colour and radius.
Item {
    id: root

    property Item target
    property bool active: false
    // The blocks' look: the platform's placeholder grey, a little rounded.
    property color blockColor: "#e5e5ea"
    property real blockRadius: 4

    // The covered rectangles, in this item's coordinates: {x, y, width, height, picture}.
    property var blocks: []
    // How many block rectangles are made; it only grows, and those past `blocks` hide. A
    // screen built in the background builds its blocks as it goes, and a Repeater whose model
    // shrinks while one of them is still being built warns on the host's console ("index out
    // range") when that one is done.
    property int _made: 0

    // What a change under the target is heard through while active: [item, signal name].
    property var _watched: []

    visible: root.active
    // Over the target even where it comes later among their siblings.
    z: 1

    onActiveChanged: root._schedule()
    onTargetChanged: root._schedule()
    onXChanged: root._schedule()
    onYChanged: root._schedule()
    Component.onCompleted: root._schedule()
    Component.onDestruction: root._unwatch()

    function _schedule() {
        // An item torn down together with the redaction may still call in: nothing to cover.
        if (root)
            Qt.callLater(root._rebuild) // qmllint disable type
    }

    function _rebuild() {
        root._unwatch()
        const found = []
        if (root.active && root.target)
            root._walk(root.target, found, null)
        root.blocks = found
        root._made = Math.max(root._made, found.length)
    }

    function _watch(item, signalNames) {
        for (const name of signalNames) {
            item[name].connect(root._schedule)
            root._watched.push([item, name])
        }
    }

    function _unwatch() {
        for (const [item, name] of root._watched) {
            // An item destroyed since has dropped its connections with it.
            try {
                if (item)
                    item[name].disconnect(root._schedule)
            } catch (error) {
            }
        }
        root._watched = []
    }

    // A Text, and the editable texts: TextInput and TextEdit, which the Controls' TextField and
    // TextArea are. A control's placeholder text is a Text of its own, found among its children.
    function _isText(item) {
        return "contentWidth" in item && "contentHeight" in item
               && "effectiveHorizontalAlignment" in item
    }

    // An Image, and a BorderImage, which has tile modes in place of a fill mode.
    function _isPicture(item) {
        return item.redactsWhole === true
               || ("sourceSize" in item && ("fillMode" in item || "horizontalTileMode" in item))
    }

    // `clip` is the part of this item's coordinates that the items walked so far let show
    // (null: all of it): a list or a scrolled text shows only what lies inside it, and a block
    // covers no more than that.
    function _walk(item, found, clip) {
        if (item === root)
            return
        root._watch(item, ["visibleChanged", "opacityChanged", "clipChanged"])
        if (!item.visible || item.opacity <= 0)
            return
        root._watch(item, ["xChanged", "yChanged", "widthChanged", "heightChanged"])
        if (item.clip) {
            clip = root._within(root.mapFromItem(item, 0, 0, item.width, item.height), clip)
            // Wholly clipped away, it and all it holds: until it moves or grows.
            if (clip.width <= 0 || clip.height <= 0)
                return
        }
        if (root._isPicture(item)) {
            root._cover(item, 0, 0, item.width, item.height, true, found, clip)
            return
        }
        if (root._isText(item)) {
            // A Text tells of each side; the editable ones of both at once.
            root._watch(item, "contentSizeChanged" in item
                              ? ["contentSizeChanged"]
                              : ["contentWidthChanged", "contentHeightChanged"])
            root._coverText(item, found, clip)
        }
        root._watch(item, ["childrenChanged"])
        for (let i = 0; i < item.children.length; ++i)
            root._walk(item.children[i], found, clip)
    }

    // The part of `area` inside `clip` (null: no clip); empty ones have no width or height.
    function _within(area, clip) {
        if (!clip)
            return area
        const left = Math.max(area.x, clip.x)
        const top = Math.max(area.y, clip.y)
        const right = Math.min(area.x + area.width, clip.x + clip.width)
        const bottom = Math.min(area.y + area.height, clip.y + clip.height)
        return Qt.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top))
    }

    // The block of a text lies where its lines are drawn, inside its padding as the text aligns
    // them, and a point wider on either side for the edges of glyphs that reach past their
    // advance. An editable text longer than its field is cut at the field's edges.
    function _coverText(text, found, clip) {
        if (text.text.length === 0 || text.contentWidth <= 0 || text.contentHeight <= 0)
            return
        const innerWidth = text.width - text.leftPadding - text.rightPadding
        const innerHeight = text.height - text.topPadding - text.bottomPadding
        const width = innerWidth > 0 ? Math.min(text.contentWidth, innerWidth) : text.contentWidth
        const height = innerHeight > 0 ? Math.min(text.contentHeight, innerHeight)
                                       : text.contentHeight
        let x = text.leftPadding
        if (text.effectiveHorizontalAlignment === Text.AlignRight)
            x = text.width - text.rightPadding - width
        else if (text.effectiveHorizontalAlignment === Text.AlignHCenter)
            x = text.leftPadding + (innerWidth - width) / 2
        let y = text.topPadding
        if (text.verticalAlignment === Text.AlignBottom)
            y = text.height - text.bottomPadding - height
        else if (text.verticalAlignment === Text.AlignVCenter)
            y = text.topPadding + (innerHeight - height) / 2
        root._cover(text, x - 1, y, width + 2, height, false, found, clip)
    }

    function _cover(item, x, y, width, height, picture, found, clip) {
        if (width <= 0 || height <= 0)
            return
        const area = root._within(root.mapFromItem(item, x, y, width, height), clip)
        if (area.width <= 0 || area.height <= 0)
            return
        found.push({ x: area.x, y: area.y, width: area.width, height: area.height,
                     picture: picture })
    }

    Repeater {
        model: root._made
        delegate: Rectangle {
            id: block
            required property int index
            readonly property var area: block.index < root.blocks.length
                                        ? root.blocks[block.index] : null
            objectName: "redactionBlock"
            visible: block.area !== null
            x: block.area ? block.area.x : 0
            y: block.area ? block.area.y : 0
            width: block.area ? block.area.width : 0
            height: block.area ? block.area.height : 0
            // Square over a picture, whose corners would show past rounded ones.
            radius: block.area && block.area.picture ? 0 : root.blockRadius
            color: root.blockColor
        }
    }
}
