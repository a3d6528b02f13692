pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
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
    // The window asked is this content's own, not the view's: a view the host makes inside its
    // stack (createObject, then push) is in the window while it builds this content, which
    // only then joins it, and a sheet opened before would find no window to open in. Whether
    // the window itself is shown is not asked here: a QQuickWidget's window never is, and a
    // window the host renders or grabs itself need not be (see WindowSight).
    readonly property bool isOnScreen: root.Window.window !== null && viewItem.visible
        && (viewItem.StackView.view === null || viewItem.StackView.status === StackView.Active)

    font: TarvoTheme.defaultFont()
    palette.highlight: TarvoTheme.tint

    // Both flows show the same journey; a change of flow builds it anew.
    onFlowChanged: {
        journey.model = 0
        journey.model = 1
    }

    contentItem: holder

    // Declared here and handed to contentItem, which defers what is declared inside it and so
    // cannot hold an id. A Repeater builds the journey: in Qt 6.4 a Loader refuses components
    // declared in files with bound behaviour.
    property Item _holder: Item {
        id: holder

        Repeater {
            id: journey
            model: 1
            delegate: JourneyNavigator {
                objectName: "navigator"
                width: holder.width
                height: holder.height
                stack: root.viewItem.StackView.view
                page: root.viewItem
                isOnScreen: root.isOnScreen
            }
        }
    }
}
