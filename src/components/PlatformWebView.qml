pragma ComponentBehavior: Bound
import QtQuick
import QtWebView as Platform
import Tarvo

// What WebView shows, in a file of its own so that the web engine and its QML module load
// with the first document opened rather than at start-up: only absolute https addresses are
// loaded; anything else is refused with the failure line. A load that fails, or is still not
// done after 60 seconds, prints "WebView failed with error: …".
Item {
    id: root

    property string url
    readonly property alias loading: web.loading

    WebDocumentRequest {
        id: request
        address: root.url
        onUrlChanged: root._load()
    }

    function _load() {
        if (String(request.url).length === 0)
            return
        web.url = request.url
        timeout.restart()
    }

    Component.onCompleted: root._load()

    Platform.WebView {
        id: web
        anchors.fill: parent

        onLoadingChanged: loadRequest => {
            if (loadRequest.status === Platform.WebView.LoadFailedStatus) {
                timeout.stop()
                request.reportFailure(loadRequest.errorString,
                                      "loading " + loadRequest.url)
            } else if (loadRequest.status === Platform.WebView.LoadSucceededStatus) {
                timeout.stop()
            }
        }
    }

    // The web view has no request timeout of its own.
    Timer {
        id: timeout
        interval: request.timeoutMs
        onTriggered: {
            if (web.loading) {
                web.stop()
                request.reportFailure("The request timed out.", "no answer within 60 s")
            }
        }
    }
}
