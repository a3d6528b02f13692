pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The grey "xmark" that closes a checkout sheet.
AbstractButton {
    id: root

    padding: TarvoTheme.spacingXS
    focusPolicy: Qt.TabFocus
    Accessible.name: Localized.tr("accessibilityCloseButton", "Close")
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: TarvoTheme.radiusM
        color: "transparent"
        border.color: TarvoTheme.tint
        border.width: root.visualFocus ? 2 : 0
    }
    contentItem: Icon {
        name: "xmark"
        size: 24
        color: TarvoTheme.placeholderText
        mirrored: true
    }
}
