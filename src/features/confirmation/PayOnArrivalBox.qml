pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The note that the booking is paid at the desk, in a green outline, with "More info".
Rectangle {
    id: root

    implicitHeight: column.implicitHeight + 2 * TarvoTheme.spacingL
    radius: TarvoTheme.radiusL
    color: "transparent"
    border.width: 1
    border.color: TarvoTheme.confirmed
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
                objectName: "payOnArrivalText"
                Layout.fillWidth: true
                text: Localized.tr("summaryTotalPaymentMethodLabel",
                                   "You will pay on arrival when you pick up your vehicle.")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.text
            }
        }
        // Nothing more to show here yet: the button stays, without an action.
        PlainButton {
            id: moreInfo
            objectName: "payOnArrivalMoreInfo"
            Layout.alignment: Qt.AlignRight
            text: Localized.tr("summaryPostPayInfoLabel", "More info")

            contentItem: Text {
                text: moreInfo.text
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
                color: TarvoTheme.tint
            }
        }
    }
}
