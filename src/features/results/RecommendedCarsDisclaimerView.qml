pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// How the results are ordered and which suppliers appear: a title with a close button, the
// explanation, and the two sort orders. A word too long for its line (a long language at a large
// text size on a narrow phone) breaks with a hyphen, in the title as in the paragraphs.
Flickable {
    id: root

    signal dismissRequested

    implicitWidth: 390
    implicitHeight: 700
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

            HyphenableText {
                objectName: "disclaimerTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                sourceText: Localized.tr("sortDisclosureModalLabel", "How we pick our recommended cars")
                onlyWordsTooWide: true
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.font(TarvoFont.Title2, Font.DemiBold)
                color: TarvoTheme.text
            }
            IconButton {
                objectName: "disclaimerCloseButton"
                Layout.alignment: Qt.AlignTop
                implicitWidth: Math.max(32, iconSize + 8)
                implicitHeight: Math.max(32, iconSize + 8)
                text: Localized.tr("accessibilityCloseButton", "Close")
                iconName: "xmark"
                iconSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
                onClicked: root.dismissRequested()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 20

            Paragraph {
                sourceText: Localized.tr("sortDisclosureModalDescription",
                                         "#How We Rank Search Results & What Criteria is used to Rank #We will display search results from car rental brands that have a commercial agreement with the travel provider (airline/ accommodation provider) that you are booking with. #On the search results page, you can select how you want to sort the results, and you can also use filters to see only those search results that meet your chosen preferences. #If you decide not to use these features, then you’ll see our default sort order which is the Recommended Sort Order.")
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: TarvoTheme.separator
            }
            Paragraph {
                sourceText: Localized.tr("sortDisclosureSubSectionModalLabel", "We have two ways to order search results:")
                font: TarvoTheme.font(TarvoFont.Body, Font.DemiBold, 16)
            }
            Paragraph {
                sourceText: Localized.tr("sortDisclosureSubSectionModalDescription",
                                         "#Price Sort Order - The car rental search results are sorted from lowest price to highest price. #Recommended Sort Order - The search criteria (such as date, location, duration, car category, availability) and historical booking patterns will be the basis of determining which is the most relevant car for that search.")
            }
        }
    }

    component Paragraph: HyphenableText {
        Layout.fillWidth: true
        onlyWordsTooWide: true
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.defaultFont()
        color: TarvoTheme.text
    }
}
