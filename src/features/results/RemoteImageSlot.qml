pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// A picture from the service, fitted into its slot: a spinner while it loads, a short note
// when it cannot be loaded, nothing without an address.
Item {
    id: root

    property url source
    property bool redacted: false

    Image {
        id: image
        objectName: "image"
        anchors.fill: parent
        visible: !root.redacted && image.status === Image.Ready
        source: root.redacted ? "" : root.source
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        mipmap: true
        sourceSize.width: Math.ceil(root.width * 2)
        transform: MirroredImageModifier { target: image }
    }
    BusyIndicator {
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: running
        running: !root.redacted && image.status === Image.Loading
    }
    Text {
        objectName: "imageFailure"
        anchors.fill: parent
        visible: !root.redacted && image.status === Image.Error
        // The picture's loader gives no reason of its own.
        text: Localized.host("Failed to load image: %@").replace("%@", "The image could not be loaded.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font: TarvoTheme.font(TarvoFont.Caption, Font.Normal)
        color: TarvoTheme.secondaryText
    }
    Rectangle {
        anchors.fill: parent
        visible: root.redacted
        radius: TarvoTheme.radiusM
        color: TarvoTheme.shimmerBase
    }
}
