pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// Every included feature of a car, under the vendor header with its close button, in the
// kit's bottom sheet: what "Show more" of the features block opens. The sheet is as high as
// the features; more than the screen holds scroll.
BottomSheetView {
    id: root

    required property vehicle vehicle

    content: Flickable {
        objectName: "featuresSheet"
        contentWidth: width
        // The sheet's own margins frame the features.
        contentHeight: allFeatures.implicitHeight
        implicitHeight: contentHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        MerchandiseFeaturesSectionView {
            id: allFeatures
            width: parent.width
            vehicle: root.vehicle
            dismissible: true
            onDismissRequested: root.isShowing = false
        }
    }
}
