pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// Two loyalty numbers, kept exactly as typed: no pattern, no length check, no message.
ColumnLayout {
    id: root

    required property CheckoutViewModel checkout

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        // As the driver's heading: read whole at any text size.
        HyphenableText {
            Layout.fillWidth: true
            sourceText: Localized.tr("checkoutPageLoyaltyProgramTitle", "Loyalty program")
            onlyWordsTooWide: true
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Title2, Font.DemiBold)
            color: TarvoTheme.text
            Accessible.role: Accessible.Heading
        }
        Text {
            Layout.fillWidth: true
            text: Localized.tr("checkoutPageLoyaltyProgramHeading",
                               "Add your loyalty program and earn points on your purchase")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
            color: TarvoTheme.text
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: fields.implicitHeight
        radius: 24
        color: "transparent"
        border.color: TarvoTheme.fieldBorder
        border.width: 1

        Column {
            id: fields
            width: parent.width

            TextFieldView {
                id: partner
                objectName: "partnerLoyaltyField"
                width: parent.width
                placeholder: Localized.tr("checkoutPagePartnerLoyaltyTierLabel", "Flight loyalty")
                text: root.checkout.partnerLoyaltyNumber
                Accessible.name: partner.placeholder
                onTextChanged: root.checkout.partnerLoyaltyNumber = partner.text
            }
            Rectangle {
                width: parent.width
                height: 1
                color: TarvoTheme.fieldBorder
            }
            TextFieldView {
                id: supplier
                objectName: "supplierLoyaltyField"
                width: parent.width
                placeholder: Localized.tr("checkoutPageSupplierLoyaltyTierLabel",
                                          "Car rental loyalty")
                text: root.checkout.supplierLoyaltyNumber
                Accessible.name: supplier.placeholder
                onTextChanged: root.checkout.supplierLoyaltyNumber = supplier.text
            }
        }
    }
}
