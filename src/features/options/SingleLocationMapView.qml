pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The map sheet of an offer: "Map" with a close button over a map of the pick-up and drop-off
// as pins. Each time it comes on screen it opens on the pick-up again (on the drop-off when
// the pick-up has no coordinates); without any place to show, a short note stands instead.
Rectangle {
    id: root

    required property vehicle vehicle

    signal dismissRequested

    function showOpeningRegion() {
        if (places.hasCentre && mapView.item)
            mapView.item.showRegion(places.centreLatitude, places.centreLongitude, // qmllint disable type
                                    places.openingSpan, places.openingSpan)
    }

    implicitWidth: 390
    implicitHeight: 700
    color: TarvoTheme.background
    onVisibleChanged: if (root.visible) root.showOpeningRegion()
    Component.onCompleted: root.showOpeningRegion()
    Keys.onEscapePressed: root.dismissRequested()

    PickupMapPlaces {
        id: places
        vehicle: root.vehicle
        onVehicleChanged: root.showOpeningRegion()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: TarvoTheme.spacingS

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            Text {
                Layout.fillWidth: true
                text: Localized.tr("showMapModalTitle", "Map")
                textFormat: Text.PlainText
                // Set, so that a right-to-left layout mirrors it to the right.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font: TarvoTheme.font(TarvoFont.Title, Font.Bold)
                color: TarvoTheme.text
                Accessible.role: Accessible.Heading
            }
            IconButton {
                objectName: "mapCloseButton"
                implicitWidth: Math.max(44, iconSize + 20)
                implicitHeight: Math.max(44, iconSize + 20)
                text: Localized.tr("accessibilityCloseButton", "Close")
                iconName: "xmark"
                iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
                onClicked: root.dismissRequested()
            }
        }

        // A Repeater rather than a Loader: Qt 6.4 refuses components of bound files there.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Repeater {
                id: mapView
                readonly property Item item: mapView.count > 0 ? mapView.itemAt(0) : null
                model: places.hasCentre ? 1 : 0
                delegate: TileMapView {
                    id: mapDelegate
                    objectName: "pickupMap"
                    anchors.fill: parent
                    pins: places.pins
                    Component.onCompleted: mapDelegate.showRegion(
                        places.centreLatitude, places.centreLongitude, places.openingSpan,
                        places.openingSpan)
                }
            }

            Text {
                objectName: "mapUnavailableText"
                anchors.fill: parent
                anchors.margins: TarvoTheme.spacingL
                visible: !places.hasCentre
                text: Localized.tr("showMapModalUnavailable", "Map not available")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.secondaryText
            }
        }
    }
}
