pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The lead driver's details: one row per field in display order, without the address rows
// unless the booking is prepaid. Each keystroke goes straight into the checkout's driver; a
// field is checked when it is left, and its message shows under it until it is left again with
// valid text. Return walks first name, last name, e-mail, then the phone number.
ColumnLayout {
    id: root

    required property CheckoutViewModel checkout
    property bool isPrePay: false

    readonly property var shownFields: root.isPrePay
        ? [DriverForm.FirstName, DriverForm.LastName, DriverForm.Email, DriverForm.DialingCode,
           DriverForm.PhoneNo, DriverForm.AddressLine1, DriverForm.City, DriverForm.State,
           DriverForm.PostCode, DriverForm.FlightDetail]
        : [DriverForm.FirstName, DriverForm.LastName, DriverForm.Email, DriverForm.DialingCode,
           DriverForm.PhoneNo, DriverForm.FlightDetail]
    // The row after `field` when Return is pressed in it; the other rows keep the focus.
    function nextField(field) {
        switch (field) {
        case DriverForm.FirstName: return DriverForm.LastName
        case DriverForm.LastName: return DriverForm.Email
        case DriverForm.Email: return DriverForm.PhoneNo
        default: return field
        }
    }

    function focusField(field) {
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row && row.fieldId === field)
                row.field.forceActiveFocus()
        }
    }

    // The keyboard a field asks for. The hints are separate bits, added here rather than or-ed:
    // Qt 6.4 compiles no "or" ahead of time, and in the interpreter the first of Qt's
    // enumerations builds a table of all of them as the checkout is first pushed.
    function hints(field: int): int {
        if (field === DriverForm.Email)
            return Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase + Qt.ImhNoPredictiveText
        if (field === DriverForm.PhoneNo)
            return Qt.ImhPreferNumbers
        return Qt.ImhNone
    }

    spacing: TarvoTheme.spacingS

    // Read whole at any text size: it wraps, and a word too long for the line breaks with a
    // hyphen.
    HyphenableText {
        objectName: "driverDetailsTitle"
        Layout.fillWidth: true
        sourceText: Localized.tr("checkoutPageDriverDetailsTitle", "Driver details")
        onlyWordsTooWide: true
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title2, Font.DemiBold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight
        radius: 24
        color: "transparent"
        border.color: Qt.rgba(0.56, 0.56, 0.58, 0.4)
        border.width: 1

        Column {
            id: box
            width: parent.width

            Repeater {
                id: rows
                model: root.shownFields
                delegate: Column {
                    id: row
                    required property int modelData
                    readonly property int fieldId: row.modelData
                    readonly property alias field: field
                    width: box.width

                    TextFieldView {
                        id: field
                        objectName: "driverField_" + row.fieldId
                        width: parent.width
                        placeholder: root.checkout.fieldLabel(row.fieldId)
                        optional: row.fieldId === DriverForm.FlightDetail
                        text: {
                            root.checkout.driver
                            return root.checkout.fieldText(row.fieldId)
                        }
                        errorMessage: {
                            root.checkout.errorState.count
                            return root.checkout.errorState.message(row.fieldId)
                        }
                        inputMethodHints: root.hints(row.fieldId)
                        // Return moves on, and says so on every row, the last one included.
                        input.EnterKey.type: Qt.EnterKeyNext
                        Accessible.name: field.placeholder
                        Accessible.description: field.errorMessage
                        onTextChanged: root.checkout.setFieldText(row.fieldId, field.text)
                        onCommit: root.focusField(root.nextField(row.fieldId))
                        onEditingChanged: editing => {
                            if (!editing)
                                root.checkout.validate(row.fieldId,
                                                       root.checkout.fieldText(row.fieldId))
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        visible: row.fieldId !== DriverForm.FlightDetail
                        color: Qt.rgba(0.56, 0.56, 0.58, 0.4)
                    }
                }
            }
        }
    }
}
