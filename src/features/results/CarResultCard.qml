pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One offered car: its name and "or similar" line with the information button, the feature chips
// beside the picture, the supplier's logo beside the price, and "View deal". While `redacted`
// (the loading placeholders) texts and pictures are drawn as grey blocks; the two buttons stay
// in their place and take a tap, which does nothing, as a card without actions does.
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
        // Padded all round, as the logo and price row is: with the column's spacing, 24 points
        // part each row from the next.
        RowLayout {
            objectName: "titleRow"
            Layout.fillWidth: true
            Layout.margins: TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: TarvoTheme.spacingS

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
                implicitWidth: Math.max(32, iconSize)
                implicitHeight: Math.max(32, iconSize)
                text: Localized.tr("termsAndConditionsLinkTitle", "Important info")
                iconName: "info.circle"
                // 24 at the standard text size, scaled with the text.
                iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
                iconColor: root.redacted ? TarvoTheme.shimmerBase : TarvoTheme.systemGray
                onClicked: {
                    if (!root.redacted)
                        root.getImportantInfo()
                }
            }
        }

        // The feature chips and the picture.
        RowLayout {
            id: featureRow
            objectName: "featureRow"
            Layout.fillWidth: true
            Layout.leftMargin: TarvoTheme.spacingL
            Layout.rightMargin: TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            VehicleSpecs {
                id: featureChips
                objectName: "vehicleFeatures"
                Layout.alignment: Qt.AlignVCenter
                vehicle: root.vehicle
                redacted: root.redacted
            }
            Item { Layout.fillWidth: true }
            // 200 wide and as high as the picture's shape gives it at that width; room for the
            // spinner until it has loaded. Why it failed is read whole, beside the feature chips.
            // At a large text size the chips take the room they need and the picture what is
            // left of its 200 points.
            RemoteImageSlot {
                id: carPicture
                objectName: "carPicture"
                Layout.fillWidth: !carPicture.failed
                Layout.minimumWidth: carPicture.failed ? carPicture.noteWidth : 1
                Layout.maximumWidth: carPicture.failed ? carPicture.noteWidth : 200
                Layout.preferredWidth: carPicture.failed ? carPicture.noteWidth : 200
                Layout.preferredHeight: carPicture.failed ? carPicture.noteHeight
                                                          : carPicture.fittedHeight
                waitingHeight: 120
                noteMaximumWidth: Math.max(1, featureRow.width - featureChips.implicitWidth
                                              - 2 * featureRow.spacing)
                source: root.vehicle.pictureUrl
                redacted: root.redacted
            }
        }

        // The supplier's logo and the price.
        RowLayout {
            id: vendorRow
            objectName: "vendorRow"
            Layout.fillWidth: true
            Layout.margins: TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            // Why the logo failed is read whole, beside the price.
            RemoteImageSlot {
                id: vendorLogo
                objectName: "vendorLogo"
                Layout.alignment: Qt.AlignBottom
                Layout.preferredWidth: vendorLogo.failed ? vendorLogo.noteWidth : 100
                Layout.preferredHeight: vendorLogo.failed ? vendorLogo.noteHeight : 60
                // Never narrower than the logo, however wide the price reads.
                noteMaximumWidth: Math.max(100, vendorRow.width - priceColumn.implicitWidth
                                                - 2 * vendorRow.spacing)
                source: root.vehicle.vendorImageUrl
                redacted: root.redacted
            }
            // The price and its line take what the logo leaves, and wrap at a large text size.
            ColumnLayout {
                id: priceColumn
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                spacing: TarvoTheme.spacingS

                // Hidden only for an amount that is no number.
                RedactableText {
                    objectName: "priceText"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    redacted: root.redacted
                    text: ResultsDisplay.priceText(root.vehicle)
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                }
                RedactableText {
                    objectName: "daysText"
                    Layout.fillWidth: true
                    redacted: root.redacted
                    text: Localized.resultsFromPriceLabel(root.vehicle.duration) // qmllint disable type
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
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
            text: Localized.tr("resultsSelectVehicleButton", "View deal")
            onClicked: {
                if (!root.redacted)
                    root.action()
            }
        }
    }
}
