pragma ComponentBehavior: Bound
import QtQuick

// The look of a shimmer, set where it is declared. The values it starts with are the standard
// look: a gradient one view wide, black at its ends and white from 30 % to 70 % of it, swept
// from before the leading edge to past the trailing edge every 2 seconds, at 60 % opacity.
// Points are unit points of the view (x 0 the leading edge, 1 the trailing edge; y 0 the top,
// 1 the bottom). The gradient is screen-blended over the content: black leaves it as it is,
// white lightens it, a colour tints it.
QtObject {
    property Gradient gradient: Gradient {
        GradientStop { position: 0.0; color: "black" }
        GradientStop { position: 0.3; color: "white" }
        GradientStop { position: 0.7; color: "white" }
        GradientStop { position: 1.0; color: "black" }
    }
    // Where the gradient's start and end points are when a sweep begins, and when it ends.
    property point initialStart: Qt.point(-1, 0.5)
    property point initialEnd: Qt.point(0, 0.5)
    property point finalStart: Qt.point(1, 0.5)
    property point finalEnd: Qt.point(2, 0.5)
    // One sweep, in seconds.
    property real duration: 2.0
    property real opacity: 0.6
}
