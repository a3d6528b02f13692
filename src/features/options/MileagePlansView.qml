pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The offer's mileage plans as bordered cards with a radio each: a tap on a card's content or
// on its radio chooses that plan in the selection. A single plan is no choice, so fewer than two
// draw nothing; an empty entry of the list gets no card.
Column {
    id: root

    // MileagePlan values, empty entries as null.
    required property var mileagePlans
    required property SelectionViewModel selectionViewModel

    spacing: TarvoTheme.spacingS

    // Counted rather than handed the list: a choice publishes the plans anew, and the cards
    // then stay (and the focus with them) while each reads its plan again.
    Repeater {
        model: root.mileagePlans.length >= 2 ? root.mileagePlans.length : 0

        ButtonBase {
            id: card
            required property int index
            readonly property var plan: root.mileagePlans[card.index]
            readonly property bool isPlan: card.plan !== null && card.plan !== undefined
            readonly property bool chosen: card.isPlan && card.plan.selected
            readonly property string priceText: card.isPlan
                ? PriceFormatter.twoDecimalPrice(card.plan.cost.symbol, card.plan.cost.amount)
                : ""

            function choose() {
                root.selectionViewModel.selectMileagePlan(card.plan.code)
            }

            objectName: "mileagePlan_" + index
            width: root.width
            visible: card.isPlan
            padding: TarvoTheme.spacingL
            // Only the content chooses: the margin between it and the border takes no tap, which
            // goes on to what lies below (the page, to scroll).
            containmentMask: card.contentItem
            focusPolicy: Qt.StrongFocus
            focusRadius: 12
            Accessible.role: Accessible.RadioButton
            Accessible.checkable: true
            Accessible.checked: card.chosen
            Accessible.name: card.isPlan ? card.plan.name + ", " + card.priceText : ""
            onClicked: card.choose()

            background: Rectangle {
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: TarvoTheme.fieldBorder
            }
            contentItem: RowLayout {
                spacing: TarvoTheme.spacingS
                opacity: card.down ? 0.6 : 1

                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "gauge.medium"
                    size: TarvoTheme.font(TarvoFont.Body, Font.Normal, 32).pixelSize
                    color: TarvoTheme.fieldBorder
                    mirrored: true
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: TarvoTheme.spacingS

                    Text {
                        objectName: "planName"
                        Layout.fillWidth: true
                        text: card.isPlan ? card.plan.name : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: TarvoTheme.font(TarvoFont.Body, Font.Medium, 16)
                        color: TarvoTheme.text
                    }
                    Text {
                        objectName: "planPrice"
                        Layout.fillWidth: true
                        text: card.priceText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                        color: TarvoTheme.text
                    }
                }
                RadioButtonView {
                    objectName: "planRadio"
                    Layout.alignment: Qt.AlignTop
                    isSelected: card.chosen
                    // The card is the plan's one stop for Tab; the radio answers taps only.
                    focusPolicy: Qt.NoFocus
                    Accessible.name: card.Accessible.name
                    onClicked: card.choose()
                }
            }
        }
    }
}
