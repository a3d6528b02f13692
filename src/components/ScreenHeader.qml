pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The title bar of a journey screen: the back button at the start edge and the screen's large
// title under it. Both follow the layout direction: right to left, the chevron stands at the
// right edge pointing right and the title is aligned to the right.
//     header: ScreenHeader { name: "results"; title: "Choose your car"; onBackRequested: … }
Item {
    id: root

    // Names the parts for tests and tools: "<name>BackButton" and "<name>Title".
    property string name
    property string title
    // False while leaving the screen would lose what is under way on it.
    property bool backEnabled: true

    // The back button was pressed (tap, Space, Return or Enter).
    signal backRequested

    implicitHeight: bar.height + heading.implicitHeight

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44

        IconButton {
            id: back
            objectName: root.name + "BackButton"
            // Anchored, not placed: anchors move to the right edge when mirrored.
            anchors.left: parent.left
            anchors.leftMargin: TarvoTheme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            padding: TarvoTheme.spacingS
            // The button nearly fills the bar's height: a ring outside it would cross the
            // screen's top edge. Its padding leaves the ring room round the chevron.
            focusOffset: 0
            text: Localized.tr("accessibilityBackButton", "Back")
            iconName: "chevron.left"
            iconSize: 22
            iconColor: TarvoTheme.tint
            enabled: root.backEnabled
            opacity: enabled ? 1 : 0.4
            onClicked: root.backRequested()
        }
    }
    HyphenableText {
        id: heading
        objectName: root.name + "Title"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: TarvoTheme.spacingL
        anchors.rightMargin: TarvoTheme.spacingL
        bottomPadding: TarvoTheme.spacingS
        // The traveller reads which screen this is at any text size: the title wraps, and a
        // word too long for a line ("Schutzoptionen") breaks with a hyphen.
        sourceText: root.title
        onlyWordsTooWide: true
        // Set, so that mirroring turns it to the right.
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.LargeTitle, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }
}
