pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// Picks the country of residence among the configured countries, narrowed as the traveller
// types. A tap on a country makes it the search's country and residency and closes the screen.
Item {
    id: root

    required property SearchViewModel viewModel
    required property ConfigViewModel config

    signal dismissRequested

    // Down from the search field goes to the first country listed, Up and Down go from country
    // to country with the focus ring, and Up from the first goes back to the field. `from` is
    // the row with the focus, -1 for the field.
    function stepFocus(from, by) {
        const to = from + by
        if (to < 0) {
            searchBar.input.forceActiveFocus(Qt.TabFocusReason)
        } else if (to < list.count) {
            list.positionViewAtIndex(to, ListView.Contain)
            list.itemAtIndex(to).forceActiveFocus(Qt.TabFocusReason)
        }
    }

    implicitWidth: 390
    implicitHeight: 600

    ResidencyListModel {
        id: countries
        config: root.config
        searchedText: searchBar.text
    }

    SearchBarView {
        id: searchBar
        objectName: "residencySearchBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: TarvoTheme.spacingL
        anchors.topMargin: 0
        placeholder: "Search for a country"
        onDismissRequested: root.dismissRequested()
        Keys.onDownPressed: root.stepFocus(-1, 1)
    }

    ListView {
        id: list
        objectName: "countryList"
        anchors.top: searchBar.bottom
        anchors.topMargin: TarvoTheme.spacingS
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        model: countries
        keyNavigationEnabled: false
        ScrollIndicator.vertical: EdgeScrollIndicator {}
        // Scrolling the list puts the keyboard away.
        onMovementStarted: {
            list.forceActiveFocus()
            Qt.inputMethod.hide() // qmllint disable type
        }

        delegate: ButtonBase {
            id: countryRow
            required property int index
            required property string name
            required property string countryCode

            objectName: "country_" + countryCode
            width: ListView.view.width
            leftPadding: TarvoTheme.spacingL
            rightPadding: TarvoTheme.spacingL
            topPadding: TarvoTheme.spacingM
            bottomPadding: TarvoTheme.spacingM
            // The list clips: the ring goes inside the row.
            focusOffset: -2
            focusRadius: 0
            text: countryRow.name
            Accessible.role: Accessible.ListItem
            Keys.onUpPressed: root.stepFocus(countryRow.index, -1)
            Keys.onDownPressed: root.stepFocus(countryRow.index, 1)
            contentItem: Text {
                text: countryRow.name
                textFormat: Text.PlainText
                font: TarvoTheme.font(TarvoFont.Headline, Font.Medium)
                color: TarvoTheme.tint
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            background: Rectangle {
                color: countryRow.down ? TarvoTheme.groupedBackground : TarvoTheme.background
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: TarvoTheme.spacingL
                    height: 1
                    color: TarvoTheme.separator
                }
            }
            onClicked: {
                root.viewModel.setResidencyCountryCode(countryRow.countryCode)
                root.dismissRequested()
            }
        }
    }

    // A country Tab reaches scrolls into sight whole, as one the arrows reach does; its ring
    // lies inside it.
    ScrollToFocus {
        flickable: list
        margin: 0
    }
}
