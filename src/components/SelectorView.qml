pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// A compact selector: a semibold caption, the current value and a down chevron, on one line
// where they fit. Where they do not (a long language at a large text size on a narrow phone),
// the value and its chevron go under the caption, each wrapping within the row rather than
// running past its edge.
ButtonBase {
    id: root

    property string label
    property string value

    // Caption, value and chevron side by side, each as wide as it is on one line. The texts'
    // widths come from metrics of their own, which neither layout touches: a shown text's width
    // would change with the layout chosen, and choose it again.
    readonly property real oneLineWidth: captionMetrics.advanceWidth + content.captionGap
                                         + valueLine.naturalWidth
    readonly property bool oneLine: root.oneLineWidth <= root.availableWidth

    implicitWidth: root.oneLineWidth
    implicitHeight: root.oneLine ? Math.max(caption.height, valueLine.height) : stacked.height
    padding: 0
    // Its words reach the row's edges: the ring stands further out than round a symbol, so it
    // clears them as the other rings clear theirs.
    focusOffset: TarvoTheme.spacingS
    Accessible.name: root.label
    Accessible.description: root.value

    background: null
    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: content

    // One caption and one value, laid out on a line or one under the other.
    Item {
        id: content

        readonly property real captionGap: 6

        opacity: root.pressed ? 0.4 : 1

        // Side by side by default; under the caption, the value starts the row's next line.
        // (Qt 6.4's qmllint reads an AnchorChanges' anchor lines as script strings.)
        states: State {
            name: "stacked"
            when: !root.oneLine

            AnchorChanges {
                target: caption
                anchors.verticalCenter: undefined
                anchors.top: stacked.top // qmllint disable type
            }
            AnchorChanges {
                target: valueLine
                anchors.left: content.left // qmllint disable type
                anchors.verticalCenter: undefined
                anchors.top: caption.bottom // qmllint disable type
            }
            PropertyChanges {
                valueLine.anchors.leftMargin: 0
                valueLine.anchors.topMargin: TarvoTheme.spacingXS
            }
        }

        // Where the caption and the value stand when stacked: the block of both, centred.
        Item {
            id: stacked
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: caption.height + TarvoTheme.spacingXS + valueLine.height
        }

        Text {
            id: caption
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: root.oneLine ? captionMetrics.advanceWidth
                                : Math.min(captionMetrics.advanceWidth, content.width)
            text: root.label
            textFormat: Text.PlainText
            wrapMode: root.oneLine ? Text.NoWrap : Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
            color: TarvoTheme.text
        }

        // The value and the chevron after it. Under the caption, the value wraps to leave the
        // chevron room within the row.
        Row {
            id: valueLine

            readonly property real naturalWidth: valueMetrics.advanceWidth + chevronGap.width
                                                 + chevron.width

            anchors.left: caption.right
            anchors.leftMargin: content.captionGap
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            // Wrapped, the value takes as much of the line as its widest line does, so that the
            // chevron follows its words; the text itself is laid out in all the room the chevron
            // leaves, so it breaks where that room has it break. It stands at the leading edge
            // of its box, the right one when mirrored.
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: root.oneLine ? valueMetrics.advanceWidth : Math.ceil(valueText.contentWidth)
                height: valueText.height

                Text {
                    id: valueText
                    objectName: "valueText"
                    anchors.left: parent.left
                    width: root.oneLine ? valueMetrics.advanceWidth
                                        : content.width - chevronGap.width - chevron.width
                    text: root.value
                    textFormat: Text.PlainText
                    wrapMode: root.oneLine ? Text.NoWrap : Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
                    color: TarvoTheme.text
                }
            }
            Item {
                id: chevronGap
                width: 8
                height: 1
            }
            Icon {
                id: chevron
                objectName: "chevron"
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: valueText.font.pixelSize + 2
                color: TarvoTheme.text
                mirrored: true
            }
        }

        TextMetrics {
            id: captionMetrics
            font: caption.font
            text: root.label
        }
        TextMetrics {
            id: valueMetrics
            font: valueText.font
            text: root.value
        }
    }
}
