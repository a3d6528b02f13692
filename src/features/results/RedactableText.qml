pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Plain text that, while `redacted`, is drawn as a grey block of its own size: the loading
// look of a card. Set `textColor`, not `color`.
Text {
    id: root

    property bool redacted: false
    property color textColor: TarvoTheme.text
    // What a redacted text measures when it is empty.
    property string placeholderText: "Placeholder"

    textFormat: Text.PlainText
    color: root.redacted ? "transparent" : root.textColor

    Rectangle {
        readonly property real shownWidth: root.text.length > 0 ? root.contentWidth : probe.contentWidth
        visible: root.redacted
        anchors.verticalCenter: parent.verticalCenter
        x: root.effectiveHorizontalAlignment === Text.AlignRight ? root.width - width : 0
        width: root.width > 0 ? Math.min(root.width, shownWidth) : shownWidth
        height: Math.max(8, root.font.pixelSize > 0 ? root.font.pixelSize : 12)
        radius: TarvoTheme.radiusS
        color: TarvoTheme.shimmerBase
    }
    Text {
        id: probe
        visible: false
        text: root.placeholderText
        font: root.font
    }
}
