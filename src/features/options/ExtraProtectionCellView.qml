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

    // The focus that a stepper button dropped as it turned off (plus at the maximum, minus at 0),
    // owed to the other one, which can step back. The owner may store the quantity and the
    // maximum in either order: as plus turns off at the maximum, minus may still be off for the
    // old quantity, so the debt waits until a button is on again rather than being settled, or
    // lost, at that moment.
    property Item _owedTo: null
    property Item _owedBy: null
    property int _owedReason: Qt.OtherFocusReason

    // `step` has turned off under the focus; `partner` is the other button.
    function _oweFocus(step, partner, reason) {
        root._owedBy = step
        root._owedTo = partner
        root._owedReason = reason
        root._payOwedFocus()
    }

    function _payOwedFocus() {
        if (!root._owedBy)
            return
        // Owed only while the focus stays where it fell, on the screen around the card: a tap or
        // a key that has taken it elsewhere meanwhile leaves it there.
        const current = root.Window.activeFocusItem
        if (current && !SheetArea.contains(current, root) && !SheetArea.contains(root, current)) {
            root._owedBy = null
            return
        }
        const to = root._owedTo.enabled ? root._owedTo : root._owedBy.enabled ? root._owedBy : null
        if (!to)
            return
        root._owedBy = null
        to.forceActiveFocus(root._owedReason)
    }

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

        // The stepper beside the name while each of the name's words, and the price under it,
        // fit the room it leaves. Where one would have to break or run under the stepper (a long
        // name or price at a large text size on a narrow phone), the stepper goes under the name
        // and its price, at the trailing end, where the other rows' steppers stand, and the name
        // takes the whole line. Each width is rounded up, as the layout rounds the cells it gives
        // them.
        GridLayout {
            id: heading
            readonly property bool sideBySide: Math.ceil(Math.max(nameWords.widestWord(root.name),
                                                                  unitPrice.implicitWidth))
                                               + heading.columnSpacing
                                               + Math.ceil(stepper.implicitWidth) <= heading.width

            Layout.fillWidth: true
            Layout.bottomMargin: TarvoTheme.spacingL
            columns: heading.sideBySide ? 2 : 1
            columnSpacing: TarvoTheme.spacingS
            rowSpacing: TarvoTheme.spacingS

            // A plain column: each wrapped text takes its height from the width it ends up with,
            // where a layout could keep the height of a narrower first pass.
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: TarvoTheme.spacingS

                // A word too long for the whole row breaks with a hyphen.
                HyphenableText {
                    id: nameText
                    objectName: "extraName"
                    width: parent.width
                    sourceText: root.name
                    onlyWordsTooWide: true
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                    color: TarvoTheme.text
                }
                Text {
                    id: unitPrice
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
                id: stepper
                Layout.alignment: Qt.AlignTop | Qt.AlignRight
                spacing: TarvoTheme.spacingS

                StepButton {
                    id: decrease
                    objectName: "extraDecrease"
                    symbol: "minus.rectangle"
                    accessibleName: Localized.tr("decreaseQuantityLabel", "Decrease") + " " + root.name
                    enabled: root.quantity > 0
                    onClicked: root.quantityRequested(root.quantity - 1)
                    onFocusDropped: reason => root._oweFocus(decrease, increase, reason)
                    onEnabledChanged: root._payOwedFocus()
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
                    symbol: "plus.rectangle"
                    accessibleName: Localized.tr("increaseQuantityLabel", "Increase") + " " + root.name
                    enabled: root.canIncrease
                    onClicked: root.quantityRequested(root.quantity + 1)
                    onFocusDropped: reason => root._oweFocus(increase, decrease, reason)
                    onEnabledChanged: root._payOwedFocus()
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

    WordMetrics {
        id: nameWords
        font: nameText.font
    }

    component StepButton: IconButton {
        id: step

        property string symbol
        property string accessibleName
        // Whether the focus came by keyboard, so that it shows its ring.
        property bool _keyboardFocus: false

        // The button has turned off under the focus, which came by `reason`.
        signal focusDropped(int reason)

        implicitWidth: Math.max(36, step.iconSize + 6)
        implicitHeight: Math.max(36, step.iconSize + 6)
        focusPolicy: Qt.StrongFocus
        focusRadius: TarvoTheme.radiusS
        // A key held on it steps on, to the limit.
        repeatsWhileHeld: true
        text: step.accessibleName
        iconName: step.symbol
        iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 30).pixelSize
        iconColor: step.enabled ? TarvoTheme.tint : TarvoTheme.fieldBorder

        onVisualFocusChanged: {
            if (step.visualFocus)
                step._keyboardFocus = true
        }
        // A button that turns disabled under the focus would drop it out of the card, and the
        // next Tab would start at the top of the screen: the card owes it to the other button.
        onActiveFocusChanged: {
            if (step.activeFocus)
                step._keyboardFocus = step.visualFocus
            else if (!step.enabled)
                step.focusDropped(step._keyboardFocus ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
    }
}
