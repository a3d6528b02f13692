pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One row of "More options": a symbol and a title in the tint across the section's width.
PlainButton {
    id: root

    property string iconName

    contentItem: RowLayout {
        spacing: TarvoTheme.spacingS

        Icon {
            Layout.alignment: Qt.AlignBottom
            name: root.iconName
            size: TarvoTheme.font(TarvoFont.Headline, Font.Medium).pixelSize + 4
            color: TarvoTheme.tint
            mirrored: true
        }
        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            text: root.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font: TarvoTheme.font(TarvoFont.Headline, Font.Medium)
            color: TarvoTheme.tint
        }
    }
}
