pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A short price: the symbol and the amount without trailing zeros ("€12.5", "€12").
Text {
    id: root

    property string symbol
    property real amount

    text: PriceFormatter.formattedPrice(root.symbol, root.amount)
    textFormat: Text.PlainText
}
