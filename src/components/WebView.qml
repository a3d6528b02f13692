pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One web document, given by its address, filling the view. Only absolute https addresses are
// loaded. A load that fails once its page has begun to show prints "WebView failed with error:
// …"; a page that has still not arrived after 60 seconds is stopped. A page that will not come
// (the address answered with an error status, its load failed before it showed, it timed out,
// or the address cannot be loaded) gives way to a message that says the document could not be
// loaded. Hosts must call TarvoKit::initialize() before creating the application object.
// The platform web view is read from its own file as this item is made: importing it loads the
// whole web engine, which only a document the traveller opens should pay for.
Item {
    id: root

    property string url
    // Naming the platform view's type here would load its file, and the engine, with this one.
    readonly property bool loading: platform.item ? platform.item.loading : false // qmllint disable type
    readonly property bool failed: platform.item ? platform.item.failed : false // qmllint disable type

    Loader {
        id: platform
        anchors.fill: parent
        // The web view draws whatever it was left with, or an error page of its own.
        visible: !root.failed
        source: Qt.resolvedUrl("PlatformWebView.qml")
    }

    FailureMessage {
        objectName: "documentFailureMessage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: TarvoTheme.spacingL
        visible: root.failed
        text: Localized.tr("documentViewerLoadFailedMessage", "The document could not be loaded.")
    }

    Binding {
        target: platform.item
        property: "url"
        value: root.url
    }
}
