pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// A picture from the service, fitted into its slot: a spinner while it loads, why it failed when
// it cannot be loaded. A slot without an address (or with one that is not https, which is never
// asked for) has nothing coming, and keeps the spinner as a picture that has not arrived yet. A
// failed picture is asked for again when the slot is given its address again or comes back on
// screen, so that a service that answers again is seen without a retry of our own. Coming back
// on screen is being shown after the slot itself, or its whole screen (see SheetArea), was
// hidden: an item of a screen that stays, left out of the drawing for a while (a list under a
// sheet that covers it), has not left it.
Item {
    id: root

    property url source
    property bool redacted: false
    // The height that shows the loaded picture whole at the slot's width, for a slot as high as
    // its picture: it neither crops nor letterboxes a picture of any shape. Until the picture
    // has loaded, `waitingHeight`, the room for the spinner or the note.
    property real waitingHeight: 0
    readonly property real fittedHeight: image.status === Image.Ready && image.implicitWidth > 0
                                         ? root.width * image.implicitHeight / image.implicitWidth
                                         : root.waitingHeight
    // Why a picture failed is plain text in the default font, read whole: the owner makes the
    // slot `noteWidth` by `noteHeight` while `failed`, and bounds the width with
    // `noteMaximumWidth` (0: no bound).
    property real noteMaximumWidth: 0

    readonly property bool failed: !root.redacted && root._failure !== null
    readonly property real noteWidth: {
        const natural = Math.ceil(noteMetrics.advanceWidth) + 1
        return root.noteMaximumWidth > 0 ? Math.min(natural, root.noteMaximumWidth) : natural
    }
    readonly property real noteHeight: note.implicitHeight
    // Placeholder redaction covers the slot, spinner and all, as one picture.
    readonly property bool redactsWhole: true

    // Why the last load failed (a pictureFailure, whose text follows the language); null while
    // nothing failed.
    property var _failure: null
    // What the image loads: the source under this engine's own address for it (see
    // PictureAddresses), or nothing while the slot is redacted.
    property url _loading
    // Whether the slot, hidden, has left its screen; and the screen that stays while the slot is
    // hidden inside it, until that screen goes as well.
    property bool _leftScreen: false
    property Item _stayingScreen: null

    function _load() {
        root._failure = null
        // An image asks again only for a source other than the one it has.
        root._loading = ""
        root._loading = root.redacted ? "" : PictureAddresses.of(root.source)
    }

    Component.onCompleted: root._load()
    onSourceChanged: root._load()
    onRedactedChanged: root._load()
    onVisibleChanged: {
        if (!root.visible) {
            const screen = SheetArea.of(root)
            const hiddenItself = !root.parent || root.parent.visible
            root._leftScreen = hiddenItself || !screen || !screen.visible
            root._stayingScreen = root._leftScreen ? null : screen
            return
        }
        root._stayingScreen = null
        if (root._leftScreen && root._failure !== null)
            root._load()
    }

    Connections {
        target: root._stayingScreen
        function onVisibleChanged() {
            if (root._stayingScreen && !root._stayingScreen.visible) {
                root._leftScreen = true
                root._stayingScreen = null
            }
        }
    }

    Image {
        id: image
        objectName: "image"
        anchors.fill: parent
        visible: !root.redacted && image.status === Image.Ready
        source: root._loading
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        mipmap: true
        sourceSize.width: Math.ceil(root.width * 2)
        transform: MirroredImageModifier { target: image }

        // A failed picture the image itself asks for again (at a new size: the note made the
        // slot wider) and gets is shown, not the failure.
        onStatusChanged: {
            if (image.status === Image.Error)
                root._failure = PictureLoadFailures.failureOf(image.source)
            else if (image.status === Image.Ready)
                root._failure = null
        }
    }
    BusyIndicator {
        objectName: "pictureWaiting"
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: running
        // Until a picture has loaded or failed, without an address too.
        running: !root.redacted && !root.failed && image.status !== Image.Ready
    }
    Text {
        id: note
        objectName: "imageFailure"
        anchors.fill: parent
        visible: root.failed
        text: Localized.host("Failed to load image: %@")
                  .replace("%@", () => root._failure ? root._failure.text : "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font: TarvoTheme.defaultFont()
        color: TarvoTheme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    TextMetrics {
        id: noteMetrics
        font: note.font
        text: note.text
    }
    Rectangle {
        anchors.fill: parent
        visible: root.redacted
        radius: TarvoTheme.radiusM
        color: TarvoTheme.shimmerBase
    }
}
