pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One day of the date-range calendar: the piece of the range band behind it, a disc while it
// is an end of the range, and the day number.
Item {
    id: root

    required property calendarDay day
    // The keyboard is on this day: a ring around its disc shows it.
    property bool keyboardFocused: false

    signal tapped

    Accessible.role: Accessible.Button
    Accessible.name: root.day.text

    // The band piece: from `_bandStart` to `_bandEnd`, each end rounded with its own radius.
    // The range's ends stop at the disc, whose half the piece closes, and row and month ends
    // stop where a disc would, not at the cell's (or the screen's) edge. The colour is the tint
    // at 10 % laid over the background, opaque, so that the three pieces can overlap.
    readonly property real _discRadius: Math.min(width, height) / 2
    readonly property bool _roundsStart: (root.day.bandCorners & Corners.TopLeft) !== 0
    readonly property bool _roundsEnd: (root.day.bandCorners & Corners.TopRight) !== 0
    readonly property real _endRadius: root.day.bandRadius === DateCalendarModel.CapRadius
                                       ? root._discRadius : root.day.bandCornerRadius
    readonly property real _bandStart: root._roundsStart ? root.width / 2 - root._discRadius : 0
    readonly property real _bandEnd: root._roundsEnd ? root.width / 2 + root._discRadius
                                                     : root.width
    readonly property real _startRadius: root._roundsStart ? root._endRadius : 0
    readonly property real _finishRadius: root._roundsEnd ? root._endRadius : 0
    readonly property color _bandColor: Qt.tint(TarvoTheme.background,
                                                Qt.rgba(TarvoTheme.tint.r, TarvoTheme.tint.g,
                                                        TarvoTheme.tint.b, 0.1))

    // Drawn left to right; right to left, the week rows run the other way and the band with
    // them.
    Item {
        id: bandArea
        anchors.fill: parent
        transform: MirroredImageModifier {
            target: bandArea
        }

        Item {
            id: band
            objectName: "band"
            x: root._bandStart
            width: Math.max(0, root._bandEnd - root._bandStart)
            height: root.height
            visible: root.day.inBand

            Rectangle {
                objectName: "bandBody"
                x: root._startRadius
                width: Math.max(0, band.width - root._startRadius - root._finishRadius)
                height: band.height
                color: root._bandColor
            }
            Rectangle {
                objectName: "bandStartCap"
                visible: root._startRadius > 0
                width: Math.min(band.width, 2 * root._startRadius)
                height: band.height
                radius: root._startRadius
                color: root._bandColor
            }
            Rectangle {
                objectName: "bandEndCap"
                visible: root._finishRadius > 0
                x: band.width - width
                width: Math.min(band.width, 2 * root._finishRadius)
                height: band.height
                radius: root._finishRadius
                color: root._bandColor
            }
        }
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

    Item {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height)
        height: width

        // Clear of the disc, so that it shows on an end of the range too.
        FocusRing {
            objectName: "focusRing"
            shown: root.keyboardFocused
            controlRadius: parent.width / 2
        }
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
