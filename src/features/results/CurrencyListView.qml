pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The currencies to show the results in, as the configuration lists them. A tap reports the
// currency and asks to close, also while a search runs: the search in the new currency then
// replaces it. One pick per showing: a second tap while the sheet goes starts no second search.
ListView {
    id: root

    // The row of the currency the prices are shown in (-1 for none): the list opens on it,
    // and it holds the focus as the sheet opens, so that the arrows and Return act at once.
    property int shownRow: -1
    property bool _picked: false

    signal picked(currency currency)
    signal dismissRequested

    function _showCurrentRow() {
        root.positionViewAtIndex(root.currentIndex, ListView.Contain)
    }

    // Up and Down go from currency to currency with the focus ring, as Tab does.
    function stepFocus(from, by) {
        const to = from + by
        if (to < 0 || to >= root.count)
            return
        root.positionViewAtIndex(to, ListView.Contain)
        root.itemAtIndex(to).forceActiveFocus(Qt.TabFocusReason)
    }

    implicitWidth: 390
    implicitHeight: 400
    clip: true
    topMargin: TarvoTheme.spacingS
    bottomMargin: TarvoTheme.spacingS
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    focus: true
    currentIndex: Math.max(0, root.shownRow)
    highlightFollowsCurrentItem: false
    ScrollIndicator.vertical: EdgeScrollIndicator {}
    // Once the sheet has given the list its height.
    Component.onCompleted: Qt.callLater(root._showCurrentRow) // qmllint disable type

    // A row Tab reaches scrolls into sight whole, as one the arrows reach does; its ring lies
    // inside it.
    ScrollToFocus {
        flickable: root
        margin: 0
    }

    delegate: ButtonBase {
        id: row

        required property int index
        required property currency currency
        required property string code
        required property string label

        objectName: "currency_" + code
        width: ListView.view.width
        leftPadding: TarvoTheme.spacingL
        rightPadding: TarvoTheme.spacingL
        topPadding: TarvoTheme.spacingM
        bottomPadding: TarvoTheme.spacingM
        // The list clips: the ring goes inside the row.
        focusOffset: -2
        focusRadius: 0
        Accessible.role: Accessible.ListItem
        Accessible.name: row.label
        // The row the keys reached is the list's current one from then on: the shown
        // currency, changed by a search that ends meanwhile, no longer takes the focus back.
        onActiveFocusChanged: if (row.activeFocus) row.ListView.view.currentIndex = row.index
        Keys.onUpPressed: root.stepFocus(row.index, -1)
        Keys.onDownPressed: root.stepFocus(row.index, 1)
        background: Rectangle {
            color: row.pressed ? TarvoTheme.groupedBackground : "transparent"
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: TarvoTheme.spacingL
                anchors.bottom: parent.bottom
                height: 1
                color: TarvoTheme.separator
            }
        }
        contentItem: Text {
            objectName: "currencyLabel"
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Headline, Font.Medium)
            color: TarvoTheme.text
        }
        onClicked: {
            if (root._picked)
                return
            root._picked = true
            root.picked(row.currency)
            root.dismissRequested()
        }
    }
}
