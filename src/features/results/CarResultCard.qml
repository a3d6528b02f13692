pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One offered car: its name and "or similar" line with the information button, the feature chips
// beside the picture, the supplier's logo beside the price, and "View deal". While `redacted`
// (the loading placeholders) texts and pictures are drawn as grey blocks and nothing reacts.
Item {
    id: root

    required property vehicle vehicle
    property bool redacted: false

    // The information button and "View deal".
    signal getImportantInfo
    signal action

    implicitWidth: 358
    implicitHeight: column.implicitHeight

    Rectangle {
        objectName: "cardOutline"
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.color: TarvoTheme.systemGray
        border.width: 1
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: TarvoTheme.spacingS

        // The name, the class line and the information button.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: TarvoTheme.spacingL
            Layout.bottomMargin: 0
            spacing: TarvoTheme.spacingS

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 2

                RedactableText {
                    objectName: "carName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    redacted: root.redacted
                    text: root.vehicle.name
                    wrapMode: Text.Wrap
                    font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                }
                RedactableText {
                    objectName: "orSimilarLine"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    redacted: root.redacted
                    text: ResultsDisplay.orSimilarLine(root.vehicle)
                    wrapMode: Text.Wrap
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
                    textColor: TarvoTheme.secondaryText
                }
            }
            IconButton {
                objectName: "importantInfoButton"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 32
                implicitHeight: 32
                enabled: !root.redacted
                text: Localized.tr("termsAndConditionsLinkTitle", "Important info")
                iconName: "info.circle"
                iconSize: 24
                onClicked: root.getImportantInfo()
            }
        }

        // The spec chips and the picture.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: TarvoTheme.spacingL
            Layout.rightMargin: TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            VehicleSpecs {
                objectName: "vehicleSpecs"
                Layout.alignment: Qt.AlignVCenter
                vehicle: root.vehicle
                redacted: root.redacted
            }
            Item { Layout.fillWidth: true }
            RemoteImageSlot {
                objectName: "carPicture"
                Layout.preferredWidth: Math.min(200, column.width * 0.5)
                Layout.preferredHeight: Layout.preferredWidth * 0.6
                source: root.vehicle.pictureUrl
                redacted: root.redacted
            }
        }

        // The supplier's logo and the price.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: TarvoTheme.spacingL
            Layout.topMargin: 0
            Layout.bottomMargin: 0
            spacing: TarvoTheme.spacingS

            RemoteImageSlot {
                objectName: "vendorLogo"
                Layout.alignment: Qt.AlignBottom
                Layout.preferredWidth: 100
                Layout.preferredHeight: 60
                source: root.vehicle.vendorImageUrl
                redacted: root.redacted
            }
            Item { Layout.fillWidth: true }
            ColumnLayout {
                Layout.alignment: Qt.AlignBottom
                spacing: 2

                RedactableText {
                    objectName: "priceText"
                    Layout.alignment: Qt.AlignRight
                    visible: text.length > 0
                    redacted: root.redacted
                    text: ResultsDisplay.priceText(root.vehicle)
                    font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                }
                RedactableText {
                    objectName: "daysText"
                    Layout.alignment: Qt.AlignRight
                    redacted: root.redacted
                    text: Localized.resultsFromPriceLabel(root.vehicle.duration) // qmllint disable type
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
                    textColor: TarvoTheme.secondaryText
                }
            }
        }

        PrimaryButton {
            objectName: "viewDealButton"
            Layout.fillWidth: true
            Layout.leftMargin: TarvoTheme.spacingL
            Layout.rightMargin: TarvoTheme.spacingL
            Layout.bottomMargin: TarvoTheme.spacingL
            Layout.topMargin: TarvoTheme.spacingS
            text: Localized.tr("resultsSelectVehicleButton", "View deal")
            enabled: !root.redacted
            opacity: root.redacted ? 0.4 : 1
            onClicked: root.action()
        }
    }
}
