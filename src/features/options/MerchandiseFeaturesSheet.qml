pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// Every included feature of a car, under the vendor header with its close button, in a sheet
// over the screen: what "Show more" of the features block opens.
BottomSheetView {
    id: root

    required property vehicle vehicle

    coversScreen: true
    // The kit's own bottom sheet, though it covers the screen: framed, and closed by a tap
    // above it or its close button.
    systemSheet: false
    content: Flickable {
        objectName: "featuresSheet"
        contentWidth: width
        // The sheet's own margins frame the features.
        contentHeight: allFeatures.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator { active: true }

        MerchandiseFeaturesSectionView {
            id: allFeatures
            width: parent.width
            vehicle: root.vehicle
            dismissible: true
            onDismissRequested: root.isShowing = false
        }
    }
}
