pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// A wheel of the 48 half-hour slots. Turning it (by finger, mouse wheel or the Up and Down
// keys) or tapping a row writes the slot that comes to rest into `selectedTime`, so the time
// chosen is always the one the wheel shows; a value that is no slot stays as it is until then.
// Given less height than it asks for, the wheel shrinks and shows three rows instead of five.
Item {
    id: root

    property string selectedTime
    // Every pick, with the slot picked.
    signal timePicked(string time)
    // Return or Enter on the wheel: the traveller is done, and the owner closes the picker.
    signal doneRequested

    readonly property var timeSlots: SearchFormats.timeSlots

    // True while the wheel follows `selectedTime`, and until it first has: those moves are no
    // pick.
    property bool _following: true

    function _pick(index) {
        const time = root.timeSlots[index]
        if (time !== undefined && time !== root.selectedTime) {
            root.selectedTime = time
            root.timePicked(time)
        }
    }

    // Turns the wheel to `selectedTime` when that is a slot; a value that is none leaves the
    // wheel where it is.
    function _follow() {
        const index = root.timeSlots.indexOf(root.selectedTime)
        if (index < 0 || index === wheel.currentIndex)
            return
        const following = root._following
        root._following = true
        wheel.currentIndex = index
        root._following = following
    }

    readonly property real padding: TarvoTheme.spacingL
    // A slot's row: 32 high, or as high as its time where the traveller's text size needs more.
    readonly property real rowHeight: Math.max(32, Math.ceil(slotMetrics.height) + TarvoTheme.spacingXS)
    // The height that shows three rows under the title: a sheet gives the picker no less.
    readonly property real minimumHeight: 2 * root.padding + title.implicitHeight + column.spacing
                                          + 3 * root.rowHeight

    implicitWidth: title.implicitWidth + 2 * root.padding
    implicitHeight: 2 * root.padding + title.implicitHeight + column.spacing + 5 * root.rowHeight

    FontMetrics {
        id: slotMetrics
        font: TarvoTheme.font(TarvoFont.Title3, Font.Normal)
    }

    onSelectedTimeChanged: root._follow()
    Component.onCompleted: {
        root._follow()
        root._following = false
    }

    Column {
        id: column
        anchors.fill: parent
        spacing: TarvoTheme.spacingS
        padding: root.padding

        Text {
            id: title
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localized.host("Select Time")
            textFormat: Text.PlainText
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            color: TarvoTheme.text
        }

        Tumbler {
            id: wheel
            objectName: "timeWheel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.width - 2 * root.padding
            // At most 200 high (five rows at the standard text size); in a sheet that gives less,
            // the wheel takes what is left under the title and shows fewer rows, each still tall
            // enough to read and tap.
            height: Math.max(0, Math.min(Math.max(200, 5 * root.rowHeight),
                                         root.height - 2 * root.padding - title.height - column.spacing))
            visibleItemCount: height >= 5 * root.rowHeight ? 5 : 3
            wrap: false
            model: root.timeSlots
            activeFocusOnTab: true
            // The wheel is all the picker holds: it has the focus as soon as the picker shows,
            // so the arrow keys turn it at once.
            focus: true
            Accessible.name: Localized.host("Select Time")
            // Whatever turned the wheel, the slot it rests on is the time: a flick settles with
            // `moving` going false, a key or a wheel step moves the index while at rest.
            onMovingChanged: if (!moving) root._pick(currentIndex)
            // Each step has already picked its slot: Return only closes, as Escape does.
            Keys.onReturnPressed: root.doneRequested()
            Keys.onEnterPressed: root.doneRequested()
            onCurrentIndexChanged: if (!moving && !root._following) root._pick(currentIndex)

            delegate: Text {
                id: slotText
                required property string modelData
                required property int index
                objectName: "slot_" + modelData
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: TarvoTheme.font(TarvoFont.Title3, Font.Normal)
                color: TarvoTheme.text
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)

                TapHandler {
                    onTapped: {
                        wheel.currentIndex = slotText.index
                        root._pick(slotText.index)
                    }
                }
            }

            // The band of the slot at rest.
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: parent.height / wheel.visibleItemCount
                radius: TarvoTheme.radiusM
                color: TarvoTheme.groupedBackground
                z: -1

                FocusRing {
                    objectName: "focusRing"
                    shown: wheel.visualFocus
                    controlRadius: TarvoTheme.radiusM
                    offset: -2
                }
            }
        }
    }
}
