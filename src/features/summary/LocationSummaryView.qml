pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The bordered summary of a search: where the car is picked up and dropped off, and when.
Rectangle {
    id: root

    required property searchCriteria searchCriteria
    property bool isCardEditable: false
    property bool redacted: false

    readonly property string pickupName: root.searchCriteria.hasPickupLocation
                                         ? root.searchCriteria.pickupLocation.name : ""
    readonly property string dropoffName: root.searchCriteria.hasDropoffLocation
                                          ? root.searchCriteria.dropoffLocation.name : root.pickupName

    function when(date, time) {
        return Qt.formatDate(date, "ddd d MMM") + ", " + time
    }

    implicitWidth: 358
    implicitHeight: column.implicitHeight + 2 * TarvoTheme.spacingM
    radius: 10
    color: TarvoTheme.background
    border.color: TarvoTheme.separator
    border.width: 1

    ColumnLayout {
        id: column
        x: TarvoTheme.spacingL
        y: TarvoTheme.spacingM
        width: root.width - 2 * TarvoTheme.spacingL
        spacing: TarvoTheme.spacingXS

        Row {
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS
            opacity: root.redacted ? 0.4 : 1

            Icon {
                id: pin
                anchors.verticalCenter: parent.verticalCenter
                name: "mappin"
                size: 18
                color: TarvoTheme.tint
            }
            Text {
                objectName: "summaryPlaces"
                width: column.width - pin.width - parent.spacing
                text: root.pickupName === root.dropoffName
                      ? root.pickupName : root.pickupName + " → " + root.dropoffName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                color: TarvoTheme.text
            }
        }
        Text {
            objectName: "summaryDates"
            Layout.fillWidth: true
            opacity: root.redacted ? 0.4 : 1
            text: root.when(root.searchCriteria.pickupDate, root.searchCriteria.pickupTime) + " – "
                  + root.when(root.searchCriteria.dropoffDate, root.searchCriteria.dropoffTime)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
            color: TarvoTheme.secondaryText
        }
    }
}
