pragma ComponentBehavior: Bound
import QtQuick

// Flips `target` horizontally about its centre while its layout is mirrored (right-to-left), so
// pictures drawn for left-to-right reading point the right way. Size and position stay.
//     Image { id: arrow; transform: MirroredImageModifier { target: arrow } }
Scale {
    id: root

    required property Item target

    origin.x: root.target ? root.target.width / 2 : 0
    origin.y: root.target ? root.target.height / 2 : 0
    xScale: root.target && root.target.LayoutMirroring.enabled ? -1 : 1
    yScale: 1
}
