pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// "Booking ID: " and the booking's identifier, which the traveller can select and copy. A word
// of the label too long for the line (a long language at a large text size on a narrow phone)
// breaks with a hyphen; the identifier is shown as it is.
TextEdit {
    id: root

    property string confirmationId
    readonly property string label: Localized.tr("confirmationPageBookingIDLabel", "Booking ID: ")

    text: Hyphenation.hyphenatedToFit(root.label, root.font, root.width,
                                      Localized.language, // qmllint disable type
                                      root.Window.window)
          + root.confirmationId
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    horizontalAlignment: TextEdit.AlignHCenter
    font: TarvoTheme.defaultFont()
    color: TarvoTheme.text
    Accessible.role: Accessible.StaticText
    // Heard without the soft hyphens, which a reader may spell out.
    Accessible.name: root.label + root.confirmationId
}
