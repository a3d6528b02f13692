pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The lead driver as booked: the name and the address the confirmation goes to, each under its
// label and above a divider.
ColumnLayout {
    id: root

    required property reservationResponse reservation

    // A label over its value, the value being the item declared inside.
    component LabelledValue: ColumnLayout {
        id: row
        required property string label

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

        // A name breaks between its words, and a word too long for the line with a hyphen.
        HyphenableText {
            objectName: "driverNameText"
            Layout.fillWidth: true
            sourceText: ConfirmationDisplay.driverName(root.reservation)
            onlyWordsTooWide: true
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
        }
    }
    Divider {}
    LabelledValue {
        label: Localized.host("Email")

        // An address has no words to break between, nor syllables: it breaks anywhere, with no
        // hyphen that would read as part of it.
        Text {
            objectName: "driverEmailText"
            Layout.fillWidth: true
            text: root.reservation.email
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WrapAnywhere
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
        }
    }
    Divider {}
}
