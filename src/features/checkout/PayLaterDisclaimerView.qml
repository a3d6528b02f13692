pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// What paying on arrival means. The text's paragraphs are shown as paragraphs; its markup is
// never read as markup.
ColumnLayout {
    id: root

    readonly property string explanation: Localized.tr("summaryPostPayInfoContent",
        "<p>You will pay for your car rental and any additional extras at the desk when picking up your vehicle.</p><p>The renter of this car will need to present a valid credit card at pick up.</p>")
    readonly property var paragraphs: root.explanation.split(/<\/?p>/)
                                          .map(part => part.trim())
                                          .filter(part => part.length > 0)

    spacing: 24

    Text {
        objectName: "payLaterTitle"
        Layout.fillWidth: true
        text: Localized.tr("checkoutPageSummaryPostPayInfoTitle",
                           "Pay on arrival when you pick up your vehicle")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title2, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        Repeater {
            model: root.paragraphs
            delegate: Text {
                required property string modelData
                objectName: "payLaterParagraph"
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
            }
        }
    }
}
