pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// Finds the pick-up or drop-off place: places are searched as the traveller types and listed
// in sections by kind, each title pinned while its section scrolls under it. A tap on a place
// stores it and closes the screen.
Item {
    id: root

    required property SearchViewModel viewModel
    required property bool isDropOffLocation
    // The symbol of each kind's rows; a kind without one lists no rows.
    required property var typeIconMap

    signal dismissRequested

    // Down from the search field goes to the first place listed, and Up and Down go from place
    // to place; Up from the first goes back to the field. `from` is the row that has the
    // focus, -1 for the field.
    function stepFocus(from, by) {
        for (let i = from + by; i >= 0 && i < list.count; i += by) {
            list.positionViewAtIndex(i, ListView.Contain)
            const row = list.itemAtIndex(i)
            if (row && row.isPlace) {
                row.takeFocus()
                return
            }
        }
        if (by < 0)
            searchBar.input.forceActiveFocus(Qt.TabFocusReason)
    }

    implicitWidth: 390
    implicitHeight: 600

    SearchBarView {
        id: searchBar
        objectName: "locationSearchBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: TarvoTheme.spacingL
        anchors.topMargin: 0
        text: root.viewModel.searchedLocationText
        onChangeText: (text) => root.viewModel.searchTextChanged(text)
        onDismissRequested: root.dismissRequested()
        Keys.onDownPressed: root.stepFocus(-1, 1)
    }

    ListView {
        id: list
        objectName: "locationList"
        anchors.top: searchBar.bottom
        anchors.topMargin: TarvoTheme.spacingS
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        leftMargin: TarvoTheme.spacingL
        rightMargin: TarvoTheme.spacingL
        // Room below the last place for its focus ring, as the rows have above them.
        bottomMargin: TarvoTheme.spacingL
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel.groupedLocations
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        // The group scrolled under the top edge keeps its title pinned there.
        readonly property int topRow: list.indexAt(list.width / 2, list.contentY + 1)

        // Scrolls so that the place of `row` shows whole with its focus ring, below the title
        // pinned over the top edge rather than under it.
        function reveal(row) {
            const ring = TarvoTheme.spacingXS
            const top = row.y + row.placeTop - ring
            const bottom = row.y + row.height + ring
            let y = list.contentY
            if (bottom > y + list.height)
                y = bottom - list.height
            if (top < y + pinnedTitle.height)
                y = top - pinnedTitle.height
            const highest = Math.max(list.originY, list.originY + list.contentHeight
                                     + list.bottomMargin - list.height)
            list.contentY = Math.min(Math.max(y, list.originY), highest)
        }

        delegate: Item {
            id: row
            required property int index
            required property bool isHeader
            required property string kind
            required property string title
            required property string name
            required property string address
            readonly property string iconName: root.typeIconMap[kind] ?? ""
            readonly property bool shown: row.isHeader || row.iconName.length > 0
            // A place the traveller can choose, as opposed to a group's title.
            readonly property bool isPlace: row.shown && !row.isHeader
            readonly property real placeTop: field.y

            function takeFocus() {
                field.forceActiveFocus(Qt.TabFocusReason)
            }

            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: shown ? (row.isHeader ? titleRow.height : field.implicitHeight + TarvoTheme.spacingL) : 0
            visible: shown
            // The focus ring reaches past the row's bottom edge: over the next row, not under it.
            z: field.activeFocus ? 1 : 0

            SectionTitle {
                id: titleRow
                visible: row.isHeader
                width: parent.width
                text: row.title
            }

            PressableFieldView {
                id: field
                objectName: "location_" + row.index
                visible: !row.isHeader
                y: TarvoTheme.spacingL
                width: parent.width
                iconName: row.iconName
                label: row.name
                placeholder: row.address
                value: ""
                Keys.onUpPressed: root.stepFocus(row.index, -1)
                Keys.onDownPressed: root.stepFocus(row.index, 1)
                // However the focus came (an arrow, Tab), the place shows whole.
                onActiveFocusChanged: {
                    if (field.activeFocus)
                        list.reveal(row)
                }
                onClicked: {
                    root.viewModel.setLocationAt(row.index, root.isDropOffLocation)
                    root.dismissRequested()
                }
            }
        }

        SectionTitle {
            id: pinnedTitle
            objectName: "pinnedTitle"
            z: 2
            x: list.leftMargin
            width: list.width - list.leftMargin - list.rightMargin
            visible: list.contentY > list.originY && list.topRow >= 0
            text: list.topRow >= 0 ? root.viewModel.groupedLocations.groupTitleAt(list.topRow) : ""
        }
    }

    // A group's title, opaque so that rows scrolling under it are hidden.
    component SectionTitle: Rectangle {
        property alias text: label.text

        height: label.implicitHeight + TarvoTheme.spacingL + TarvoTheme.spacingS
        color: TarvoTheme.background

        Text {
            id: label
            objectName: "sectionTitle"
            y: TarvoTheme.spacingL
            width: parent.width
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            color: TarvoTheme.text
        }
    }
}
