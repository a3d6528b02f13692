pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The results header row: "Filter & sort" at the leading edge, the currency at the trailing
// edge. Each button only reports the tap. While `redacted` (a search under way) the labels are
// drawn as placeholder blocks; the buttons still open their sheets.
Item {
    id: root

    // "Euro (EUR)"; empty while no currency is known, when the button shows its chevron only.
    property string currencyLabel
    property bool redacted: false

    signal filterAction
    signal currencyCodeAction

    implicitWidth: 358
    implicitHeight: Math.max(filterButton.implicitHeight, currencyButton.implicitHeight)

    HeaderButton {
        id: filterButton
        objectName: "filterButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width / 2)
        label: Localized.tr("resultsShowFiltersButton", "Filter & sort")
        symbol: "line.3.horizontal.decrease"
        onClicked: root.filterAction()
    }
    HeaderButton {
        id: currencyButton
        objectName: "currencyButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width - filterButton.width - TarvoTheme.spacingS)
        label: root.currencyLabel
        symbol: "chevron.down"
        Accessible.name: root.currencyLabel !== ""
                         ? root.currencyLabel
                         : Localized.tr("accessibilityCurrencyButton", "Currency")
        onClicked: root.currencyCodeAction()
    }

    component HeaderButton: ButtonBase {
        id: button

        property string label
        property string symbol

        implicitWidth: row.implicitWidth + 1
        implicitHeight: Math.max(44, row.implicitHeight)
        padding: 0
        background: null
        Accessible.name: button.label
        // By id: what is declared inside the deferred contentItem cannot hold ids.
        contentItem: row

        RowLayout {
            id: row
            spacing: TarvoTheme.spacingS
            opacity: button.pressed ? 0.5 : 1

            RedactableText {
                objectName: "label"
                // Without a label the chevron stands alone, loading or not.
                visible: button.label !== ""
                Layout.fillWidth: true
                // A point of slack: text measured to the pixel must not elide.
                Layout.maximumWidth: implicitWidth + 1
                text: button.label
                // Where the two buttons cannot stand side by side on one line (a long label at
                // a large text size), a label goes on to a second line; where they can, it is
                // laid out as one line.
                wrapMode: implicitWidth > width ? Text.Wrap : Text.NoWrap
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
                redacted: root.redacted
            }
            Icon {
                objectName: "buttonSymbol"
                name: button.symbol
                size: 18
                color: root.redacted ? TarvoTheme.shimmerBase : TarvoTheme.systemGray
                mirrored: true
            }
        }
    }
}
