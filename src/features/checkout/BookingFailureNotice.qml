pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// How a booking ended that the traveller did not see end: it failed, or its outcome could not
// be told, while its checkout was not on screen.
ColumnLayout {
    id: root

    required property string message

    signal dismissRequested

    spacing: 16

    RowLayout {
        Layout.fillWidth: true

        Text {
            Layout.fillWidth: true
            text: Localized.tr("checkoutPageBookingFailureNoticeTitle", "Your booking")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Title2, Font.Bold)
            color: TarvoTheme.text
            Accessible.role: Accessible.Heading
        }
        SheetCloseButton {
            objectName: "bookingFailureCloseButton"
            // The only control: the sheet opens with the focus on it, so Return closes it.
            focus: true
            onClicked: root.dismissRequested()
        }
    }
    FailureMessage {
        objectName: "bookingFailureMessage"
        Layout.fillWidth: true
        text: root.message
        Accessible.role: Accessible.AlertMessage
    }
}
