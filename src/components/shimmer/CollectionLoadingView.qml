pragma ComponentBehavior: Bound
import QtQuick
import Tarvo.Shimmer

// Shows a collection by its loading state: `loadingState` takes a CollectionLoadingState from
// C++ as it stands (or any object with `kind`, `items` and `failure`). While loading, `content`
// is built with the placeholder items, its texts and pictures drawn as neutral blocks, under
// the standard shimmer, and not interactive; loaded, with the items; `empty` and `error` get
// views of their own. The first view is there at once; each change of kind then fades the view
// before out and the new one in, both linear over 0.5 s, and the view on its way out can no
// longer be used. A new state of the same kind hands its items to the view in place.
//
// `content` components declare `property var items` (and may declare `property bool redacted`,
// which tells them they are placeholders); `error` components may declare `property var failure`,
// which receives the failure as the state holds it (from C++, the std::exception_ptr itself).
Item {
    id: root

    enum Kind {
        Loading,
        Loaded,
        Error,
        Empty
    }

    required property var loadingState
    property Component content
    property Component empty
    property Component error

    readonly property int kind: root.loadingState ? root.loadingState.kind : CollectionLoadingView.Loading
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
    onLoadingStateChanged: root._feed()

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
            root._built = component.createObject(stage.contentParent, {})
            if (root._built)
                root._built.anchors.fill = stage.contentParent
        }
        root._feed()
        if (fades)
            stage.enter()
        else
            stage.opacity = 1
    }

    // Hands the state's items or failure to the view built for its kind. A state of another
    // kind waits for its own view: the one built before is on its way out.
    function _feed() {
        const item = root._built
        const state = root.loadingState
        if (!item || !state || !root._stage || root._stage.kind !== state.kind)
            return
        if (state.kind === CollectionLoadingView.Loading || state.kind === CollectionLoadingView.Loaded) {
            if ("items" in item)
                item.items = state.items || []
            if ("redacted" in item)
                item.redacted = state.kind === CollectionLoadingView.Loading
        } else if (state.kind === CollectionLoadingView.Error && "failure" in item) {
            item.failure = state.failure
        }
    }

    Component {
        id: stageComponent
        Stage {
            fadeMs: root.fadeMs
        }
    }

    // Placeholder content: redacted, under the standard shimmer.
    Component {
        id: placeholderLook
        ShimmerModifier {
            id: look
            objectName: "shimmer"
            anchors.fill: parent
            configuration: ShimmerConfiguration {}

            PlaceholderRedaction {
                objectName: "redaction"
                anchors.fill: parent
                target: look.contentItem
                active: true
            }
        }
    }

    // One state's view. The one that leaves stays, unusable, until it has faded out; the one
    // that enters lies above it.
    component Stage: Item {
        id: stage

        required property int kind
        property int fadeMs
        property bool leaving: false
        // Where the state's view goes.
        readonly property Item contentParent: stage._look ? stage._look.contentItem : stage
        property ShimmerModifier _look: null

        anchors.fill: parent
        opacity: 0
        // Placeholder content can be looked at, not used.
        enabled: !stage.leaving && stage.kind !== CollectionLoadingView.Loading

        Component.onCompleted: {
            if (stage.kind === CollectionLoadingView.Loading)
                stage._look = placeholderLook.createObject(stage)
        }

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
    }
}
