pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo

// The first screen of the journey. It owns the configuration and fetches it each time it
// comes on screen.
Page {
    id: root

    // True while the traveller sees this screen; every change to true fetches the configuration.
    property bool onScreen: false
    // The host's navigation stack, for the screens this one pushes.
    property StackView stack: null

    readonly property ConfigViewModel config: ConfigViewModel {}

    onOnScreenChanged: if (onScreen) config.fetchConfig()
    Component.onCompleted: if (onScreen) config.fetchConfig()

    background: Rectangle { color: TarvoTheme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: TarvoTheme.spacingL
        spacing: TarvoTheme.spacingM

        Label {
            Layout.fillWidth: true
            text: Localized.tr("searchBarPickUpAndDropOffLocationLabel", "Pick-up & drop-off location")
            font: TarvoTheme.font(TarvoFont.Title2, Font.Bold)
            color: TarvoTheme.tint
            wrapMode: Text.Wrap
        }

        Label {
            Layout.fillWidth: true
            text: Localized.tr("searchBarResidencyLabel", "I live in")
            font: TarvoTheme.font(TarvoFont.Subheadline)
            color: TarvoTheme.secondaryText
        }

        Label {
            Layout.fillWidth: true
            text: root.config.hasResidencyCountry ? root.config.residencyCountry.name : ""
            textFormat: Text.PlainText
            font: TarvoTheme.font(TarvoFont.Body, Font.Medium)
            color: TarvoTheme.text
        }

        Item { Layout.fillHeight: true }
    }
}
