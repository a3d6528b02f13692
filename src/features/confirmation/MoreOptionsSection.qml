pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// "More options": the vendor's app, its support and changing the booking. None of them leads
// anywhere yet; the rows are buttons without an action.
ColumnLayout {
    id: root

    required property string vendorName

    spacing: TarvoTheme.spacingL

    Text {
        Layout.fillWidth: true
        text: Localized.tr("bookedVendorLinksHeading", "More options")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font: TarvoTheme.font(TarvoFont.Title3, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
    ConfirmationLinkRow {
        objectName: "downloadAppRow"
        Layout.fillWidth: true
        iconName: "square.and.arrow.down"
        text: Localized.vendorBookedApp(root.vendorName)
    }
    ConfirmationLinkRow {
        objectName: "contactSupportRow"
        Layout.fillWidth: true
        iconName: "info.bubble"
        text: Localized.tr("vendorBookedSupport", "Contact support")
    }
    ConfirmationLinkRow {
        objectName: "editBookingRow"
        Layout.fillWidth: true
        iconName: "pencil"
        text: Localized.tr("vendorBookedModify", "Edit booking")
    }
}
