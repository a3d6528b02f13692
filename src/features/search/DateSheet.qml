pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The date sheet: a cover over the kit's screen (see SheetArea) with the range calendar and
// "Select dates". Dragging its top edge down moves it with the finger; letting go closes it
// without taking the dates over. Closed, it gives the keyboard focus back to the control that
// opened it, with its ring when closed by key (see BottomSheetView).
Popup {
    id: root

    required property DateCalendarModel calendar
    property bool isShowing: false
    // The drag offset while the sheet is dragged down; 0 at rest.
    property real verticalPosition: 0

    // 0 with the cover up, 1 with it below the screen's bottom edge; the slide animates it.
    property real _hidden: 1
    // The item the sheet is declared in: where it looks for its screen on each opening.
    property Item _home: null
    // The control that opened the cover (null when it cannot take the focus), whether the focus
    // goes back when it closes, and whether it was closed by key.
    property Item _openedBy: null
    property bool _returnFocus: false
    property bool _closedByKeyboard: false

    // "Select dates": the owner takes the range over.
    signal datesSelected

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    // The cover fills the kit's screen and blocks it by itself; a modal popup would block the
    // host's controls around it too.
    modal: false
    dim: false
    padding: 0
    background: null
    // Open, it holds the keyboard focus so that Escape reaches it; Escape closes it without
    // taking the dates over, as dragging it down does.
    focus: true
    closePolicy: Popup.CloseOnEscape

    Component.onCompleted: root._home = root.parent
    onIsShowingChanged: {
        if (root.isShowing) {
            root._openedBy = SheetArea.actedOn(root._home)
            const byKeyboard = SheetArea.byKeyboard(root._home)
            const area = SheetArea.of(root._home)
            SheetArea.leaveFocusWith(root._openedBy, area)
            if (area)
                root.parent = area
            root.calendar.refreshNow()
            root.calendar.resetCursor()
            root.open()
            // Each opening starts in the calendar, also when "Select dates" had the focus as the
            // sheet last closed: the popup would give it back to the button.
            calendarView.forceActiveFocus()
            // Opened by key, the calendar shows at once which day the arrows move from.
            if (byKeyboard)
                calendarView.showKeyboardDay()
        } else {
            root.close()
        }
    }
    onAboutToHide: {
        const focused = SheetArea.focusItem(root._home)
        root._returnFocus = root.activeFocus || focused === null
            || SheetArea.contains(content, focused) || focused === content.Window.contentItem
        root._closedByKeyboard = SheetArea.byKeyboard(root._home)
    }
    onClosed: {
        const opener = root._openedBy
        root._openedBy = null
        if (root._returnFocus) {
            if (opener && opener.visible && opener.enabled)
                SheetArea.giveFocus(opener, root._closedByKeyboard)
            else
                SheetArea.rest(SheetArea.of(root._home))
        }
        root.isShowing = false
    }

    enter: Transition {
        NumberAnimation { property: "_hidden"; from: 1; to: 0; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "_hidden"; to: 1; duration: 200 }
    }

    contentItem: frame

    // Declared here and handed to contentItem, which defers what is declared inside it and so
    // cannot hold an id. It covers the screen and clips the cover to it while it moves.
    property Item _frame: Item {
        id: frame
        clip: true

        // Taps and wheel turns on the cover stay on it.
        MouseArea {
            anchors.fill: content
            onWheel: (wheel) => wheel.accepted = true
        }

        Rectangle {
            anchors.fill: content
            radius: TarvoTheme.radiusL + TarvoTheme.radiusS
            color: TarvoTheme.background
        }

        Item {
            id: content
            y: root.verticalPosition + root._hidden * frame.height
            width: frame.width
            height: frame.height
            // The overlay is outside the journey's items: the cover mirrors by itself.
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true

            Item {
                id: grabber
                objectName: "dateSheetGrabber"
                width: parent.width
                height: TarvoTheme.spacingXL + TarvoTheme.spacingS

                Rectangle {
                    anchors.centerIn: parent
                    width: 36
                    height: 5
                    radius: 2.5
                    color: TarvoTheme.separator
                }

                DragHandler {
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    dragThreshold: 10
                    onTranslationChanged: root.verticalPosition = Math.max(0, translation.y)
                    onActiveChanged: {
                        if (!active) {
                            root.isShowing = !root.isShowing
                            root.verticalPosition = 0
                        }
                    }
                }
            }

            DateCalendarView {
                id: calendarView
                objectName: "dateCalendar"
                anchors.top: grabber.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                calendar: root.calendar
                // A closed sheet holds no months: building them is the dearest part of the
                // search panel, and they would only delay its first frame.
                model: root.visible ? root.calendar.months : null
                bottomMargin: confirm.height + 2 * TarvoTheme.spacingL
                focus: true
                onDismissRequested: root.isShowing = false
            }

            PrimaryButton {
                id: confirm
                objectName: "selectDatesButton"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: TarvoTheme.spacingL
                anchors.bottomMargin: TarvoTheme.spacingXL
                text: Localized.host("Select dates")
                onClicked: root.datesSelected()
            }
        }
    }
}
