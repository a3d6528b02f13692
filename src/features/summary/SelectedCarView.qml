pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The chosen car: its name with the "or similar" note, its detail rows (doors, seats, mileage,
// gears, fuel) beside its picture, and the vendor's logo with the fuel policy. Without a car it
// shows nothing and takes no space. Pictures come only from https addresses; each shows a
// spinner while it loads and a note when it cannot be loaded.
ColumnLayout {
    id: root

    required property vehicle vehicle
    property bool hasVehicle: true

    readonly property string orSimilarText: ResultsDisplay.orSimilarLine(root.vehicle)

    visible: root.hasVehicle
    spacing: 20

    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        TextMetrics {
            id: nameMetrics
            font: carName.font
            text: carName.text
        }
        Text {
            id: carName
            objectName: "carName"
            // As wide as the name on one line (a wrapped Text reports its wrapped width).
            Layout.maximumWidth: Math.ceil(nameMetrics.advanceWidth) + 1
            Layout.fillWidth: true
            text: root.vehicle.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            color: TarvoTheme.text
        }
        Text {
            objectName: "carSimilar"
            Layout.fillWidth: true
            text: root.orSimilarText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
            color: TarvoTheme.fieldBorder
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        RowLayout {
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS

            VehicleSpecs {
                objectName: "selectedCarSpecs"
                Layout.alignment: Qt.AlignVCenter
                vehicle: root.vehicle
            }
            Item { Layout.fillWidth: true }
            RemoteImageSlot {
                id: carPicture
                objectName: "selectedCarPicture"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 200
                // Whole at its width, whatever its shape.
                Layout.preferredHeight: carPicture.fittedHeight
                waitingHeight: 120
                source: root.hasVehicle ? root.vehicle.pictureUrl : ""
                Accessible.role: Accessible.Graphic
                Accessible.name: root.vehicle.name
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 60

            RemoteImageSlot {
                id: vendorLogo
                objectName: "selectedCarVendorLogo"
                Layout.alignment: Qt.AlignBottom
                Layout.preferredWidth: 60
                Layout.preferredHeight: vendorLogo.fittedHeight
                waitingHeight: 40
                source: root.hasVehicle ? root.vehicle.vendorImageUrl : ""
                Accessible.role: Accessible.Graphic
                Accessible.name: root.vehicle.vendorName
            }
            Text {
                objectName: "fuelPolicyName"
                Layout.alignment: Qt.AlignBottom
                Layout.fillWidth: true
                visible: SummaryDisplay.hasFuelPolicyName(root.vehicle)
                text: SummaryDisplay.fuelPolicyNameText(root.vehicle)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                color: TarvoTheme.text
            }
            Item {
                Layout.fillWidth: true
                visible: !SummaryDisplay.hasFuelPolicyName(root.vehicle)
            }
        }
    }
}
