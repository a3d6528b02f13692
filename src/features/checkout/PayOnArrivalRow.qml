pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The note that the rental is paid at the desk. The whole box is one button: a tap anywhere
// in it asks for the pay-later explanation.
ButtonBase {
    id: root

    // The green of the note (the theme has no green of its own).
    readonly property color noteColor: "#248a3d"
    readonly property string sentence:
        Localized.tr("summaryTotalPaymentMethodLabel",
                     "You will pay on arrival when you pick up your vehicle.")

    padding: TarvoTheme.spacingL
    focusRadius: 20
    Accessible.name: root.sentence

    background: Rectangle {
        radius: 20
        color: root.pressed ? TarvoTheme.groupedBackground : "transparent"
        border.color: root.noteColor
        border.width: 1
    }
    contentItem: RowLayout {
        spacing: 20

        Icon {
            Layout.alignment: Qt.AlignTop
            name: "checkmark.shield.fill"
            size: 24
            color: root.noteColor
            mirrored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS

            Text {
                Layout.fillWidth: true
                text: root.sentence
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
                color: "black"
            }
            Text {
                objectName: "payOnArrivalMoreInfo"
                Layout.alignment: Qt.AlignRight
                text: Localized.tr("summaryPostPayInfoLabel", "More info")
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                color: TarvoTheme.tint
            }
        }
    }
}
