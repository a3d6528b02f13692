pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A two-knob slider over the whole-number prices `lowerBound` to `upperBound`. The knobs show
// `lowerValue` and `upperValue`; dragging one reports the new range through rangeEdited(),
// snapped to the nearest of `pricePoints` when there are any. The owner stores the range. Tab
// reaches each knob; the arrow keys move it to the next price (point). Right to left, the
// lower price sits at the right end.
Item {
    id: root

    property real lowerValue: 0
    property real upperValue: 1
    property real lowerBound: 0
    property real upperBound: 1
    property var pricePoints: []

    readonly property real sliderHeight: 4
    readonly property real knobSize: 24
    readonly property real leftX: logic.lowerX
    readonly property real rightX: logic.upperX

    property bool _hasAppeared: false
    readonly property bool _mirrored: root.LayoutMirroring.enabled
    readonly property bool _dragging: lowerKnob.dragging || upperKnob.dragging

    // A position along the track counted from its start (the left, the right when mirrored),
    // to the item's own x and back: the flip is its own inverse.
    function _trackX(x) {
        return root._mirrored ? root.width - x : x
    }

    signal rangeEdited(real lower, real upper)

    implicitWidth: 300
    implicitHeight: root.knobSize + 8

    Component.onCompleted: Qt.callLater(() => root._hasAppeared = true) // qmllint disable type

    RangeSliderLogic {
        id: logic
        lowerBound: root.lowerBound
        upperBound: root.upperBound
        pricePoints: root.pricePoints
        width: root.width
        lowerValue: root.lowerValue
        upperValue: root.upperValue
    }

    Rectangle {
        objectName: "track"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width
        height: root.sliderHeight
        radius: 2
        color: TarvoTheme.systemGray
    }
    Rectangle {
        objectName: "segment"
        anchors.verticalCenter: parent.verticalCenter
        x: root._mirrored ? root.width - Math.max(root.leftX, root.rightX)
                          : Math.min(root.leftX, root.rightX)
        width: Math.abs(root.rightX - root.leftX)
        height: root.sliderHeight
        color: TarvoTheme.tint

        // Shown in place at first; from then on its ends spring to each new range, set by a
        // drag or from outside.
        Behavior on x {
            enabled: root._hasAppeared
            KnobSpring {}
        }
        Behavior on width {
            enabled: root._hasAppeared
            KnobSpring {}
        }
    }

    Knob {
        id: lowerKnob
        objectName: "lowerKnob"
        centreX: root.leftX
        value: root.lowerValue
        Accessible.name: Localized.tr("accessibilityMinimumPriceSlider", "Minimum price")
        onDraggedTo: (x) => {
            const lower = logic.lowerAfterDrag(x, root.lowerValue, root.upperValue)
            if (lower !== root.lowerValue)
                root.rangeEdited(lower, root.upperValue)
        }
        onStepped: (direction) => {
            const lower = logic.steppedValue(root.lowerValue, direction)
            if (lower !== root.lowerValue && lower <= root.upperValue)
                root.rangeEdited(lower, root.upperValue)
        }
    }
    // Drawn above the lower knob, so where they overlap a touch reaches this one.
    Knob {
        id: upperKnob
        objectName: "upperKnob"
        centreX: root.rightX
        value: root.upperValue
        Accessible.name: Localized.tr("accessibilityMaximumPriceSlider", "Maximum price")
        onDraggedTo: (x) => {
            const upper = logic.upperAfterDrag(x, root.lowerValue, root.upperValue)
            if (upper !== root.upperValue)
                root.rangeEdited(root.lowerValue, upper)
        }
        onStepped: (direction) => {
            const upper = logic.steppedValue(root.upperValue, direction)
            if (upper !== root.upperValue && upper >= root.lowerValue)
                root.rangeEdited(root.lowerValue, upper)
        }
    }

    // A critically damped spring that settles in about 0.7 s (a half-second response). The
    // animation steps every 16 ms, so a stiffness of (2π / 0.5 s)² and a damping of
    // 2 · 2π / 0.5 s per second come to these factors per step.
    component KnobSpring: SpringAnimation {
        spring: 2.53
        damping: 0.4
        epsilon: 0.25
    }

    component Knob: Item {
        id: knob

        property real centreX
        readonly property bool dragging: area.dragging
        // For assistive technology, which reads a slider's value and range from these.
        property real value
        readonly property real from: root.lowerBound
        readonly property real to: root.upperBound

        signal draggedTo(real x)
        // An arrow key: +1 towards the higher prices, -1 towards the lower.
        signal stepped(int direction)

        x: root._trackX(knob.centreX) - width / 2
        // While a knob is dragged, both spring to their new places (as the segment does); a
        // range set from outside puts them there at once.
        Behavior on x {
            enabled: root._dragging
            KnobSpring {}
        }
        activeFocusOnTab: true
        Accessible.role: Accessible.Slider
        Keys.onPressed: (event) => {
            const towardsEnd = root._mirrored ? Qt.Key_Left : Qt.Key_Right
            const towardsStart = root._mirrored ? Qt.Key_Right : Qt.Key_Left
            if (event.key === towardsEnd || event.key === Qt.Key_Up) {
                knob.stepped(1)
            } else if (event.key === towardsStart || event.key === Qt.Key_Down) {
                knob.stepped(-1)
            } else {
                return
            }
            event.accepted = true
        }
        anchors.verticalCenter: parent.verticalCenter
        width: root.knobSize
        height: root.knobSize

        ShadowView {
            objectName: "knobShadow"
            anchors.fill: parent
            cornerRadius: width / 2
            radius: 8
            offsetY: 2
            color: TarvoTheme.knobShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: TarvoTheme.tint
        }
        FocusRing {
            objectName: "focusRing"
            shown: knob.activeFocus
            controlRadius: width / 2
        }

        MouseArea {
            id: area

            property point pressAt
            property bool dragging: false

            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => {
                area.pressAt = area.mapToItem(root, mouse.x, mouse.y)
                area.dragging = false
            }
            onPositionChanged: (mouse) => {
                const at = area.mapToItem(root, mouse.x, mouse.y)
                // A drag starts after 10 points of movement.
                if (!area.dragging && Math.hypot(at.x - area.pressAt.x, at.y - area.pressAt.y) < 10)
                    return
                area.dragging = true
                knob.draggedTo(root._trackX(at.x))
            }
            onReleased: area.dragging = false
            onCanceled: area.dragging = false
        }
    }
}
