pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Content with the shimmer layer over it. Children go under the layer.
Item {
    id: root

    default property alias content: holder.data
    property ShimmerConfiguration configuration: ShimmerConfiguration {}

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    ShimmerModifier {
        objectName: "shimmer"
        anchors.fill: parent
        configuration: root.configuration
    }
}
