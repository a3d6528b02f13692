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

    readonly property bool oneLine: contentRow.implicitWidth <= root.availableWidth

    implicitWidth: contentRow.implicitWidth
    implicitHeight: root.oneLine ? contentRow.implicitHeight : stacked.implicitHeight
    padding: 0
    // Its words reach the row's edges: the ring stands further out than round a symbol, so it
    // clears them as the other rings clear theirs.
    focusOffset: TarvoTheme.spacingS
    Accessible.name: root.label
    Accessible.description: root.value

    background: null
    // By id: what is declared inside the deferred contentItem cannot hold ids.
    contentItem: content

    component Caption: Text {
        text: root.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
        color: TarvoTheme.text
    }

    // The value and the chevron after it; with `wraps`, the value wraps to leave the chevron
    // room within `lineWidth`.
    component ValueAndChevron: Row {
        id: valueRow

        property bool wraps: false
        property real lineWidth
        // Each layout's chevron has a name of its own, so that only the one on show is found by
        // the name "chevron".
        property string chevronName

        spacing: 0

        // Wrapped, the value takes as much of the line as its widest line does, so that the
        // chevron follows its words; the text itself is laid out in all the room the chevron
        // leaves, so it breaks where that room has it break. It stands at the leading edge of
        // its box, the right one when mirrored.
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: valueRow.wraps ? Math.ceil(valueText.contentWidth) : valueText.implicitWidth
            height: valueText.height

            Text {
                id: valueText
                objectName: "valueText"
                anchors.left: parent.left
                width: valueRow.wraps ? valueRow.lineWidth - chevronGap.width - chevron.width
                                      : implicitWidth
                text: root.value
                textFormat: Text.PlainText
                wrapMode: valueRow.wraps ? Text.Wrap : Text.NoWrap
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
            objectName: valueRow.chevronName
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: valueText.font.pixelSize + 2
            color: TarvoTheme.text
            mirrored: true
        }
    }

    Item {
        id: content
        opacity: root.pressed ? 0.4 : 1

        Row {
            id: contentRow
            anchors.fill: parent
            visible: root.oneLine
            spacing: 6

            Caption {
                anchors.verticalCenter: parent.verticalCenter
            }
            ValueAndChevron {
                anchors.verticalCenter: parent.verticalCenter
                chevronName: root.oneLine ? "chevron" : ""
            }
        }

        Column {
            id: stacked
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.oneLine
            spacing: TarvoTheme.spacingXS

            Caption {
                anchors.left: parent.left
                width: Math.min(implicitWidth, stacked.width)
                wrapMode: Text.Wrap
            }
            ValueAndChevron {
                anchors.left: parent.left
                wraps: true
                lineWidth: stacked.width
                chevronName: root.oneLine ? "" : "chevron"
            }
        }
    }
}
