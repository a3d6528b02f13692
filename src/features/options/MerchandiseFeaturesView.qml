pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// What the offer includes, under a divider: the vendor header, the first four features, the
// "Important info" link (its sheet lists the costs' important information) and, from four
// features on, "Show more", which asks the owner to list them all. Without a car: the divider.
ColumnLayout {
    id: root

    required property vehicle vehicle
    property bool hasVehicle: true
    // The costs whose important information the sheet lists; absent while not fetched.
    property CostsViewModel costsViewModel
    // What the sheet lists: null, not empty, while the costs are not there: only then the
    // loading rows show (or, once they cannot come, the failure).
    property var importantInfo: root.costsViewModel && root.costsViewModel.hasCosts
                                ? root.costsViewModel.costs.importantInfo : null
    // What the sheet says in place of the loading rows once the costs cannot come: also when
    // they went with the screen that held them, as when a host takes the journey's screens off
    // while a booking is on its way and its confirmation comes on top of what is left.
    property string costsFailureMessage: root.costsViewModel ? root.costsViewModel.errorMessage
                                                             : "An unexpected error occurred."
    property alias isPresentingImportantInfo: infoSheet.isShowing

    // "Show more": the owner shows every feature.
    signal showMoreRequested

    spacing: 20

    Rectangle {
        objectName: "featuresDivider"
        Layout.fillWidth: true
        implicitHeight: 1
        color: TarvoTheme.separator
    }

    MerchandiseFeaturesSectionView {
        objectName: "featuresSection"
        Layout.fillWidth: true
        visible: root.hasVehicle
        vehicle: root.vehicle
        merchandiseFeaturesToShow: 4
    }

    GridLayout {
        id: links
        // Side by side where both labels fit on one line; otherwise, as at a large text size
        // in a long language, one under the other, so that neither breaks inside a word.
        readonly property bool sideBySide: !showMoreLink.visible
                                           || importantInfoLink.implicitWidth + showMoreLink.implicitWidth
                                              + links.columnSpacing <= links.width
        Layout.fillWidth: true
        // The whole line, stacked too: the links alone would hold it to the wider of them.
        Layout.maximumWidth: Infinity
        visible: root.hasVehicle
        columns: links.sideBySide ? 3 : 1
        columnSpacing: TarvoTheme.spacingS
        rowSpacing: TarvoTheme.spacingM

        // Each as wide as its label on one line, or narrower, its label wrapping, where the
        // line has not the room.
        FeatureLinkButton {
            id: importantInfoLink
            objectName: "importantInfoLink"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: Localized.tr("termsAndConditionsLinkTitle", "Important info")
            symbol: "info.circle"
            symbolSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 24).pixelSize
            onClicked: root.isPresentingImportantInfo = true
        }
        Item {
            Layout.fillWidth: true
            visible: links.sideBySide
        }
        FeatureLinkButton {
            id: showMoreLink
            objectName: "showMoreButton"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            visible: root.vehicle.freeInclusions.length >= 4
            // The text begins with a blank of its own.
            text: Localized.tr("optionsExtrasShowMoreButton", " + Show more")
            symbol: "plus"
            symbolSize: TarvoTheme.font(TarvoFont.Body, Font.Normal, 12).pixelSize
            onClicked: root.showMoreRequested()
        }
    }

    BottomSheetView {
        id: infoSheet
        // The system's full-height sheet, which may be dragged away.
        coversScreen: true
        content: ImportantInfoViewModel {
            objectName: "importantInfoSheet"
            importantInfo: root.importantInfo
            failureMessage: root.costsFailureMessage
            onDismissRequested: root.isPresentingImportantInfo = false
        }
    }
}
