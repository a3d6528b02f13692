pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The price breakdown of a booking: the car and its price (with the price before the discount
// struck out), the rental days, the fees, the chosen protection with its information button,
// the extras and, when the summary has one, the total. It computes nothing but the line total
// of an extra.
ColumnLayout {
    id: root

    property rentalCostsSummary rentalCostsSumary
    // Without a summary only the heading, "0.00" and the divider are shown.
    property bool hasSummary: true

    readonly property bool hasVehicle: root.hasSummary && root.rentalCostsSumary.hasVehicle
    readonly property var fees: root.hasSummary ? root.rentalCostsSumary.fees : []
    readonly property var extras: root.hasSummary
                                  ? root.rentalCostsSumary.shownExtras(false) : []

    // The green of a fee that is part of the rate (the theme has no green of its own yet).
    readonly property color includedColor: "#248a3d"

    // The information button of the protection row was pressed.
    signal selectedProtectionAction

    spacing: 20

    Text {
        objectName: "costsHeading"
        Layout.fillWidth: true
        text: Localized.tr("summaryTotalHeading", "Your rental")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title3, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        // Anchored rather than in a row layout: there, the wrapped name kept the height of a
        // narrower pass, floated above its line and pushed the price onto the days below.
        Item {
            objectName: "carRow"
            Layout.fillWidth: true
            implicitHeight: Math.max(carText.visible ? carText.height : 0, prices.height)

            Text {
                id: carText
                objectName: "costsCarText"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                // From the card's width, known before the rows are laid out: the name wraps
                // once, at its final width.
                width: Math.max(0, root.width - prices.width - TarvoTheme.spacingS)
                visible: root.hasVehicle
                text: root.hasVehicle ? SummaryDisplay.carText(root.rentalCostsSumary.vehicle) : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
            }
            Column {
                id: prices
                // The trailing edge: the left one when mirrored.
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: TarvoTheme.spacingXS

                Text {
                    objectName: "comparisonPrice"
                    anchors.right: parent.right
                    visible: root.hasSummary && root.rentalCostsSumary.hasComparisonPrice
                    text: visible ? SummaryDisplay.priceText(root.rentalCostsSumary.comparisonPrice) // qmllint disable type
                                  : ""
                    textFormat: Text.PlainText
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.Bold)
                    color: TarvoTheme.error
                    Accessible.name: text

                    CustomStrikethroughLine {}
                }
                Text {
                    objectName: "vehiclePrice"
                    anchors.right: parent.right
                    text: root.hasSummary && root.rentalCostsSumary.hasVehiclePrice
                          ? SummaryDisplay.priceText(root.rentalCostsSumary.vehiclePrice) : "0.00" // qmllint disable type
                    textFormat: Text.PlainText
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.Bold)
                    color: TarvoTheme.text
                }
            }
        }

        Text {
            objectName: "rentalDays"
            Layout.fillWidth: true
            visible: root.hasVehicle
            text: Localized.summaryTotalFromPriceLabel(root.rentalCostsSumary.vehicle.duration) // qmllint disable type
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
            color: TarvoTheme.text
        }

        // Rows made by a Repeater are placed by a Column: laid out by the ColumnLayout, their
        // wrapped names kept the height of the first, zero-width pass.
        Column {
            Layout.fillWidth: true
            visible: root.fees.length > 0
            spacing: 16

            Repeater {
                model: root.fees

                RowLayout {
                    id: feeRow
                    required property rentalFee modelData

                    objectName: "feeRow"
                    width: parent.width
                    spacing: TarvoTheme.spacingS
                    Accessible.role: Accessible.StaticText
                    Accessible.name: feeName.sourceText + ", " + feeAmount.text

                    // A word too long for the room the amount leaves breaks with a hyphen.
                    HyphenableText {
                        id: feeName
                        objectName: "feeName"
                        Layout.fillWidth: true
                        sourceText: feeRow.modelData.name
                        onlyWordsTooWide: true
                        horizontalAlignment: Text.AlignLeft
                        font: TarvoTheme.defaultFont()
                        color: TarvoTheme.text
                    }
                    Text {
                        id: feeAmount
                        objectName: "feeAmount"
                        text: feeRow.modelData.includedInRate
                              ? Localized.tr("summaryTotalIncludedLabel", "Included")
                              : SummaryDisplay.priceText(feeRow.modelData.amount) // qmllint disable type
                        textFormat: Text.PlainText
                        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                        color: feeRow.modelData.includedInRate ? root.includedColor : TarvoTheme.text
                    }
                }
            }
        }

        Rectangle {
            objectName: "costsDivider"
            Layout.fillWidth: true
            implicitHeight: 1
            color: TarvoTheme.separator
        }

        RowLayout {
            objectName: "bundleRow"
            Layout.fillWidth: true
            visible: root.hasSummary && root.rentalCostsSumary.hasSelectedBundle
            spacing: 6

            TextMetrics {
                id: bundleNameMetrics
                font: bundleName.font
                text: bundleName.sourceText
            }
            // A word of the name too long for the room the price leaves breaks with a hyphen.
            HyphenableText {
                id: bundleName
                objectName: "bundleName"
                // As wide as the name on one line (a wrapped Text reports its wrapped width), so
                // the information button stands right after it.
                Layout.maximumWidth: Math.ceil(bundleNameMetrics.advanceWidth) + 1
                Layout.fillWidth: true
                sourceText: root.rentalCostsSumary.selectedBundle.name
                onlyWordsTooWide: true
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
            }
            IconButton {
                objectName: "bundleInfoButton"
                focusPolicy: Qt.StrongFocus
                padding: 2
                text: root.rentalCostsSumary.selectedBundle.name
                iconName: "info.circle"
                iconSize: TarvoTheme.font(TarvoFont.Body, Font.Medium, 18).pixelSize
                iconColor: TarvoTheme.fieldBorder
                onClicked: root.selectedProtectionAction()
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "bundlePrice"
                text: SummaryDisplay.priceText(root.rentalCostsSumary.selectedBundle.bundlePrice.cost) // qmllint disable type
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                color: TarvoTheme.text
            }
        }

        Column {
            Layout.fillWidth: true
            visible: root.extras.length > 0
            spacing: 16

            Repeater {
                model: root.extras

                RentalCostsSummaryCellView {
                    required property extra modelData

                    objectName: "extraRow"
                    width: parent.width
                    extra: modelData
                }
            }
        }
    }

    ColumnLayout {
        objectName: "totalSection"
        Layout.fillWidth: true
        visible: root.hasSummary && root.rentalCostsSumary.hasCurrentTotalCost
        spacing: 16

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: TarvoTheme.separator
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS
            Accessible.role: Accessible.StaticText
            Accessible.name: totalLabel.text + ", " + totalAmount.text

            Text {
                id: totalLabel
                Layout.fillWidth: true
                text: Localized.tr("summaryTotalTotalLabel", "Total")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.font(TarvoFont.Headline, Font.DemiBold)
                color: TarvoTheme.text
            }
            Text {
                id: totalAmount
                objectName: "totalAmount"
                text: SummaryDisplay.priceText(root.rentalCostsSumary.currentTotalCost) // qmllint disable type
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Headline, Font.DemiBold)
                color: TarvoTheme.text
            }
        }
    }
}
