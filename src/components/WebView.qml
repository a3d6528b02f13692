pragma ComponentBehavior: Bound
import QtQuick

// One web document, given by its address, filling the view. Only absolute https addresses are
// loaded. A load that fails once its page has begun to show prints "WebView failed with error:
// …"; a page that has still not arrived after 60 seconds is stopped. Hosts must call
// TarvoKit::initialize() before creating the application object.
// The platform web view is read from its own file as this item is made: importing it loads the
// whole web engine, which only a document the traveller opens should pay for.
Item {
    id: root

    property string url
    // Naming the platform view's type here would load its file, and the engine, with this one.
    readonly property bool loading: platform.item ? platform.item.loading : false // qmllint disable type

    Loader {
        id: platform
        anchors.fill: parent
        source: Qt.resolvedUrl("PlatformWebView.qml")
    }

    Binding {
        target: platform.item
        property: "url"
        value: root.url
    }
}
