pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One month of the date-range calendar: its title, the weekday names and its days in week rows.
Column {
    id: root

    required property DateCalendarModel calendar
    required property calendarMonth month

    readonly property real cellWidth: width / 7

    spacing: TarvoTheme.spacingS

    Text {
        objectName: "monthTitle"
        x: TarvoTheme.spacingL
        width: root.width - 2 * TarvoTheme.spacingL
        topPadding: TarvoTheme.spacingL
        text: root.month.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
        color: TarvoTheme.text
    }

    Row {
        Repeater {
            model: root.calendar.weekdayNames
            delegate: Text {
                required property string modelData
                width: root.cellWidth
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: TarvoTheme.font(TarvoFont.Caption, Font.Normal)
                color: TarvoTheme.secondaryText
            }
        }
    }

    Grid {
        columns: 7
        rowSpacing: 4

        Repeater {
            model: root.month.leadingBlanks + root.month.dayCount
            delegate: Item {
                id: slot
                required property int index
                readonly property int dayOfMonth: index - root.month.leadingBlanks + 1

                width: root.cellWidth
                height: Math.round(root.cellWidth * 0.8)

                DayItemProviderView {
                    anchors.fill: parent
                    visible: slot.dayOfMonth >= 1
                    objectName: "day_" + root.month.year + "_" + root.month.month + "_" + slot.dayOfMonth
                    day: root.calendar.dayAt(root.calendar.revision, root.month.year,
                                             root.month.month, slot.dayOfMonth)
                    onTapped: root.calendar.tap(root.month.year, root.month.month, slot.dayOfMonth)
                }
            }
        }
    }
}
