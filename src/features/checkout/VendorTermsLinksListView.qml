pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The vendor's terms documents, one row per document in the order of the costs answer; a row
// asks the checkout to show that document.
ColumnLayout {
    id: root

    required property CheckoutViewModel checkout

    spacing: 16

    Text {
        objectName: "vendorTermsHeading"
        Layout.fillWidth: true
        Layout.topMargin: TarvoTheme.spacingS
        text: Localized.termsAndConditionsLinksVendorTermsAndConditions(root.checkout.vendorName)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Title2, Font.Bold)
        color: TarvoTheme.text
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: root.checkout.vendorTermsModel
        delegate: Item {
            id: entry
            required property int index
            required property string label
            required property string icon
            Layout.fillWidth: true
            implicitHeight: row.implicitHeight

            ButtonBase {
                id: row
                objectName: "vendorTermsRow_" + entry.index
                width: parent.width
                padding: TarvoTheme.spacingXS
                text: entry.label
                // On the row's own edge: the sheet's list clips whatever lies outside it.
                focusRadius: TarvoTheme.radiusM
                focusOffset: 0
                background: Rectangle {
                    radius: TarvoTheme.radiusM
                    color: row.pressed ? TarvoTheme.groupedBackground : "transparent"
                }
                contentItem: LinkLine {
                    label: entry.label
                    icon: entry.icon
                }
                onClicked: root.checkout.selectVendorDocument(entry.index)
            }
        }
    }
    Item { Layout.preferredHeight: TarvoTheme.spacingS }

    // A row's words in the tint and the document's symbol after them. Words wider than the row
    // (a long language at a large text size on a narrow phone) wrap, and a word too wide for its
    // line breaks with a hyphen, rather than run past the row and the screen's edge.
    component LinkLine: RowLayout {
        id: line

        required property string label
        required property string icon

        spacing: TarvoTheme.spacingS

        HyphenableText {
            id: words
            // The words on one line with the pixel to spare that the hyphenation asks of a line
            // it leaves whole, measured apart: a wrapping text's own implicit width follows the
            // width it is given.
            Layout.preferredWidth: Math.max(0, Math.min(Math.ceil(oneLine.advanceWidth) + 1,
                                                        line.width - symbol.width - line.spacing))
            sourceText: line.label
            onlyWordsTooWide: true
            font: TarvoTheme.font(TarvoFont.Headline, Font.Medium)
            color: TarvoTheme.tint
            horizontalAlignment: Text.AlignLeft

            TextMetrics {
                id: oneLine
                text: line.label
                font: words.font
            }
        }
        Icon {
            id: symbol
            name: line.icon
            size: 17
            color: TarvoTheme.tint
            mirrored: true
        }
        Item { Layout.fillWidth: true }
    }
}
