pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The date-range calendar: the months from this one to the same month next year, scrolling
// vertically; a tap on a day from today on picks the pick-up day, then the drop-off day.
// From the keyboard, the arrows move a ring from day to day (Left goes to the day on the
// left, also when the rows run right to left) and Space or Return taps the day it is on.
// Escape, while the calendar has the keyboard focus, asks the cover that shows it to close.
ListView {
    id: root

    required property DateCalendarModel calendar
    // The ring shows once the keyboard is in use, not after a tap.
    property bool _keyboardInUse: false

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

    // Scrolls just enough to show the keyboard's day whole, clear of the button over the
    // list's bottom margin.
    function revealCursor() {
        const index = root.calendar.cursorMonthIndex
        if (index < 0 || index >= root.count)
            return
        let month = root.itemAtIndex(index)
        if (!month) {
            root.positionViewAtIndex(index, ListView.Contain)
            month = root.itemAtIndex(index)
        }
        const cell = month ? (month as CalendarMonthView).cellOf(root.calendar.cursorDayOfMonth) : null
        if (!cell)
            return
        const box = cell.mapToItem(root.contentItem, 0, 0, cell.width, cell.height)
        const margin = TarvoTheme.spacingS
        let y = root.contentY
        if (box.y + box.height + margin > y + root.height - root.bottomMargin)
            y = box.y + box.height + margin - root.height + root.bottomMargin
        if (box.y - margin < y)
            y = box.y - margin
        const lowest = root.originY - root.topMargin
        const highest = Math.max(lowest, root.originY + root.contentHeight + root.bottomMargin - root.height)
        root.contentY = Math.min(Math.max(y, lowest), highest)
    }

    // The keyboard is in use (the calendar was opened by key): its day shows the ring now.
    function showKeyboardDay() {
        root._keyboardInUse = true
        root.revealCursor()
    }

    function _tap(year, month, dayOfMonth) {
        root._keyboardInUse = false
        root.calendar.tap(year, month, dayOfMonth)
    }

    clip: true
    model: root.calendar.months
    cacheBuffer: 600
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    // The arrows move the day, not the list.
    keyNavigationEnabled: false
    Accessible.role: Accessible.Table
    Accessible.name: Localized.host("Select dates")
    ScrollIndicator.vertical: EdgeScrollIndicator {}

    // The list opens at its first month, also with the focus given to it as its sheet opens;
    // it scrolls to the keyboard's day only once the keyboard is in use.
    onActiveFocusChanged: {
        if (!root.activeFocus)
            root._keyboardInUse = false
    }
    Keys.onReleased: (event) => {
        // The release of the Tab that brought the focus here.
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            root._keyboardInUse = true
            root.revealCursor()
        }
    }
    Keys.onPressed: (event) => {
        const rightToLeft = root.effectiveLayoutDirection === Qt.RightToLeft
        switch (event.key) {
        case Qt.Key_Left:
            root.calendar.moveCursor(rightToLeft ? 1 : -1)
            break
        case Qt.Key_Right:
            root.calendar.moveCursor(rightToLeft ? -1 : 1)
            break
        case Qt.Key_Up:
            root.calendar.moveCursor(-7)
            break
        case Qt.Key_Down:
            root.calendar.moveCursor(7)
            break
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            root.calendar.tapCursor()
            break
        case Qt.Key_Escape:
            // Closing is no use of the keyboard in the calendar: a next opening by pointer
            // shows no ring.
            event.accepted = true
            root.dismissRequested()
            return
        default:
            return
        }
        root._keyboardInUse = true
        root.revealCursor()
        event.accepted = true
    }

    // Each month comes from the list model, which keeps it current as the days go by.
    delegate: CalendarMonthView {
        id: monthView
        width: ListView.view.width
        calendar: root.calendar
        showsCursor: root.activeFocus && root._keyboardInUse
        onDayTapped: (dayOfMonth) => root._tap(monthView.month.year, monthView.month.month, dayOfMonth)
    }
}
