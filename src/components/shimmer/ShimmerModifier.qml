pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The shimmer layer: laid over content (anchors.fill), it sweeps a light band across it from
// the leading to the trailing edge, again and again, without reversing. Screen-blending a grey
// g at opacity o lightens content exactly as white at opacity o·g does, so the band is drawn as
// white with that alpha; black stops leave the content untouched.
Item {
    id: root

    property ShimmerConfiguration configuration: ShimmerConfiguration {}
    property bool running: true

    // Where the gradient starts, in view widths; its end lies one gradient length further.
    property real startX: root.configuration.initialStart.x
    readonly property real gradientLength: root.configuration.initialEnd.x - root.configuration.initialStart.x

    clip: true
    opacity: root.configuration.opacity

    NumberAnimation on startX {
        from: root.configuration.initialStart.x
        to: root.configuration.finalStart.x
        duration: root.configuration.duration * 1000
        loops: Animation.Infinite
        running: root.running && root.visible
        easing.type: Easing.Linear
    }

    Rectangle {
        objectName: "band"
        readonly property real span: root.width * root.gradientLength
        // Mirrored layouts sweep from the right, their leading edge.
        x: root.LayoutMirroring.enabled ? root.width - (root.startX * root.width) - span
                                        : root.startX * root.width
        y: 0
        width: span
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: root.LayoutMirroring.enabled ? 1 - root._stop(0)[0] : root._stop(0)[0]; color: Qt.rgba(1, 1, 1, root._stop(0)[1]) }
            GradientStop { position: root.LayoutMirroring.enabled ? 1 - root._stop(1)[0] : root._stop(1)[0]; color: Qt.rgba(1, 1, 1, root._stop(1)[1]) }
            GradientStop { position: root.LayoutMirroring.enabled ? 1 - root._stop(2)[0] : root._stop(2)[0]; color: Qt.rgba(1, 1, 1, root._stop(2)[1]) }
            GradientStop { position: root.LayoutMirroring.enabled ? 1 - root._stop(3)[0] : root._stop(3)[0]; color: Qt.rgba(1, 1, 1, root._stop(3)[1]) }
        }
    }

    function _stop(i) {
        const stops = root.configuration.gradient
        return i < stops.length ? stops[i] : stops[stops.length - 1]
    }
}
