pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One extra of the price breakdown: "2x" and its name, and what that many cost.
RowLayout {
    id: root

    required property extra extra

    spacing: TarvoTheme.spacingXS
    Accessible.role: Accessible.StaticText
    Accessible.name: SummaryDisplay.quantityText(root.extra) + name.text + ", " + total.text

    Text {
        objectName: "extraQuantity"
        Layout.alignment: Qt.AlignVCenter
        // The blank after the quantity is the layout's spacing, on whichever side the name is.
        text: SummaryDisplay.quantityText(root.extra).trim()
        textFormat: Text.PlainText
        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
        color: TarvoTheme.text
    }
    Text {
        id: name
        objectName: "extraName"
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        text: root.extra.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.defaultFont()
        color: TarvoTheme.text
    }
    Text {
        id: total
        objectName: "extraPrice"
        Layout.alignment: Qt.AlignVCenter
        Layout.leftMargin: TarvoTheme.spacingS
        text: SummaryDisplay.lineTotal(root.extra)
        textFormat: Text.PlainText
        font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
        color: TarvoTheme.text
    }
}
