pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// A vertically scrolling list of months, each a title, a header row and whole weeks of days.
// The caller draws every piece: each delegate is created with `required property date date`.
// Days of the month go to `dayDelegate`, days of the neighbouring months that fill the first
// and last week to `trailingDelegate`, the first grid week to `headerDelegate` (one cell per
// day, so it can name the weekday) and the month's first moment to `titleDelegate`.
// Every change of the scroll offset is written to the console with where the list stands.
ListView {
    id: root

    // The months shown, in this order; an entry may be any instant of its month.
    property var months: []
    // The week's first day as Locale.firstDayOfWeek gives it (Sunday 0).
    property int firstDayOfWeek: Qt.locale().firstDayOfWeek
    // Columns of the header row and the day grid.
    property int daysInWeek: 7

    property Component dayDelegate
    property Component trailingDelegate
    property Component headerDelegate
    property Component titleDelegate

    // 0 at the top of the first month, growing as the list scrolls down.
    readonly property real offset: contentY - originY

    // Creates `component` with `date` once the slot exists and keeps its date current.
    component DelegateSlot: Item {
        id: slot

        property Component component
        property date date
        property Item item: null

        implicitWidth: slot.item ? slot.item.width : 0
        implicitHeight: slot.item ? slot.item.height : 0
        onDateChanged: {
            if (slot.item)
                slot.item.date = slot.date
        }
        Component.onCompleted: {
            if (slot.component)
                slot.item = slot.component.createObject(slot, { date: slot.date })
        }
    }

    onOffsetChanged: reporter.report(root.offset, root.contentHeight, root.height, root.months)

    clip: true
    model: root.months
    spacing: TarvoTheme.spacingS
    cacheBuffer: 600
    boundsBehavior: Flickable.StopAtBounds
    ScrollIndicator.vertical: EdgeScrollIndicator {}

    delegate: Column {
        id: monthItem

        required property var modelData
        required property int index

        objectName: "calendarMonth_" + monthItem.index
        width: ListView.view.width
        spacing: TarvoTheme.spacingS

        MonthGridModel {
            id: grid
            month: monthItem.modelData
            firstDayOfWeek: root.firstDayOfWeek
        }
        MonthGridModel {
            id: firstWeek
            month: monthItem.modelData
            firstDayOfWeek: root.firstDayOfWeek
            limit: Math.max(root.daysInWeek, 0)
        }

        DelegateSlot {
            anchors.horizontalCenter: parent.horizontalCenter
            component: root.titleDelegate
            date: grid.monthStart
        }

        // Six-week months get a taller block, so that rows keep their spacing.
        Rectangle {
            width: monthItem.width
            height: grid.gridDayCount === 42 ? 300 : 270
            color: TarvoTheme.background

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: TarvoTheme.spacingS

                Grid {
                    columns: Math.max(root.daysInWeek, 1)
                    Repeater {
                        model: firstWeek
                        delegate: Item {
                            id: headerCell
                            required property date date
                            width: monthItem.width / Math.max(root.daysInWeek, 1)
                            height: headerSlot.height
                            DelegateSlot {
                                id: headerSlot
                                anchors.horizontalCenter: parent.horizontalCenter
                                component: root.headerDelegate
                                date: headerCell.date
                            }
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: TarvoTheme.separator
                }

                Grid {
                    columns: Math.max(root.daysInWeek, 1)
                    rowSpacing: TarvoTheme.spacingS
                    Repeater {
                        model: grid
                        delegate: Item {
                            id: dayCell
                            required property date date
                            required property bool inMonth
                            width: monthItem.width / Math.max(root.daysInWeek, 1)
                            height: daySlot.height
                            DelegateSlot {
                                id: daySlot
                                anchors.horizontalCenter: parent.horizontalCenter
                                component: dayCell.inMonth ? root.dayDelegate
                                                           : root.trailingDelegate
                                date: dayCell.date
                            }
                        }
                    }
                }
            }
        }
    }

    MonthListReporter {
        id: reporter
    }
}
