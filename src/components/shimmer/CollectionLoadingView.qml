pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Shows a collection by its loading state. While loading, `content` is built with the
// placeholder items, marked `redacted` (when it has that property), shimmering and not
// interactive; loaded, with the items; `empty` and `error` get views of their own. Each change
// of state fades the new view in (linear, 0.5 s).
//
// `content` components declare `property var items` (and may declare `property bool redacted`);
// `error` components may declare `property var failure`.
Item {
    id: root

    enum Kind {
        Loading,
        Loaded,
        Error,
        Empty
    }

    property int kind: CollectionLoadingView.Loading
    property var placeholder: []
    property var items: []
    property var failure
    property Component content
    property Component empty
    property Component error

    readonly property Item shownItem: root._built
    readonly property int fadeMs: 500

    property Item _built: null

    implicitWidth: root._built ? root._built.implicitWidth : 0
    implicitHeight: root._built ? root._built.implicitHeight : 0

    Component.onCompleted: root._build()
    onKindChanged: root._build()
    onContentChanged: root._build()
    onEmptyChanged: root._build()
    onErrorChanged: root._build()
    onItemsChanged: root._feed()
    onPlaceholderChanged: root._feed()
    onFailureChanged: root._feed()

    function _componentFor(kind) {
        switch (kind) {
        case CollectionLoadingView.Loading:
        case CollectionLoadingView.Loaded:
            return root.content
        case CollectionLoadingView.Empty:
            return root.empty
        default:
            return root.error
        }
    }

    // Built here rather than by a Loader, so components declared in files with bound component
    // behaviour are instantiated in their own creation context.
    function _build() {
        if (root._built) {
            root._built.visible = false
            root._built.destroy()
            root._built = null
        }
        const component = root._componentFor(root.kind)
        if (component) {
            root._built = component.createObject(holder, {})
            if (root._built)
                root._built.anchors.fill = holder
        }
        root._feed()
        fade.stop()
        holder.opacity = 0
        fade.start()
    }

    function _feed() {
        const item = root._built
        if (!item)
            return
        if (root.kind === CollectionLoadingView.Loading || root.kind === CollectionLoadingView.Loaded) {
            if ("items" in item)
                item.items = root.kind === CollectionLoadingView.Loading ? root.placeholder : root.items
            if ("redacted" in item)
                item.redacted = root.kind === CollectionLoadingView.Loading
        } else if (root.kind === CollectionLoadingView.Error && "failure" in item) {
            item.failure = root.failure
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        // Placeholder content can be looked at, not used.
        enabled: root.kind !== CollectionLoadingView.Loading

        NumberAnimation on opacity {
            id: fade
            running: false
            to: 1
            duration: root.fadeMs
            easing.type: Easing.Linear
        }
    }

    ShimmerModifier {
        objectName: "shimmer"
        anchors.fill: holder
        visible: root.kind === CollectionLoadingView.Loading
    }
}
