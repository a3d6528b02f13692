pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The chosen protection, in a bottom sheet: "Your rental protection" with a close button, the
// bundle's name, and what it adds.
ColumnLayout {
    id: root

    required property extrasBundle bundle

    signal dismissRequested

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        Text {
            Layout.fillWidth: true
            text: Localized.tr("checkoutPageSummaryBundleTitle", "Your rental protection")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Title2, Font.Bold)
            color: TarvoTheme.text
            Accessible.role: Accessible.Heading
        }
        IconButton {
            objectName: "selectedProtectionCloseButton"
            implicitWidth: Math.max(44, iconSize + 20)
            implicitHeight: Math.max(44, iconSize + 20)
            focusPolicy: Qt.StrongFocus
            text: Localized.tr("accessibilityCloseButton", "Close")
            iconName: "xmark"
            iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
            onClicked: root.dismissRequested()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        Icon {
            name: "star.fill"
            size: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
            color: TarvoTheme.text
            mirrored: true
        }
        Text {
            objectName: "selectedProtectionName"
            Layout.fillWidth: true
            text: root.bundle.text.name // qmllint disable type
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Headline, Font.DemiBold)
            color: TarvoTheme.text
        }
    }
    BundleExclusivesListView {
        Layout.fillWidth: true
        visible: root.bundle.exclusiveNames.length > 0
        bundleExclusives: root.bundle.exclusiveNames
    }
}
