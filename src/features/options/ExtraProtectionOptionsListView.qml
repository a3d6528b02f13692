pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The extras sheet: every extra of the offer with a stepper, edited in the selection's working
// copy so the totals stay put until "Add" commits it; "Cancel" and the close button throw the
// changes away. Either closes the sheet; closed any other way, the changes wait for the next
// opening.
Item {
    id: root

    required property SelectionViewModel selection

    signal dismissRequested

    implicitWidth: 390
    implicitHeight: 700

    Flickable {
        id: list
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + panel.height + 2 * TarvoTheme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        ColumnLayout {
            id: column
            x: TarvoTheme.spacingL
            // Room for the close button's focus ring above it, within the list's clip.
            y: TarvoTheme.spacingXS
            width: list.width - 2 * TarvoTheme.spacingL
            spacing: TarvoTheme.spacingS

            RowLayout {
                Layout.fillWidth: true

                Item { Layout.fillWidth: true }
                // The symbol at the size of the sheet's text, at the trailing edge, with room
                // above and below; the touch area reaches further in towards the list's middle.
                IconButton {
                    id: closeButton
                    readonly property real reach: Math.max(0, 44 - closeButton.iconSize)

                    objectName: "extrasSheetCloseButton"
                    // Sized by the symbol, not by the line height of its glyph.
                    implicitWidth: closeButton.iconSize + closeButton.reach
                    implicitHeight: closeButton.iconSize + closeButton.topPadding
                                    + closeButton.bottomPadding
                    topPadding: TarvoTheme.spacingL
                    bottomPadding: TarvoTheme.spacingL
                    leftPadding: closeButton.mirrored ? 0 : closeButton.reach
                    rightPadding: closeButton.mirrored ? closeButton.reach : 0
                    focusPolicy: Qt.StrongFocus
                    // Its touch area reaches past the symbol on one side: a rounded box rings
                    // both better than a circle.
                    focusRadius: TarvoTheme.radiusS
                    text: Localized.tr("accessibilityCloseButton", "Close")
                    iconName: "xmark"
                    iconSize: TarvoTheme.defaultFont().pixelSize
                    onClicked: {
                        root.selection.discardInterimExtras()
                        root.dismissRequested()
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12

                Repeater {
                    model: root.selection.interimExtras
                    delegate: ExtraProtectionCellView {
                        required property int index
                        required property string code

                        objectName: "sheetExtraRow_" + index
                        Layout.fillWidth: true
                        onQuantityRequested: q => root.selection.setInterimExtraQuantity(code, q)
                    }
                }
            }
        }
    }

    // A control of the list that Tab reaches (a stepper's "+") scrolls into sight above the
    // buttons' panel.
    ScrollToFocus {
        flickable: list
        bottomInset: panel.height
    }

    // Rests on the lower edge over the list while it scrolls, its shadow cast upwards on it.
    ShadowView {
        objectName: "extrasPanelShadow"
        anchors.fill: panel
        cornerRadius: panel.radius
        radius: 20
        offsetY: 5
        color: TarvoTheme.panelShadow
    }
    Rectangle {
        id: panel
        objectName: "extrasPanel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: buttons.implicitHeight + 2 * TarvoTheme.spacingL
        radius: 30
        color: TarvoTheme.background

        // Side by side while each label keeps its words whole in half the panel, inside its
        // button's padding; one above the other where a word would have to break (a long
        // language at a large text size on a narrow phone). Each width is rounded up, as the
        // layout rounds the cells it gives them.
        GridLayout {
            id: buttons
            readonly property bool sideBySide: Math.max(buttons.needs(cancelButton, cancelWords),
                                                        buttons.needs(addButton, addWords))
                                               <= Math.floor((buttons.width - buttons.columnSpacing) / 2)

            // The width `button` needs to keep each word of its label whole.
            function needs(button: ButtonBase, words: WordMetrics): real {
                return Math.ceil(words.widestWord(button.text)) + button.leftPadding
                        + button.rightPadding
            }

            anchors.fill: parent
            anchors.margins: TarvoTheme.spacingL
            columns: buttons.sideBySide ? 2 : 1
            columnSpacing: TarvoTheme.spacingS
            rowSpacing: TarvoTheme.spacingS

            OutlinedButton {
                id: cancelButton
                objectName: "extrasCancelButton"
                Layout.preferredWidth: 1
                text: Localized.tr("optionsExtrasButtonCancel", "Cancel")
                onClicked: {
                    root.selection.discardInterimExtras()
                    root.dismissRequested()
                }
            }
            PrimaryButton {
                id: addButton
                objectName: "extrasAddButton"
                Layout.preferredWidth: 1
                text: Localized.tr("optionsExtrasButtonAdd", "Add")
                onClicked: {
                    root.selection.commitInterimExtras()
                    root.dismissRequested()
                }
            }
        }
        // Each in its button's label's font.
        WordMetrics {
            id: cancelWords
            font: (cancelButton.contentItem as Text).font
        }
        WordMetrics {
            id: addWords
            font: (addButton.contentItem as Text).font
        }
    }
}
