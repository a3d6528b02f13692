pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One PDF document, given by its address, shown fitted to the view's width. Empty until the
// document arrives; a document that cannot be loaded prints "Error loading PDF from URL: …" and
// leaves the view as it was. Only absolute https addresses are fetched.
Item {
    id: root

    property string url
    readonly property int pageCount: loader.pageCount

    // A load ended, with or without a document.
    signal loadFinished(bool succeeded)

    clip: true

    PdfDocumentLoader {
        id: loader
        url: root.url
        onLoadFinished: succeeded => root.loadFinished(succeeded)
    }

    Rectangle {
        anchors.fill: parent
        color: TarvoTheme.groupedBackground
        visible: loader.pageCount > 0
    }

    ListView {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        spacing: 8
        model: loader.pageCount
        boundsBehavior: Flickable.StopAtBounds
        delegate: PdfPageItem {
            required property int index
            width: ListView.view.width
            height: implicitHeight
            document: loader.document
            page: index
        }
    }
}
