pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// OutlinedButtonStyle: the white button of a secondary action with a 1-point tinted outline;
// a faint (10 %) tint while pressed. `fullWidth` as for PrimaryButton.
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
        color: TarvoTheme.tint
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
        color: root.down ? Qt.rgba(TarvoTheme.tint.r, TarvoTheme.tint.g, TarvoTheme.tint.b, 0.1)
                         : "white"
        border.color: TarvoTheme.tint
        border.width: 1
    }
}
