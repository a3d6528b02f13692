pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The date-range calendar: the months from this one to the same month next year, scrolling
// vertically; a tap on a day from today on picks the pick-up day, then the drop-off day.
// Escape, while the calendar has the keyboard focus, asks the cover that shows it to close.
ListView {
    id: root

    required property DateCalendarModel calendar

    signal dismissRequested

    // Scrolls so that `year`/`month` is the first month shown.
    function showMonth(year, month) {
        for (let i = 0; i < root.calendar.monthCount; ++i) {
            const m = root.calendar.month(i)
            if (m.year === year && m.month === month) {
                root.positionViewAtIndex(i, ListView.Beginning)
                return
            }
        }
    }

    clip: true
    model: root.calendar.monthCount
    cacheBuffer: 600
    boundsBehavior: Flickable.StopAtBounds
    ScrollIndicator.vertical: ScrollIndicator {}
    Keys.onEscapePressed: root.dismissRequested()

    delegate: CalendarMonthView {
        required property int index
        width: ListView.view.width
        calendar: root.calendar
        month: root.calendar.month(index)
    }
}
