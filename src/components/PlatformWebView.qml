pragma ComponentBehavior: Bound
import QtQuick
import QtWebView as Platform
import Tarvo

// What WebView shows, in a file of its own so that the web engine and its QML module load
// with the first document opened rather than at start-up: only absolute https addresses are
// loaded, and only once the kit has learned that the address answers with a page rather than
// an error of the server (see WebDocumentRequest). A load that fails once its page has begun to
// show prints "WebView failed with error: …"; one that fails before, or whose page has still
// not arrived 60 seconds after the address was given, prints nothing and raises `failed`, as
// does an address that cannot be loaded at all or answers with an error: the page will not
// come. A page that arrived and shows is left alone while some part of it is still on its way.
Item {
    id: root

    property string url
    readonly property bool loading: web.loading || request.checking
    readonly property bool failed: request.failed || root._failed

    property bool _failed: false

    // Counts the loads, so that an answer about one load is not taken for the next.
    property int _load: 0

    // The web view reports neither when a page arrives nor whether a failure came before or
    // after; the page itself knows. The document shown when a load starts is marked, so that
    // neither it, the empty document of a fresh view nor the engine's own error page passes for
    // the page asked for.
    readonly property string _markDocumentLeft: "window.tarvoDocumentLeft = true"
    readonly property string _askArrived: "/^https?:$/.test(location.protocol) && !window.tarvoDocumentLeft"

    WebDocumentRequest {
        id: request
        address: root.url
        onAddressChanged: root._begin()
        onUrlChanged: root._start()
    }

    // A new address: what the web view still does for the one before is no longer asked for.
    function _begin() {
        root._load += 1
        root._failed = false
        if (web.loading)
            web.stop()
        limit.restart()
    }

    // The address answered with a page: the web view loads it.
    function _start() {
        if (String(request.url).length === 0)
            return
        web.runJavaScript(root._markDocumentLeft)
        web.url = request.url
    }

    // Calls `then` with whether the page of load `load` has arrived, unless another load has
    // started since.
    function _whenArrived(load, then) {
        web.runJavaScript(root._askArrived, arrived => {
            if (load === root._load)
                then(arrived === true)
        })
    }

    Component.onCompleted: root._begin()

    Platform.WebView {
        id: web
        anchors.fill: parent

        onLoadingChanged: loadRequest => {
            if (loadRequest.status === Platform.WebView.LoadFailedStatus) {
                limit.stop()
                const description = loadRequest.errorString
                const detail = "loading " + loadRequest.url
                root._whenArrived(root._load, arrived => {
                    if (arrived)
                        request.reportFailure(description, detail)
                    else
                        root._failed = true
                })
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
            root._whenArrived(root._load, arrived => {
                if (!arrived && web.loading) {
                    web.stop()
                    root._failed = true
                }
            })
        }
    }
}
