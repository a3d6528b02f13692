pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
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
        AbstractButton {
            id: close
            objectName: "selectedProtectionCloseButton"
            implicitWidth: 44
            implicitHeight: 44
            focusPolicy: Qt.StrongFocus
            Accessible.name: Localized.tr("accessibilityCloseButton", "Close")
            Keys.onReturnPressed: close.clicked()
            Keys.onEnterPressed: close.clicked()
            onClicked: root.dismissRequested()
            background: Rectangle {
                radius: TarvoTheme.radiusS
                color: "transparent"
                border.color: TarvoTheme.tint
                border.width: close.visualFocus ? 2 : 0
            }
            contentItem: Icon {
                name: "xmark"
                size: 24
                color: TarvoTheme.secondaryText
                mirrored: true
            }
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
