import QtQuick
import QtQuick.Controls
import Tarvo

// What a TarvoView shows: the flow's journey, tinted with the brand colour, in the host's
// font. A change of flow replaces the journey, so its first screen starts afresh.
Control {
    id: root

    required property int flow
    // The TarvoView this content fills; the host's StackView holds it.
    required property Item viewItem

    // The traveller sees the journey when the view is in a window, visible and, inside a
    // stack, on top. A view that is only constructed is not on screen and fetches nothing.
    readonly property bool onScreen: viewItem.Window.window !== null && viewItem.visible
        && (viewItem.StackView.view === null || viewItem.StackView.status === StackView.Active)

    font: TarvoTheme.defaultFont()
    palette.highlight: TarvoTheme.tint

    contentItem: Loader {
        sourceComponent: root.flow === TarvoView.Connect ? connectFlow : directFlow
    }

    Component {
        id: directFlow
        TarvoUIDirect {
            onScreen: root.onScreen
            stack: root.viewItem.StackView.view
        }
    }

    Component {
        id: connectFlow
        TarvoUIDirect {
            onScreen: root.onScreen
            stack: root.viewItem.StackView.view
        }
    }
}
