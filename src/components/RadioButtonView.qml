pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One choice of a single-choice list: a 20-point ring, filled with a tinted dot while selected,
// beside a label. The row keeps no selection: a tap emits clicked() and the owner sets
// `isSelected` on every row.
ButtonBase {
    id: root

    property bool isSelected: false
    property string label
    // Flips each time the row becomes selected (not for the first value).
    property bool animate: false

    property bool _wasSelected: false
    property bool _ready: false

    implicitWidth: 20 + (labelText.visible ? 10 + labelText.naturalWidth : 0)
    implicitHeight: Math.max(20, contentRow.implicitHeight)
    padding: 0
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.label
    Accessible.checkable: true
    Accessible.checked: root.isSelected

    Component.onCompleted: {
        root._wasSelected = root.isSelected
        root._ready = true
    }
    onIsSelectedChanged: {
        if (!root._ready)
            return
        if (root.isSelected && !root._wasSelected)
            root.animate = !root.animate
        root._wasSelected = root.isSelected
    }

    background: null
    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: contentRow

    Row {
        id: contentRow
        spacing: 10
        opacity: root.pressed ? 0.7 : 1

        Item {
            id: indicator
            objectName: "indicator"
            // The selected indicator is a tenth larger, drawn at that size rather than scaled:
            // the software renderer draws a scaled round rectangle as a jagged polygon.
            readonly property real zoom: root.isSelected ? 1.1 : 1.0

            width: 20
            height: 20

            Rectangle {
                objectName: "dot"
                anchors.centerIn: parent
                width: 12 * indicator.zoom
                height: width
                radius: width / 2
                color: root.isSelected ? TarvoTheme.tint : "transparent"

                Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
            }
            Rectangle {
                objectName: "ring"
                anchors.centerIn: parent
                width: 20 * indicator.zoom
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: root.isSelected ? TarvoTheme.tint : TarvoTheme.placeholderText
            }
        }

        // A word too long for the line ("DistanceToLocation" at a large text size on a narrow
        // phone) breaks with a hyphen.
        HyphenableText {
            id: labelText
            objectName: "label"
            // The label on one line, measured apart: a wrapping text's own implicit width
            // follows the width it is given, which would feed back into this one.
            readonly property real naturalWidth: Math.ceil(naturalLine.advanceWidth)
            visible: root.label.length > 0
            // With the pixel to spare that the hyphenation asks of a line it leaves whole.
            width: Math.max(0, Math.min(labelText.naturalWidth + 1,
                                        root.availableWidth - indicator.width - contentRow.spacing))
            sourceText: root.label
            onlyWordsTooWide: true
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
            horizontalAlignment: Text.AlignLeft

            TextMetrics {
                id: naturalLine
                text: root.label
                font: labelText.font
            }
        }
    }
}
