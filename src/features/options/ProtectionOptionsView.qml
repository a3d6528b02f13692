pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The protection bundles of the car's costs as cards, in the answer's order; the card of the
// chosen bundle has its radio on. A tap chooses that bundle in the selection and nothing else.
// The cards are placed by a Column: a layout holding a Repeater, itself in a layout, can be
// left unarranged by cards that arrive while the screen is built a few objects per frame.
Column {
    id: root

    required property SelectionViewModel selection
    required property CostsViewModel costs

    spacing: TarvoTheme.spacingS

    Repeater {
        model: root.costs && root.costs.hasCosts ? root.costs.costs.bundles : []
        delegate: ButtonBase {
            id: card
            required property extrasBundle modelData
            required property int index
            readonly property bool isSelected: root.selection.hasBundleCode
                                               && root.selection.bundleCode === card.modelData.code

            objectName: "bundleCard_" + card.index
            width: root.width
            padding: TarvoTheme.spacingL
            focusPolicy: Qt.StrongFocus
            focusRadius: 12
            Accessible.role: Accessible.RadioButton
            Accessible.name: card.modelData.text.name // qmllint disable type
            Accessible.checkable: true
            Accessible.checked: card.isSelected
            onClicked: root.selection.selectBundle(card.modelData)

            background: Rectangle {
                radius: 12
                color: card.down ? TarvoTheme.groupedBackground : "transparent"
                border.color: TarvoTheme.fieldBorder
                border.width: 1
            }
            contentItem: ColumnLayout {
                spacing: 20

                RowLayout {
                    Layout.fillWidth: true
                    spacing: TarvoTheme.spacingS

                    Icon {
                        name: "star.circle"
                        size: TarvoTheme.font(TarvoFont.Body, Font.Medium, 30).pixelSize
                        color: TarvoTheme.tint
                        mirrored: true
                    }
                    // A plain column: the wrapped name takes its height from the width it ends
                    // up with, where a layout could keep the height of a narrower first pass.
                    Column {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: TarvoTheme.spacingS

                        Text {
                            objectName: "bundleName"
                            width: parent.width
                            text: card.modelData.text.name // qmllint disable type
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: TarvoTheme.font(TarvoFont.Headline, Font.Bold)
                            color: TarvoTheme.text
                        }
                        PriceText {
                            objectName: "bundlePrice"
                            width: parent.width
                            symbol: card.modelData.bundlePrice.cost.symbol // qmllint disable type
                            amount: card.modelData.bundlePrice.cost.amount // qmllint disable type
                            horizontalAlignment: Text.AlignLeft
                            font: TarvoTheme.font(TarvoFont.Subheadline, Font.Bold)
                            color: TarvoTheme.text
                        }
                    }
                    RadioButtonView {
                        objectName: "bundleRadio"
                        Layout.alignment: Qt.AlignTop
                        isSelected: card.isSelected
                        // The whole card chooses; the radio only shows the choice.
                        enabled: false
                        Accessible.name: card.Accessible.name
                    }
                }
                BundleExclusivesListView {
                    Layout.fillWidth: true
                    visible: card.modelData.exclusiveNames.length > 0
                    bundleExclusives: card.modelData.exclusiveNames
                }
            }
        }
    }
}
