pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The important information of an offer (despite its name, a sheet): one row per entry under
// the heading "Important info"; while the list is not there yet, five loading rows, or, once
// it cannot come, the presenter's message in their place. A list that came empty shows the
// heading alone: the offer has nothing to add.
Flickable {
    id: root

    // ImportantInfo entries of the offer's costs; null while the costs are not there.
    property var importantInfo: null
    // Why the list cannot come (its costs could not be fetched); empty while it may still come.
    property string failureMessage: ""

    signal dismissRequested

    readonly property bool hasList: root.importantInfo !== null && root.importantInfo !== undefined
    readonly property bool failed: !root.hasList && root.failureMessage.length > 0

    implicitWidth: 390
    implicitHeight: 600
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * TarvoTheme.spacingL
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

    ColumnLayout {
        id: column
        x: TarvoTheme.spacingL
        y: TarvoTheme.spacingS
        width: root.width - 2 * TarvoTheme.spacingL
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            spacing: TarvoTheme.spacingS

            // A word too long for the line breaks with a hyphen.
            HyphenableText {
                objectName: "importantInfoHeading"
                onlyWordsTooWide: true
                Layout.fillWidth: true
                sourceText: Localized.tr("termsAndConditionsLinkTitle", "Important info")
                // Set, so that a right-to-left layout mirrors it.
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.font(TarvoFont.Title, Font.Bold)
                color: TarvoTheme.text
            }
            IconButton {
                objectName: "importantInfoCloseButton"
                implicitWidth: Math.max(32, iconSize + 8)
                implicitHeight: Math.max(32, iconSize + 8)
                text: Localized.tr("accessibilityCloseButton", "Close")
                iconName: "xmark"
                iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
                onClicked: root.dismissRequested()
            }
        }

        FailureMessage {
            objectName: "importantInfoFailureMessage"
            Layout.fillWidth: true
            visible: root.failed
            text: root.failureMessage
        }

        Repeater {
            model: root.hasList ? root.importantInfo : root.failed ? 0 : 5
            delegate: RowLayout {
                id: entry
                required property var modelData
                readonly property bool placeholder: !root.hasList

                objectName: placeholder ? "importantInfoPlaceholder" : "importantInfoRow"
                Layout.fillWidth: true
                Layout.bottomMargin: 20
                spacing: TarvoTheme.spacingS

                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "creditcard"
                    size: TarvoTheme.defaultFont().pixelSize
                    color: TarvoTheme.tint
                    opacity: entry.placeholder ? 0.3 : 1
                    mirrored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Text {
                        Layout.fillWidth: true
                        visible: !entry.placeholder
                        text: entry.placeholder ? "" : entry.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: TarvoTheme.font(TarvoFont.Body, Font.DemiBold, 16)
                        color: TarvoTheme.text
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: !entry.placeholder
                        text: entry.placeholder ? "" : entry.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: TarvoTheme.defaultFont()
                        color: TarvoTheme.text
                    }
                    // The loading look: blocks the size of a short title and text.
                    Rectangle {
                        visible: entry.placeholder
                        implicitWidth: 130
                        implicitHeight: 16
                        radius: TarvoTheme.radiusS
                        color: TarvoTheme.shimmerBase
                    }
                    Rectangle {
                        visible: entry.placeholder
                        implicitWidth: 120
                        implicitHeight: 16
                        radius: TarvoTheme.radiusS
                        color: TarvoTheme.shimmerBase
                    }
                }
            }
        }
    }
}
