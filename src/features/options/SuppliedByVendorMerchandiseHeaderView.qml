pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// Who supplies the car: the vendor's logo, a close button when the owner can be closed, and
// "Supplied by <vendor> for you".
ColumnLayout {
    id: root

    required property vehicle vehicle
    // Shows the close button, which emits dismissRequested().
    property bool dismissible: false

    signal dismissRequested

    spacing: TarvoTheme.spacingS

    RowLayout {
        id: logoRow
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        // 100 wide and as high as the logo's shape needs once it is loaded. A logo that cannot
        // be loaded leaves why, whole, beside the close button; one without an address keeps
        // the slot's spinner.
        RemoteImageSlot {
            id: logo
            objectName: "vendorLogo"
            Layout.alignment: Qt.AlignBottom
            Layout.preferredWidth: logo.failed ? logo.noteWidth : 100
            Layout.preferredHeight: logo.failed ? logo.noteHeight : logo.fittedHeight
            waitingHeight: 40
            noteMaximumWidth: Math.max(1, logoRow.width - logoRow.spacing
                                          - (root.dismissible ? closeButton.implicitWidth
                                                                + logoRow.spacing : 0))
            source: root.vehicle.vendorImageUrl
            Accessible.role: Accessible.Graphic
            Accessible.name: root.vehicle.vendorName
        }
        Item { Layout.fillWidth: true }
        IconButton {
            id: closeButton
            objectName: "featuresCloseButton"
            Layout.alignment: Qt.AlignBottom
            visible: root.dismissible
            implicitWidth: Math.max(44, iconSize + 20)
            implicitHeight: Math.max(44, iconSize + 20)
            focusPolicy: Qt.StrongFocus
            // At the corner of the sheet's list, which clips: the ring goes inside, clear of
            // the symbol.
            focusOffset: -2
            text: Localized.tr("accessibilityCloseButton", "Close")
            iconName: "xmark"
            iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
            onClicked: root.dismissRequested()
        }
    }
    Text {
        objectName: "vendorTitle"
        Layout.fillWidth: true
        text: Localized.vendorSelectedTitle(root.vehicle.vendorName)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title2, Font.Normal)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
}
