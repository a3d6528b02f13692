pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A button drawn as one symbol (back, close, clear, information). `text` is its accessible name:
// give it one, since nothing on screen names it.
ButtonBase {
    id: root

    property string iconName
    property real iconSize: 17
    property color iconColor: TarvoTheme.systemGray

    padding: 0
    focusRadius: Math.min(width, height) / 2
    background: null
    contentItem: Icon {
        name: root.iconName
        size: root.iconSize
        color: root.iconColor
        opacity: root.pressed ? 0.5 : 1
        mirrored: true
    }
}
