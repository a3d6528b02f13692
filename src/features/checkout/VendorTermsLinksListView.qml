pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The vendor's terms documents, one row per document in the order of the costs answer; a row
// asks the checkout to show that document.
ColumnLayout {
    id: root

    required property CheckoutViewModel checkout

    spacing: 16

    Text {
        objectName: "vendorTermsHeading"
        Layout.fillWidth: true
        Layout.topMargin: TarvoTheme.spacingS
        text: Localized.termsAndConditionsLinksVendorTermsAndConditions(root.checkout.vendorName)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title2, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: root.checkout.vendorTermsModel
        delegate: Item {
            id: entry
            required property int index
            required property string label
            required property string icon
            Layout.fillWidth: true
            implicitHeight: row.implicitHeight

            ButtonBase {
                id: row
                objectName: "vendorTermsRow_" + entry.index
                width: parent.width
                padding: TarvoTheme.spacingXS
                text: entry.label
                // On the row's own edge: the sheet's list clips whatever lies outside it.
                focusRadius: TarvoTheme.radiusM
                focusOffset: 0
                background: Rectangle {
                    radius: TarvoTheme.radiusM
                    color: row.pressed ? TarvoTheme.groupedBackground : "transparent"
                }
                contentItem: RowLayout {
                    spacing: TarvoTheme.spacingS
                    Text {
                        text: entry.label
                        textFormat: Text.PlainText
                        font: TarvoTheme.font(TarvoFont.Headline, Font.Medium)
                        color: TarvoTheme.tint
                    }
                    Icon {
                        name: entry.icon
                        size: 17
                        color: TarvoTheme.tint
                        mirrored: true
                    }
                    Item { Layout.fillWidth: true }
                }
                onClicked: root.checkout.selectVendorDocument(entry.index)
            }
        }
    }
    Item { Layout.preferredHeight: TarvoTheme.spacingS }
}
