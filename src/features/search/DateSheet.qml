pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tarvo

// The date sheet: a cover over the whole screen with the range calendar and "Select dates".
// Dragging its top edge down moves it with the finger; letting go closes it without taking the
// dates over.
Popup {
    id: root

    required property DateCalendarModel calendar
    property bool isShowing: false
    // The drag offset while the sheet is dragged down; 0 at rest.
    property real verticalPosition: 0

    // "Select dates": the owner takes the range over.
    signal datesSelected

    parent: T.Overlay.overlay
    x: 0
    y: root.verticalPosition
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    padding: 0
    // Open, it holds the keyboard focus so that Escape reaches it; Escape closes it without
    // taking the dates over, as dragging it down does.
    focus: true
    closePolicy: Popup.CloseOnEscape

    onIsShowingChanged: {
        if (root.isShowing) {
            root.calendar.refreshNow()
            root.open()
        } else {
            root.close()
        }
    }
    onClosed: root.isShowing = false

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; to: 0; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 0; duration: 200 }
    }

    background: Rectangle {
        radius: TarvoTheme.radiusL + TarvoTheme.radiusS
        color: TarvoTheme.background
    }

    contentItem: content

    // Declared here and handed to contentItem, which defers what is declared inside it and so
    // cannot hold an id.
    property Item _content: Item {
        id: content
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
            objectName: "dateCalendar"
            anchors.top: grabber.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            calendar: root.calendar
            // A closed sheet holds no months: building them is the dearest part of the search
            // panel, and they would only delay its first frame.
            model: root.visible ? root.calendar.monthCount : 0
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
