pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One PDF document, given by its address, shown fitted to the view's width. Empty until the
// document arrives; a document that cannot be loaded prints "Error loading PDF from URL: …" and
// leaves the view as it was: with no document shown before, it says that the document could
// not be loaded. Only absolute https addresses are fetched.
// The reader zooms in from the fitted width and back to it, never below: with a pinch, with
// Ctrl and the mouse wheel, or with Ctrl+plus and Ctrl+minus once the view has the keyboard
// focus. The point under the fingers, the pointer or the view's middle stays in place.
Item {
    id: root

    property string url
    readonly property int pageCount: documentLoader.pageCount
    // Nothing to show, and nothing on its way: the view says so.
    readonly property bool failed: documentLoader.failed && documentLoader.pageCount === 0
    // 1 fits the pages to the view's width.
    readonly property real zoom: root._zoom
    readonly property real maximumZoom: 4

    // A load ended, with or without a document.
    signal loadFinished(bool succeeded)

    property real _zoom: 1
    // The zoom when the pinch began.
    property real _pinchStart: 1
    // One step of the wheel or the keys.
    readonly property real _step: 1.25

    clip: true
    activeFocusOnTab: documentLoader.pageCount > 0
    Accessible.role: Accessible.Document
    Accessible.name: Localized.tr("accessibilityDocument", "Document")

    // Zooms to `value`, kept within its bounds, keeping the point (x, y) of the view in place.
    function zoomTo(value, x, y) {
        const next = Math.max(1, Math.min(root.maximumZoom, value))
        if (next === root._zoom)
            return
        // Where the point lies: on which page, and how far across the document and down that
        // page; in the gap above a page, it counts as that page's top.
        const contentX = pages.contentX + x
        const contentY = pages.contentY + y
        let index = pages.indexAt(contentX, contentY)
        if (index < 0)
            index = pages.indexAt(contentX, contentY + pages.spacing)
        const before = index < 0 ? null : pages.itemAtIndex(index)
        const across = pages.contentWidth > 0 ? contentX / pages.contentWidth : 0
        const down = before && before.height > 0
                     ? Math.max(0, (contentY - before.y) / before.height) : 0

        root._zoom = next
        pages.forceLayout()
        pages.contentX = Math.max(0, Math.min(pages.contentWidth - pages.width,
                                              across * pages.contentWidth - x))
        if (!before)
            return
        let after = pages.itemAtIndex(index)
        if (!after) {
            pages.positionViewAtIndex(index, ListView.Beginning)
            after = pages.itemAtIndex(index)
        }
        if (!after)
            return
        const top = pages.originY
        const bottom = Math.max(top, pages.originY + pages.contentHeight - pages.height)
        pages.contentY = Math.max(top, Math.min(bottom, after.y + down * after.height - y))
    }

    function zoomIn() {
        root.zoomTo(root._zoom * root._step, pages.width / 2, pages.height / 2)
    }
    function zoomOut() {
        root.zoomTo(root._zoom / root._step, pages.width / 2, pages.height / 2)
    }

    Keys.onPressed: event => {
        const control = (event.modifiers & Qt.ControlModifier) !== 0
        if (event.matches(StandardKey.ZoomIn)
                || (control && (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal))) {
            root.zoomIn()
            event.accepted = true
        } else if (event.matches(StandardKey.ZoomOut) || (control && event.key === Qt.Key_Minus)) {
            root.zoomOut()
            event.accepted = true
        }
    }

    PdfDocumentLoader {
        id: documentLoader
        url: root.url
        onLoadFinished: succeeded => root.loadFinished(succeeded)
        // Each document starts fitted to the width.
        onDocumentChanged: {
            root._zoom = 1
            pages.contentX = 0
        }
    }

    Rectangle {
        anchors.fill: parent
        color: TarvoTheme.groupedBackground
        visible: documentLoader.pageCount > 0
    }

    ListView {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        spacing: 8
        model: documentLoader.pageCount
        contentWidth: width * root._zoom
        flickableDirection: root._zoom > 1 ? Flickable.HorizontalAndVerticalFlick
                                           : Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        delegate: PdfPageItem {
            required property int index
            width: ListView.view.width * root._zoom
            height: implicitHeight
            loader: documentLoader
            page: index
        }
    }

    // Above the pages, so that it sees a pinch and a Ctrl+wheel before the list scrolls; what
    // it leaves goes on to the list.
    Item {
        anchors.fill: parent
        enabled: documentLoader.pageCount > 0

        PinchHandler {
            target: null
            onActiveChanged: {
                if (active)
                    root._pinchStart = root._zoom
            }
            onActiveScaleChanged: {
                if (active)
                    root.zoomTo(root._pinchStart * activeScale, centroid.position.x,
                                centroid.position.y)
            }
        }

        WheelHandler {
            target: null
            acceptedModifiers: Qt.ControlModifier
            onWheel: event => {
                const steps = event.angleDelta.y / 120
                if (steps !== 0)
                    root.zoomTo(root._zoom * Math.pow(root._step, steps), point.position.x,
                                point.position.y)
            }
        }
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

    FocusRing {
        objectName: "focusRing"
        shown: root.activeFocus
        offset: -3
        controlRadius: 0
    }
}
