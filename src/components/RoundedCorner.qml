pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Tarvo

// A rectangle that rounds only the chosen corners, each with the same radius (limited to half
// the shorter side). The corners are physical: they do not swap in right-to-left layouts.
//     RoundedCorner { radius: 16; corners: Corners.TopLeft | Corners.TopRight }
Shape {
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
    readonly property real _k: 0.5523
    readonly property real _br: (root.corners & Corners.BottomRight) ? root._limit : 0

    antialiasing: true

    ShapePath {
        fillColor: root.color
        strokeColor: root.borderColor
        strokeWidth: root.borderWidth
        fillRule: ShapePath.WindingFill
        startX: root._tl
        startY: 0

        // Quarter circles as cubic curves (k = 0.5523), which stay well-formed at radius 0.
        PathLine { x: root.width - root._tr; y: 0 }
        PathCubic {
            x: root.width; y: root._tr
            control1X: root.width - root._tr * (1 - root._k); control1Y: 0
            control2X: root.width; control2Y: root._tr * (1 - root._k)
        }
        PathLine { x: root.width; y: root.height - root._br }
        PathCubic {
            x: root.width - root._br; y: root.height
            control1X: root.width; control1Y: root.height - root._br * (1 - root._k)
            control2X: root.width - root._br * (1 - root._k); control2Y: root.height
        }
        PathLine { x: root._bl; y: root.height }
        PathCubic {
            x: 0; y: root.height - root._bl
            control1X: root._bl * (1 - root._k); control1Y: root.height
            control2X: 0; control2Y: root.height - root._bl * (1 - root._k)
        }
        PathLine { x: 0; y: root._tl }
        PathCubic {
            x: root._tl; y: 0
            control1X: 0; control1Y: root._tl * (1 - root._k)
            control2X: root._tl * (1 - root._k); control2Y: 0
        }
    }
}
