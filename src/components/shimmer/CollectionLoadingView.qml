pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// Shows a collection by its loading state. While loading, `content` is built with the
// placeholder items, marked `redacted` (when it has that property), shimmering and not
// interactive; loaded, with the items; `empty` and `error` get views of their own. The first
// view is there at once; each change of state then fades the view before out and the new one in,
// both linear over 0.5 s, and the view on its way out can no longer be used.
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
    property Stage _stage: null
    property bool _completed: false

    implicitWidth: root._built ? root._built.implicitWidth : 0
    implicitHeight: root._built ? root._built.implicitHeight : 0

    Component.onCompleted: {
        root._completed = true
        root._build(false)
    }
    onKindChanged: root._build(true)
    // Another builder for the same state shows its view in place, without a fade.
    onContentChanged: root._build(false)
    onEmptyChanged: root._build(false)
    onErrorChanged: root._build(false)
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
    function _build(fades) {
        if (!root._completed)
            return
        if (root._stage) {
            if (fades)
                root._stage.leave()
            else
                root._stage.destroy()
        }
        root._stage = null
        root._built = null
        const stage = stageComponent.createObject(root, { kind: root.kind })
        if (!stage)
            return
        root._stage = stage
        const component = root._componentFor(root.kind)
        if (component) {
            root._built = component.createObject(stage, {})
            if (root._built)
                root._built.anchors.fill = stage
        }
        root._feed()
        if (fades)
            stage.enter()
        else
            stage.opacity = 1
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

    Component {
        id: stageComponent
        Stage {
            fadeMs: root.fadeMs
        }
    }

    // One state's view. The one that leaves stays, unusable, until it has faded out; the one
    // that enters lies above it.
    component Stage: Item {
        id: stage

        required property int kind
        property int fadeMs
        property bool leaving: false

        anchors.fill: parent
        opacity: 0
        // Placeholder content can be looked at, not used.
        enabled: !stage.leaving && stage.kind !== CollectionLoadingView.Loading

        function enter() {
            fade.to = 1
            fade.restart()
        }

        function leave() {
            stage.leaving = true
            fade.to = 0
            fade.restart()
        }

        NumberAnimation {
            id: fade
            target: stage
            property: "opacity"
            duration: stage.fadeMs
            easing.type: Easing.Linear
            onFinished: {
                if (stage.leaving)
                    stage.destroy()
            }
        }

        ShimmerModifier {
            objectName: "shimmer"
            anchors.fill: parent
            z: 1 // over the content, which is made after it
            visible: stage.kind === CollectionLoadingView.Loading
        }
    }
}
