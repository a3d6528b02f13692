pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// A wheel of the 48 half-hour slots. Turning it (or tapping a row) writes the slot that comes
// to rest into `selectedTime`; a value that is no slot stays as it is until then.
Column {
    id: root

    property string selectedTime
    // Every pick, with the slot picked.
    signal timePicked(string time)

    readonly property var timeSlots: SearchFormats.timeSlots

    function _pick(index) {
        const time = root.timeSlots[index]
        if (time !== undefined && time !== root.selectedTime) {
            root.selectedTime = time
            root.timePicked(time)
        }
    }

    spacing: TarvoTheme.spacingS
    padding: TarvoTheme.spacingL

    Text {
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
        height: Math.min(200, 5 * 32)
        visibleItemCount: 5
        wrap: false
        model: root.timeSlots
        currentIndex: Math.max(0, root.timeSlots.indexOf(root.selectedTime))
        onMovingChanged: if (!moving) root._pick(currentIndex)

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
        }
    }
}
