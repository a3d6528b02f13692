pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// A button drawn by its content alone, in the tint: a focus ring while focused by keyboard,
// Return and Enter press it, and it dims while held.
AbstractButton {
    id: root

    focusPolicy: Qt.StrongFocus
    padding: TarvoTheme.spacingXS
    opacity: root.down ? 0.5 : 1
    Accessible.name: root.text
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        color: "transparent"
        radius: TarvoTheme.radiusS
        border.width: root.visualFocus ? 2 : 0
        border.color: TarvoTheme.tint
    }
}
