pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The grey "xmark" that closes a checkout sheet.
IconButton {
    padding: TarvoTheme.spacingXS
    text: Localized.tr("accessibilityCloseButton", "Close")
    iconName: "xmark"
    iconSize: 24
    iconColor: TarvoTheme.placeholderText
}
