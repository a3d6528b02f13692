pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The slanted red line over a price that no longer applies: as wide as its parent, through its
// middle, its trailing end a little higher.
Rectangle {
    id: root

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    height: 2
    color: TarvoTheme.error
    rotation: -5
    transformOrigin: Item.Top
}
