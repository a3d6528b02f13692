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
            implicitWidth: 44
            implicitHeight: 44
            focusPolicy: Qt.StrongFocus
            text: Localized.tr("accessibilityCloseButton", "Close")
            iconName: "xmark"
            iconSize: 24
            onClicked: root.dismissRequested()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        Icon {
            name: "star.fill"
            size: 24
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
