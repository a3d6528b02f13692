pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The protection bundle chosen for the rental: its name with a star and its exclusive
// benefits, when it has any.
ColumnLayout {
    id: root

    required property extrasBundle bundle

    signal dismissRequested

    spacing: 16

    RowLayout {
        Layout.fillWidth: true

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
        SheetCloseButton {
            objectName: "protectionCloseButton"
            onClicked: root.dismissRequested()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        Icon {
            name: "star.fill"
            size: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
            color: "black"
            mirrored: true
        }
        Text {
            objectName: "protectionBundleName"
            Layout.fillWidth: true
            text: root.bundle.name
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
