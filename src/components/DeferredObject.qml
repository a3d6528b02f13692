pragma ComponentBehavior: Bound
import QtQuick

// The object of a QML file that the first frame does not need. Declared in the file that uses
// it, it and all it uses would be read before that file's first frame: the file is read in the
// background once the window has drawn a frame, and the object made the first time it is asked
// for, which finishes a read still under way or reads the file there and then.
Item {
    id: root

    // Resolved by the user (Qt.resolvedUrl), since a relative address would be taken as this
    // file's neighbour.
    required property url source
    property var initialProperties: ({})

    property QtObject _object: null
    // Read in the background and kept until the object is made, so that the read is not lost.
    property Component _component: null

    // The object, made the first time it is asked for; null if the file cannot be read.
    function object() {
        if (!root._object) {
            const component = Qt.createComponent(root.source)
            root._object = component.createObject(root, root.initialProperties)
            if (!root._object)
                console.warn("Tarvo: cannot read", root.source, component.errorString())
            root._component = null
        }
        return root._object
    }

    Connections {
        target: root.Window.window
        enabled: !root._object && !root._component
        function onFrameSwapped() {
            root._component = Qt.createComponent(root.source, Component.Asynchronous)
        }
    }
}
