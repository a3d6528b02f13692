pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One day of the date-range calendar: the piece of the range band behind it, a disc while it
// is an end of the range, and the day number.
Item {
    id: root

    required property calendarDay day

    signal tapped

    Accessible.role: Accessible.Button
    Accessible.name: root.day.text

    RoundedCorner {
        objectName: "band"
        anchors.fill: parent
        visible: root.day.inBand
        color: Qt.rgba(TarvoTheme.tint.r, TarvoTheme.tint.g, TarvoTheme.tint.b, 0.1)
        corners: root.day.bandCorners
        radius: root.day.bandRadius === DateCalendarModel.CapRadius ? height / 2
                                                                    : root.day.bandCornerRadius
    }

    Rectangle {
        objectName: "disc"
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height)
        height: width
        radius: width / 2
        visible: root.day.isSelected
        color: TarvoTheme.tint
        border.width: 2
        border.color: TarvoTheme.tint
    }

    Text {
        anchors.centerIn: parent
        text: root.day.text
        textFormat: Text.PlainText
        font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
        color: {
            switch (root.day.look) {
            case DateCalendarModel.Endpoint: return TarvoTheme.textOnTint
            case DateCalendarModel.Inside: return TarvoTheme.text
            case DateCalendarModel.Past:
                return Qt.rgba(TarvoTheme.placeholderText.r, TarvoTheme.placeholderText.g,
                               TarvoTheme.placeholderText.b, 0.2)
            default: return TarvoTheme.tint
            }
        }
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
