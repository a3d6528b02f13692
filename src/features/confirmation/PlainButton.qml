pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A button drawn by its content alone, in the tint: a focus ring while focused by keyboard,
// Return and Enter press it, and it dims while held.
ButtonBase {
    id: root

    focusPolicy: Qt.StrongFocus
    padding: TarvoTheme.spacingXS
    opacity: root.down ? 0.5 : 1
}
