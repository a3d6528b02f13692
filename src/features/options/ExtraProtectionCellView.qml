pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One extra as a bordered card: its name, unit price and description beside a quantity
// stepper. It keeps no quantity of its own: a step asks the owner for the new quantity, and the
// owner's list comes back with it. Minus stops at 0 and plus at the extra's maximum.
Rectangle {
    id: root

    // The roles of an ExtrasListModel row; unitPrice is the Cost of one unit.
    required property string name
    required property string description
    required property var unitPrice
    required property int quantity
    required property bool canIncrease

    // Minus or plus was tapped: the quantity the owner should store.
    signal quantityRequested(int quantity)

    implicitHeight: column.implicitHeight + 2 * TarvoTheme.spacingL
    radius: 12
    color: "transparent"
    border.color: TarvoTheme.fieldBorder
    border.width: 1

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: TarvoTheme.spacingL
        spacing: TarvoTheme.spacingS

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            // A plain column: each wrapped text takes its height from the width it ends up with,
            // where a layout could keep the height of a narrower first pass.
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: TarvoTheme.spacingS

                Text {
                    objectName: "extraName"
                    width: parent.width
                    text: root.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                    color: TarvoTheme.text
                }
                Text {
                    objectName: "extraUnitPrice"
                    width: parent.width
                    text: PriceFormatter.twoDecimalPrice(root.unitPrice.symbol, root.unitPrice.amount)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                    color: TarvoTheme.text
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignTop
                spacing: TarvoTheme.spacingS

                StepButton {
                    id: decrease
                    objectName: "extraDecrease"
                    partner: increase
                    symbol: "minus.rectangle"
                    accessibleName: Localized.tr("decreaseQuantityLabel", "Decrease") + " " + root.name
                    enabled: root.quantity > 0
                    onClicked: root.quantityRequested(root.quantity - 1)
                }
                Text {
                    objectName: "extraQuantity"
                    Layout.preferredWidth: 30
                    text: String(root.quantity)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: TarvoTheme.defaultFont()
                    color: TarvoTheme.text
                }
                StepButton {
                    id: increase
                    objectName: "extraIncrease"
                    partner: decrease
                    symbol: "plus.rectangle"
                    accessibleName: Localized.tr("increaseQuantityLabel", "Increase") + " " + root.name
                    enabled: root.canIncrease
                    onClicked: root.quantityRequested(root.quantity + 1)
                }
            }
        }
        Text {
            objectName: "extraDescription"
            Layout.fillWidth: true
            visible: root.description.length > 0
            text: root.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
        }
    }

    component StepButton: IconButton {
        id: step

        property string symbol
        property string accessibleName
        // The other button of the stepper.
        property Item partner
        // Whether the focus came by keyboard, so that it shows its ring.
        property bool _keyboardFocus: false

        implicitWidth: Math.max(36, step.iconSize + 6)
        implicitHeight: Math.max(36, step.iconSize + 6)
        focusPolicy: Qt.StrongFocus
        focusRadius: TarvoTheme.radiusS
        text: step.accessibleName
        iconName: step.symbol
        iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 30).pixelSize
        iconColor: step.enabled ? TarvoTheme.tint : TarvoTheme.fieldBorder

        onVisualFocusChanged: {
            if (step.visualFocus)
                step._keyboardFocus = true
        }
        // A button that turns disabled under the focus (plus at the maximum, minus at 0) would
        // drop it out of the card, and the next Tab would start at the top of the screen: the
        // focus goes over to the other button instead, which can step back.
        onActiveFocusChanged: {
            if (step.activeFocus) {
                step._keyboardFocus = step.visualFocus
            } else if (!step.enabled && step.partner && step.partner.enabled) {
                step.partner.forceActiveFocus(step._keyboardFocus ? Qt.TabFocusReason
                                                                  : Qt.OtherFocusReason)
            }
        }
    }
}
