pragma ComponentBehavior: Bound
import QtQuick
import Tarvo.Shimmer
import Tarvo.Shimmer.impl

// Content with the shimmer over it: its children go in `contentItem`, under a gradient that
// sweeps from the configuration's initial points to its final ones, linearly, again and again,
// jumping back at the end of each sweep.
Item {
    id: root

    default property alias content: holder.data
    readonly property alias contentItem: holder
    required property ShimmerConfiguration configuration

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    clip: true

    Item {
        id: holder
        anchors.fill: parent
    }

    ShimmerLayer {
        id: layer
        objectName: "band"
        anchors.fill: parent
        z: 1 // over the content, however much is added to it later
        opacity: root.configuration.opacity
        gradient: root.configuration.gradient
        startPoint: root.configuration.initialStart
        endPoint: root.configuration.initialEnd
        // Mirrored layouts sweep from the right, their leading edge.
        mirrored: root.LayoutMirroring.enabled
    }

    ParallelAnimation {
        running: root.visible
        loops: Animation.Infinite
        PropertyAnimation {
            target: layer
            property: "startPoint"
            from: root.configuration.initialStart
            to: root.configuration.finalStart
            duration: root.configuration.duration * 1000
            easing.type: Easing.Linear
        }
        PropertyAnimation {
            target: layer
            property: "endPoint"
            from: root.configuration.initialEnd
            to: root.configuration.finalEnd
            duration: root.configuration.duration * 1000
            easing.type: Easing.Linear
        }
    }
}
