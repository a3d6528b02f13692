pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The grey "xmark" that closes a checkout sheet.
IconButton {
    padding: TarvoTheme.spacingXS
    text: Localized.tr("accessibilityCloseButton", "Close")
    iconName: "xmark"
    iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
    iconColor: TarvoTheme.placeholderText
}
