pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The lead driver as booked: the name and the address the confirmation goes to, each under its
// label and above a divider.
ColumnLayout {
    id: root

    required property reservationResponse reservation

    component LabelledValue: ColumnLayout {
        id: row
        required property string label
        required property string value
        property string valueName

        Layout.fillWidth: true
        spacing: TarvoTheme.spacingXS

        Text {
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
            color: TarvoTheme.text
        }
        Text {
            objectName: row.valueName
            Layout.fillWidth: true
            text: row.value
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WrapAnywhere
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: TarvoTheme.separator
    }

    spacing: TarvoTheme.spacingXL

    Text {
        Layout.fillWidth: true
        text: Localized.tr("confirmationPageLeadDriverTitle", "Driver details")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font: TarvoTheme.font(TarvoFont.Title3, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
    LabelledValue {
        label: Localized.tr("driverDetailsLabelName", "Name")
        value: ConfirmationDisplay.driverName(root.reservation)
        valueName: "driverNameText"
    }
    Divider {}
    LabelledValue {
        label: Localized.host("Email")
        value: root.reservation.email
        valueName: "driverEmailText"
    }
    Divider {}
}
