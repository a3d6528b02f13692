pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// "You're all set", where the confirmation e-mail goes, and the booking identifier on a white
// line that the traveller can select and copy.
Rectangle {
    id: root

    required property reservationResponse reservation

    implicitHeight: column.implicitHeight + 2 * TarvoTheme.spacingL
    radius: 12
    color: Qt.rgba(TarvoTheme.systemGray.r, TarvoTheme.systemGray.g, TarvoTheme.systemGray.b, 0.15)
    antialiasing: true

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: TarvoTheme.spacingL
        spacing: TarvoTheme.spacingS

        RowLayout {
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS

            Icon {
                name: "checkmark.circle"
                size: TarvoTheme.font(TarvoFont.Body, Font.Normal, 32).pixelSize
                color: TarvoTheme.confirmed
                mirrored: true
            }
            Text {
                objectName: "confirmationTitle"
                Layout.fillWidth: true
                text: Localized.tr("confirmationPageTitle", "You're all set")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                color: TarvoTheme.text
                Accessible.role: Accessible.Heading
            }
        }
        Text {
            objectName: "confirmationEmailLine"
            Layout.fillWidth: true
            // The address is escaped by the lookup, so only the table's own emphasis shows.
            text: Localized.confirmationPageTitleSubText(root.reservation.email)
            textFormat: Text.StyledText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            color: TarvoTheme.text
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: column.width
            implicitWidth: bookingId.implicitWidth + 24
            implicitHeight: bookingId.implicitHeight + 24
            radius: 6
            color: TarvoTheme.background
            antialiasing: true

            BookingIdText {
                id: bookingId
                objectName: "bookingIdText"
                anchors.fill: parent
                anchors.margins: 12
                confirmationId: root.reservation.confirmationID
                activeFocusOnPress: true
                selectionColor: TarvoTheme.tint
                selectedTextColor: TarvoTheme.textOnTint
            }
        }
    }
}
