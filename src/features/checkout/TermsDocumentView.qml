pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One terms document inside the kit: a PDF in the PDF viewer, anything else in the web view.
ColumnLayout {
    id: root

    required property privacyTerms document

    signal dismissRequested

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: TarvoTheme.spacingL
        Item { Layout.fillWidth: true }
        SheetCloseButton {
            objectName: "documentCloseButton"
            onClicked: root.dismissRequested()
        }
    }
    PdfDocumentView {
        objectName: "pdfDocument"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: root.document.isPdf
        url: root.document.isPdf ? root.document.url : ""
    }
    WebView {
        objectName: "webDocument"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: !root.document.isPdf
        url: root.document.isPdf ? "" : root.document.url
    }
}
