pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A rectangle that rounds only the chosen corners, each with the same radius (limited to half
// the shorter side). The corners are physical: they do not swap in right-to-left layouts.
//     RoundedCorner { radius: 16; corners: Corners.TopLeft | Corners.TopRight }
// Each quarter shows its part of one whole rectangle, rounded or square as its corner asks, so
// that the quarters meet without a seam, a border runs on unbroken and a translucent colour is
// laid down once. Plain rectangles rather than Qt Quick Shapes: in Qt 6.4 the software
// renderer of a shape crashes when the popup that holds it opens again. RoundedCornerClip cuts
// content to the same shape.
Item {
    id: root

    property real radius: 0
    property int corners: Corners.AllCorners
    property color color: "white"
    property color borderColor: "transparent"
    property real borderWidth: 0

    readonly property real _limit: Math.max(0, Math.min(root.radius, root.width / 2, root.height / 2))
    readonly property real _tl: (root.corners & Corners.TopLeft) ? root._limit : 0
    readonly property real _tr: (root.corners & Corners.TopRight) ? root._limit : 0
    readonly property real _bl: (root.corners & Corners.BottomLeft) ? root._limit : 0
    readonly property real _br: (root.corners & Corners.BottomRight) ? root._limit : 0
    // Where the quarters meet, on whole points so that their clips neither gap nor overlap.
    readonly property real _midX: Math.round(root.width / 2)
    readonly property real _midY: Math.round(root.height / 2)

    Repeater {
        model: 4
        delegate: Item {
            id: quarter

            required property int index
            readonly property bool _right: quarter.index % 2 === 1
            readonly property bool _bottom: quarter.index >= 2

            x: quarter._right ? root._midX : 0
            y: quarter._bottom ? root._midY : 0
            width: quarter._right ? root.width - root._midX : root._midX
            height: quarter._bottom ? root.height - root._midY : root._midY
            clip: true

            Rectangle {
                x: -quarter.x
                y: -quarter.y
                width: root.width
                height: root.height
                radius: [root._tl, root._tr, root._bl, root._br][quarter.index]
                color: root.color
                border.color: root.borderColor
                border.width: root.borderWidth
                antialiasing: true
            }
        }
    }
}
