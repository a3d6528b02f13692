pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A feature chip: a grey symbol beside a short text.
Row {
    id: root

    property string icon
    property string text
    property bool redacted: false

    spacing: TarvoTheme.spacingS

    Icon {
        objectName: "chipSymbol"
        anchors.verticalCenter: parent.verticalCenter
        opacity: root.redacted ? 0.3 : 1
        name: root.icon
        size: 20
        color: TarvoTheme.systemGray
        mirrored: true
    }
    RedactableText {
        objectName: "chipText"
        anchors.verticalCenter: parent.verticalCenter
        redacted: root.redacted
        text: root.text
        font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
    }
}
