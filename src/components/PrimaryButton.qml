pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// PrimaryButtonStyle: the filled button of a screen's main action, in the tint, dimmed to 70 %
// while pressed. With `fullWidth` it fills the width a layout offers (outside a layout, anchor
// or size it); otherwise it is as wide as its label and padding.
ButtonBase {
    id: root

    property bool fullWidth: true

    Layout.fillWidth: root.fullWidth
    // The platform's default padding, on all four edges.
    padding: TarvoTheme.spacingL
    focusRadius: 16

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // A label longer than the button's line (a long language at a large text size) goes on
        // to a second line, the button growing with it.
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }
    background: Rectangle {
        objectName: "fill"
        implicitHeight: 44
        radius: root.focusRadius
        color: root.down ? Qt.rgba(TarvoTheme.tint.r, TarvoTheme.tint.g, TarvoTheme.tint.b, 0.7)
                         : TarvoTheme.tint
    }
}
