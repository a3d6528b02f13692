pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The bordered restatement of a search: the route symbol, the pick-up name, the drop-off name
// when it is another place, the dates with their times, and the edit symbol. Nothing in it
// reacts to a tap; the edit symbol is a cue only.
Item {
    id: root

    required property searchCriteria searchCriteria
    property bool isCardEditable: true

    // A name that is there counts, even an empty one; a place without a name has no line.
    readonly property bool showsPickupName: root.searchCriteria.hasPickupLocation
                                            && root.searchCriteria.pickupLocation.hasName
    readonly property string pickupName: root.showsPickupName
                                         ? root.searchCriteria.pickupLocation.name : ""
    readonly property bool showsDropoffName: root.showsPickupName
                                             && root.searchCriteria.hasDropoffLocation
                                             && root.searchCriteria.dropoffLocation.hasName
                                             && root.searchCriteria.dropoffLocation.name
                                                !== root.pickupName
    readonly property int padding: TarvoTheme.spacingL

    implicitWidth: row.implicitWidth + 2 * root.padding
    implicitHeight: row.implicitHeight + 2 * root.padding

    Accessible.role: Accessible.StaticText
    Accessible.name: root._spoken([pickup.text, dropoff.visible ? dropoff.text : "", dates.text])

    // The shown parts, as one line for assistive technology.
    function _spoken(parts) {
        return parts.filter(text => text.length > 0).join(", ")
    }

    // The bordered card. A name line stretches it over the width it is given; the dates line
    // alone keeps it as wide as its content, centred in that width.
    Item {
        id: card
        objectName: "summaryCard"
        width: root.showsPickupName ? root.width : Math.min(root.width, root.implicitWidth)
        height: root.height
        x: (root.width - card.width) / 2

        RowLayout {
            id: row
            x: root.padding
            y: root.padding
            width: card.width - 2 * root.padding
            spacing: 20

            Icon {
                objectName: "routeSymbol"
                Layout.alignment: Qt.AlignVCenter
                name: "arrow.left.arrow.right"
                size: TarvoTheme.defaultFont().pixelSize + 4
                color: TarvoTheme.tint
                mirrored: true
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: root.showsPickupName
                spacing: TarvoTheme.spacingXS

                Text {
                    id: pickup
                    objectName: "summaryPickupName"
                    Layout.fillWidth: true
                    visible: root.showsPickupName
                    text: root.pickupName
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
                    color: TarvoTheme.text
                }
                Text {
                    id: dropoff
                    objectName: "summaryDropoffName"
                    Layout.fillWidth: true
                    visible: root.showsDropoffName
                    text: root.showsDropoffName ? root.searchCriteria.dropoffLocation.name : ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
                    color: TarvoTheme.text
                }
                Text {
                    id: dates
                    objectName: "summaryDates"
                    Layout.fillWidth: true
                    // Measured on one line: a wrapping text's own implicit width follows the
                    // width it is given, and with it the card's.
                    Layout.preferredWidth: Math.ceil(datesLine.advanceWidth) + 1
                    text: SummaryDisplay.datesLine(root.searchCriteria)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.defaultFont()
                    color: TarvoTheme.text

                    TextMetrics {
                        id: datesLine
                        text: dates.text
                        font: dates.font
                    }
                }
            }
            Rectangle {
                objectName: "editSymbol"
                Layout.alignment: Qt.AlignVCenter
                visible: root.isCardEditable
                implicitWidth: pencil.width + 16
                implicitHeight: pencil.height + 16
                radius: 8
                color: Qt.rgba(TarvoTheme.fieldBorder.r, TarvoTheme.fieldBorder.g,
                               TarvoTheme.fieldBorder.b, 0.3)

                Icon {
                    id: pencil
                    anchors.centerIn: parent
                    name: "pencil"
                    size: TarvoTheme.font(TarvoFont.Body, Font.Medium, 24).pixelSize
                    color: TarvoTheme.tint
                    mirrored: true
                }
            }
        }
        Rectangle {
            objectName: "summaryBorder"
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.color: TarvoTheme.fieldBorder
            border.width: 1
        }
    }
}
