pragma ComponentBehavior: Bound
import QtQuick

// The look of a shimmer. The defaults are the standard look: a band that is white from 30 % to
// 70 % of a gradient one view wide, swept from before the leading edge to past the trailing
// edge every 2 seconds, at 60 % opacity. Stops are [location, grey level] pairs: black leaves the
// content as it is, white lightens it (the screen blend of a grey).
QtObject {
    readonly property var gradient: [[0.0, 0.0], [0.3, 1.0], [0.7, 1.0], [1.0, 0.0]]
    readonly property point initialStart: Qt.point(-1, 0.5)
    readonly property point initialEnd: Qt.point(0, 0.5)
    readonly property point finalStart: Qt.point(1, 0.5)
    readonly property point finalEnd: Qt.point(2, 0.5)
    readonly property real duration: 2.0
    readonly property real opacity: 0.6
}
