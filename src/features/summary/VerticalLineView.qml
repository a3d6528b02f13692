pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The timeline beside the stops: an accent dot at each end of a bar three quarters as tall as
// the content it accompanies, lifted by a twentieth of that height.
Column {
    id: root

    // The height of the content beside the line.
    property real contentHeight: 0

    spacing: 0
    transform: Translate { y: -0.05 * root.contentHeight }

    Rectangle {
        width: 10
        height: 10
        radius: 5
        color: TarvoTheme.tint
    }
    Rectangle {
        objectName: "timelineBar"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 2
        height: 0.75 * root.contentHeight
        color: TarvoTheme.tint
    }
    Rectangle {
        width: 10
        height: 10
        radius: 5
        color: TarvoTheme.tint
    }
}
