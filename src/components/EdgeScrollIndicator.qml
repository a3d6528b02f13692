pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// The vertical scroll indicator of the kit's flickables (attach it as ScrollIndicator.vertical):
// at the right edge, and right to left at the left edge. Qt places an attached indicator at the
// right edge before it knows the direction, and a mirrored one it then leaves where it is: past
// the edge of a flickable that is given its width later, under the window's edge or clipped away.
ScrollIndicator {
    id: root

    function _place() {
        if (root.mirrored)
            root.x = 0
        else if (root.parent)
            root.x = root.parent.width - root.width
    }

    onMirroredChanged: root._place()
    Component.onCompleted: {
        if (root.mirrored)
            root._place()
    }
}
