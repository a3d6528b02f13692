pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A map of raster tiles with pins, moved by dragging, the wheel, pinching, or with the keys
// (arrows pan, + and - zoom) once it has focus. Geography never mirrors; only the pins'
// labels follow the layout direction.
FocusScope {
    id: root

    // MapPin values: where each pin stands and what it is called.
    property var pins: []
    property color pinColor: "#d92d20"
    property alias tileUrlTemplate: map.tileUrlTemplate
    property alias backgroundColor: map.backgroundColor
    readonly property alias centerLatitude: map.centerLatitude
    readonly property alias centerLongitude: map.centerLongitude
    readonly property alias latitudeDelta: map.latitudeDelta
    readonly property alias longitudeDelta: map.longitudeDelta
    readonly property alias zoomLevel: map.zoomLevel
    readonly property alias drawnTileCount: map.drawnTileCount

    function showRegion(latitude, longitude, latitudeDelta, longitudeDelta) {
        map.setRegion(latitude, longitude, latitudeDelta, longitudeDelta)
    }
    function panBy(dx, dy) {
        map.panBy(dx, dy)
    }
    function zoomAround(factor, x, y) {
        map.zoomAround(factor, Qt.point(x, y))
    }

    activeFocusOnTab: true
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: Localized.tr("showMapModalTitle", "Map")
    Keys.onLeftPressed: map.panBy(64, 0)
    Keys.onRightPressed: map.panBy(-64, 0)
    Keys.onUpPressed: map.panBy(0, 64)
    Keys.onDownPressed: map.panBy(0, -64)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
            map.zoomAround(2, Qt.point(root.width / 2, root.height / 2))
            event.accepted = true
        } else if (event.key === Qt.Key_Minus) {
            map.zoomAround(0.5, Qt.point(root.width / 2, root.height / 2))
            event.accepted = true
        }
    }

    TileMap {
        id: map
        objectName: "tileMap"
        anchors.fill: parent
    }

    DragHandler {
        id: drag
        property vector2d last: Qt.vector2d(0, 0)
        target: null
        onActiveChanged: drag.last = Qt.vector2d(0, 0)
        onTranslationChanged: {
            map.panBy(drag.translation.x - drag.last.x, drag.translation.y - drag.last.y)
            drag.last = drag.translation
        }
    }
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => map.zoomAround(Math.pow(2, event.angleDelta.y / 240),
                                           Qt.point(event.x, event.y))
    }
    PinchHandler {
        id: pinch
        property real last: 1
        target: null
        onActiveChanged: pinch.last = 1
        onActiveScaleChanged: {
            map.zoomAround(pinch.activeScale / pinch.last, pinch.centroid.position)
            pinch.last = pinch.activeScale
        }
    }

    // The keyboard focus ring, over the tiles and under the pins.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: TarvoTheme.tint
    }

    Repeater {
        model: root.pins
        delegate: Item {
            id: pin
            required property mapPin modelData
            // The revision is read in the expression itself: a bare read of it is dropped when
            // the binding is compiled, and the pin would stop following the view.
            readonly property point at: map.viewRevision >= 0
                ? map.pointFor(pin.modelData.latitude, pin.modelData.longitude)
                : Qt.point(0, 0)
            objectName: "mapPin_" + pin.modelData.pinId
            // The pin's point is at the tip of the marker.
            x: pin.at.x - width / 2
            y: pin.at.y - height
            width: 40
            height: 40
            Accessible.role: Accessible.StaticText
            Accessible.name: pin.modelData.name

            Icon {
                anchors.centerIn: parent
                name: "mappin"
                size: 40
                color: root.pinColor
                style: Text.Outline
                styleColor: "white"
            }
        }
    }
}
