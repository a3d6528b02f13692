pragma ComponentBehavior: Bound
import QtQuick
import QtWebView as Platform
import Tarvo

// What WebView shows, in a file of its own so that the web engine and its QML module load
// with the first document opened rather than at start-up: only absolute https addresses are
// loaded; anything else is refused with the failure line. A load that fails, or whose page has
// still not arrived after 60 seconds, prints "WebView failed with error: …". A page that arrived
// and shows is left alone while some part of it is still on its way.
Item {
    id: root

    property string url
    readonly property alias loading: web.loading

    // Counts the loads, so that an answer about one load is not taken for the next.
    property int _load: 0

    // The web view reports no arrival of a page, only the end of its whole load; the page itself
    // knows. The document shown when a load starts is marked, so that at the limit neither it
    // nor the empty document of a fresh view passes for the page asked for.
    readonly property string _markDocumentLeft: "window.tarvoDocumentLeft = true"
    readonly property string _askArrived: "location.href !== 'about:blank' && !window.tarvoDocumentLeft"

    WebDocumentRequest {
        id: request
        address: root.url
        onUrlChanged: root._start()
    }

    function _start() {
        if (String(request.url).length === 0)
            return
        root._load += 1
        web.runJavaScript(root._markDocumentLeft)
        web.url = request.url
        limit.restart()
    }

    function _timeOut(load) {
        if (load !== root._load || !web.loading)
            return
        web.stop()
        request.reportFailure("The request timed out.", "no page within 60 s")
    }

    Component.onCompleted: root._start()

    Platform.WebView {
        id: web
        anchors.fill: parent

        onLoadingChanged: loadRequest => {
            if (loadRequest.status === Platform.WebView.LoadFailedStatus) {
                limit.stop()
                request.reportFailure(loadRequest.errorString,
                                      "loading " + loadRequest.url)
            } else if (loadRequest.status === Platform.WebView.LoadSucceededStatus) {
                limit.stop()
            }
        }
    }

    // The web view has no request timeout of its own.
    Timer {
        id: limit
        interval: request.timeoutMs
        onTriggered: {
            if (!web.loading)
                return
            const load = root._load
            web.runJavaScript(root._askArrived, arrived => {
                if (arrived !== true)
                    root._timeOut(load)
            })
        }
    }
}
