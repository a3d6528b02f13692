pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// Where and when the rental starts and ends: a heading with the "Map" button, and the pick-up
// and drop-off stops beside a timeline sized to them. It shows the texts of `summary` as they
// stand; the owner answers `mapRequested` by showing the map.
ColumnLayout {
    id: root

    property locationSummary summary
    // Without a summary only the heading and the line are shown.
    property bool hasSummary: false

    signal mapRequested

    spacing: 16
    // The stops keep their height while hidden, so showing them changes no height.
    onHasSummaryChanged: if (root.hasSummary) stops.lastHeight = stops.height

    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        // A word too long for the room the map button leaves (a long language at a large text
        // size on a narrow phone) breaks with a hyphen.
        HyphenableText {
            objectName: "pickupDropoffHeading"
            Layout.fillWidth: true
            sourceText: Localized.tr("summaryPickUpDropOffHeading", "Pick-up & drop-off")
            onlyWordsTooWide: true
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Title3, Font.Bold)
            color: TarvoTheme.text
            Accessible.role: Accessible.Heading
        }
        ButtonBase {
            id: mapButton
            objectName: "mapButton"
            text: Localized.tr("showMapModalTitle", "Map")
            focusPolicy: Qt.StrongFocus
            padding: TarvoTheme.spacingXS
            onClicked: root.mapRequested()

            contentItem: Row {
                spacing: TarvoTheme.spacingS
                opacity: mapButton.down ? 0.5 : 1

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.forward"
                    size: TarvoTheme.font(TarvoFont.Body, Font.Medium, 16).pixelSize
                    color: TarvoTheme.tint
                    mirrored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: mapButton.text
                    textFormat: Text.PlainText
                    font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                    color: TarvoTheme.tint
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        VerticalLineView {
            id: timeline
            objectName: "timeline"
            Layout.alignment: Qt.AlignVCenter
            // The last measured height of the stops stays while there are none.
            contentHeight: stops.lastHeight
        }
        Column {
            id: stops
            objectName: "stops"
            property real lastHeight: 0
            readonly property real availableWidth: Math.max(0, root.width - timeline.width
                                                               - TarvoTheme.spacingS)

            readonly property real naturalWidth: Math.max(pickupStop.naturalWidth,
                                                          dropoffStop.naturalWidth)

            // As wide as the wider stop on one line, right beside the line, the narrower one
            // centred; narrower where the row has not the room, the texts wrapping. Measured
            // apart from the stops, whose own width follows the width their texts are given:
            // the row's width never follows itself.
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.preferredWidth: naturalWidth
            Layout.maximumWidth: naturalWidth
            visible: root.hasSummary
            spacing: 50
            // Measured as the stops lay themselves out, not as the row sizes them: a change the
            // row makes while it arranges itself would not move the line beside them.
            onImplicitHeightChanged: if (root.hasSummary) stops.lastHeight = stops.implicitHeight
            // A summary that arrives later leaves the height as it was: measure it then too.
            onVisibleChanged: if (root.hasSummary) stops.lastHeight = stops.height
            Component.onCompleted: if (root.hasSummary) stops.lastHeight = stops.height

            PickupDropoffStop {
                id: pickupStop
                objectName: "pickupStop"
                anchors.horizontalCenter: parent.horizontalCenter
                maximumWidth: stops.availableWidth
                dateTime: root.summary.pickupDateTime
                name: root.summary.pickupLocation.name // qmllint disable type
                phone: root.summary.pickupLocation.phone // qmllint disable type
            }
            PickupDropoffStop {
                id: dropoffStop
                objectName: "dropoffStop"
                anchors.horizontalCenter: parent.horizontalCenter
                maximumWidth: stops.availableWidth
                dateTime: root.summary.dropoffDateTime
                name: root.summary.dropoffLocation.name // qmllint disable type
                phone: root.summary.dropoffLocation.phone // qmllint disable type
            }
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
