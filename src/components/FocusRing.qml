pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The ring that shows which control has the keyboard focus: a line in the tint just outside
// the control (inside it with a negative `offset`, for rows of a clipped list). Bind `shown` to
// the control's visualFocus, so a tap never shows it.
Rectangle {
    id: root

    property bool shown: false
    // The control's own corner radius; the ring follows it at its distance.
    property real controlRadius: TarvoTheme.radiusS
    property real offset: 3

    anchors.fill: parent
    anchors.margins: -root.offset
    visible: root.shown
    radius: Math.max(0, root.controlRadius + root.offset)
    color: "transparent"
    border.width: 2
    border.color: TarvoTheme.tint
    antialiasing: true
}
