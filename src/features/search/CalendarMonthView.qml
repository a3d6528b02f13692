pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One month of the date-range calendar: its title, the weekday names and its days in week rows.
Column {
    id: root

    required property DateCalendarModel calendar
    required property calendarMonth month

    // Whether the keyboard's day shows its focus ring.
    property bool showsCursor: false
    readonly property real cellWidth: width / 7

    signal dayTapped(int dayOfMonth)

    // The cell of the month's day `dayOfMonth`, or null.
    function cellOf(dayOfMonth) {
        return cells.itemAt(grid.rowOfDay(dayOfMonth))
    }

    // The title is inset on all four sides; the weekday names follow right below its inset.
    Text {
        objectName: "monthTitle"
        x: TarvoTheme.spacingL
        width: root.width - 2 * TarvoTheme.spacingL
        topPadding: TarvoTheme.spacingL
        bottomPadding: TarvoTheme.spacingL
        text: root.month.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
        color: TarvoTheme.text
    }

    Row {
        objectName: "weekdayNames"
        bottomPadding: TarvoTheme.spacingS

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
            id: cells
            // The month's whole weeks; the days of the neighbouring months stay blank.
            model: MonthGridModel {
                id: grid
                calendar: root.calendar
                firstDayOfWeek: root.calendar.firstDayOfWeek
                month: root.month.start
            }
            delegate: Item {
                id: slot
                required property bool inMonth
                required property int dayOfMonth
                required property calendarDay day
                required property bool isCursor

                width: root.cellWidth
                height: Math.round(root.cellWidth * 0.8)

                DayItemProviderView {
                    anchors.fill: parent
                    visible: slot.inMonth
                    objectName: "day_" + root.month.year + "_" + root.month.month + "_" + slot.dayOfMonth
                    day: slot.day
                    keyboardFocused: slot.isCursor && root.showsCursor
                    onTapped: root.dayTapped(slot.dayOfMonth)
                }
            }
        }
    }
}
