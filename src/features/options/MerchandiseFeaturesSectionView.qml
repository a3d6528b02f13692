pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The vendor header and the car's included features, one row each, in the offer's order: the
// first `merchandiseFeaturesToShow` of them, or all while it is negative.
ColumnLayout {
    id: root

    required property vehicle vehicle
    property int merchandiseFeaturesToShow: -1
    property alias dismissible: header.dismissible

    readonly property var features: {
        const all = root.vehicle.freeInclusions
        return root.merchandiseFeaturesToShow < 0 ? all
                                                  : all.slice(0, root.merchandiseFeaturesToShow)
    }

    signal dismissRequested

    spacing: 24

    SuppliedByVendorMerchandiseHeaderView {
        id: header
        Layout.fillWidth: true
        vehicle: root.vehicle
        onDismissRequested: root.dismissRequested()
    }
    // Rows made by a Repeater are placed by a Column, so wrapped texts get their full height.
    Column {
        id: rows
        Layout.fillWidth: true
        visible: root.features.length > 0
        spacing: 24

        Repeater {
            model: root.features

            MerchandiseFeatureCellView {
                required property freeInclusion modelData

                objectName: "featureRow"
                width: rows.width
                merchandiseFeature: modelData
            }
        }
    }
}
