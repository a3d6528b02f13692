pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The "Add-ons" section: a title, the show-more button that opens every extra in a sheet, and
// the first two committed extras with steppers whose changes count at once.
ColumnLayout {
    id: root

    required property SelectionViewModel selection

    // " + Show more" was tapped: the owner opens the extras sheet.
    signal showMoreRequested

    spacing: 20

    Text {
        objectName: "extrasTitle"
        Layout.fillWidth: true
        text: Localized.tr("optionsExtrasTitle", "Add-ons")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title, Font.Normal)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
    GridLayout {
        id: subtitleRow
        // The button beside the subtitle while it takes no more than half the line; wider (at a
        // large text size) it goes under the subtitle, so that neither has to break its words.
        readonly property bool sideBySide: showMore.implicitWidth <= subtitleRow.width / 2
        Layout.fillWidth: true
        columns: subtitleRow.sideBySide ? 2 : 1
        columnSpacing: TarvoTheme.spacingS
        rowSpacing: TarvoTheme.spacingM

        Text {
            objectName: "extrasSubtitle"
            Layout.fillWidth: true
            text: Localized.tr("optionsExtrasSubTitle", "GPS, booster seat, and more.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
        }
        ButtonBase {
            id: showMore
            objectName: "showMoreExtrasButton"
            readonly property real symbolSize: TarvoTheme.font(TarvoFont.Body, Font.Medium,
                                                                24).pixelSize
            // As wide as its label on one line, or narrower, its label wrapping, where the row
            // has not the room.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            implicitWidth: showMore.symbolSize + TarvoTheme.spacingS
                           + Math.ceil(showMoreLine.advanceWidth) + 1
            text: Localized.tr("optionsExtrasShowMoreButton", " + Show more")
            // No padding of its own; the focus ring is drawn around it.
            padding: 0
            focusPolicy: Qt.StrongFocus
            Accessible.name: showMore.text.trim()
            onClicked: root.showMoreRequested()
            contentItem: Row {
                spacing: TarvoTheme.spacingS
                opacity: showMore.down ? 0.7 : 1

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.forward"
                    size: showMore.symbolSize
                    color: TarvoTheme.tint
                    mirrored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(Math.ceil(showMoreLine.advanceWidth) + 1,
                                                showMore.availableWidth - showMore.symbolSize
                                                - TarvoTheme.spacingS))
                    text: showMore.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.defaultFont()
                    color: TarvoTheme.tint
                }
            }

            // The label on one line, measured apart from the label that wraps.
            TextMetrics {
                id: showMoreLine
                text: showMore.text
                font: TarvoTheme.defaultFont()
            }
        }
    }
    // Rows made by a Repeater are placed by a Column. In a layout nested in this one, a row
    // that arrives while the screen is built a few objects per frame can leave that layout
    // waiting for an arrangement nobody asks for: its rows then keep no width and, mirrored,
    // lie left of the screen.
    Column {
        id: rows
        Layout.fillWidth: true
        spacing: 12

        Repeater {
            model: root.selection.extras
            delegate: ExtraProtectionCellView {
                required property int index
                required property string code

                objectName: "extraRow_" + index
                width: rows.width
                // Only the first two; the sheet has them all.
                visible: index < 2
                onQuantityRequested: q => root.selection.setExtraQuantity(code, q)
            }
        }
    }
}
