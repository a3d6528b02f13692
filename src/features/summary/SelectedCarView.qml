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
            text: carName.sourceText
        }
        // A word of the name too long for its share of the line (a narrow phone at a large text
        // size) breaks with a hyphen.
        HyphenableText {
            id: carName
            objectName: "carName"
            // As wide as the name on one line (a wrapped Text reports its wrapped width).
            Layout.maximumWidth: Math.ceil(nameMetrics.advanceWidth) + 1
            Layout.fillWidth: true
            sourceText: root.vehicle.name
            onlyWordsTooWide: true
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
            color: TarvoTheme.secondaryText
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        RowLayout {
            id: featureRow
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS

            VehicleSpecs {
                id: featureChips
                objectName: "selectedCarFeatures"
                Layout.alignment: Qt.AlignVCenter
                vehicle: root.vehicle
            }
            Item { Layout.fillWidth: true }
            // A picture that cannot be loaded leaves why, whole, in the room beside the details.
            // At a large text size the details take the room they need and the picture what is
            // left of its 200 points.
            RemoteImageSlot {
                id: carPicture
                objectName: "selectedCarPicture"
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: !carPicture.failed
                Layout.minimumWidth: carPicture.failed ? carPicture.noteWidth : 1
                Layout.maximumWidth: carPicture.failed ? carPicture.noteWidth : 200
                Layout.preferredWidth: carPicture.failed ? carPicture.noteWidth : 200
                Layout.preferredHeight: carPicture.failed ? carPicture.noteHeight
                                                          : carPicture.fittedHeight
                noteMaximumWidth: Math.max(1, featureRow.width - featureChips.implicitWidth
                                              - 2 * featureRow.spacing)
                waitingHeight: 120
                source: root.hasVehicle ? root.vehicle.pictureUrl : ""
                Accessible.role: Accessible.Graphic
                Accessible.name: root.vehicle.name
            }
        }
        RowLayout {
            id: vendorRow
            Layout.fillWidth: true
            spacing: 60

            // A logo that cannot be loaded leaves why, whole: beside the fuel policy it shares
            // the row with it.
            RemoteImageSlot {
                id: vendorLogo
                objectName: "selectedCarVendorLogo"
                Layout.alignment: Qt.AlignBottom
                Layout.preferredWidth: vendorLogo.failed ? vendorLogo.noteWidth : 60
                Layout.preferredHeight: vendorLogo.failed ? vendorLogo.noteHeight
                                                          : vendorLogo.fittedHeight
                noteMaximumWidth: Math.max(1, SummaryDisplay.hasFuelPolicyName(root.vehicle)
                                              ? (vendorRow.width - vendorRow.spacing) / 2
                                              : vendorRow.width - vendorRow.spacing)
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
