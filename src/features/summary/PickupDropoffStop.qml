pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// One stop of the pick-up and drop-off timeline: when, where, and the branch's phone, each
// shown as it stands and each kept even when empty.
Column {
    id: root

    required property string dateTime
    required property string name
    required property string phone
    // Texts wider than this wrap.
    property real maximumWidth: 300
    // The widest of the texts on one line, measured apart: a wrapping text's own implicit width
    // follows the width it is given, which would feed back into the owner's. Each measure takes
    // a pixel more: a Text lays its line out a fraction wider than TextMetrics measures it.
    readonly property real naturalWidth: Math.ceil(Math.max(dateTimeLine.advanceWidth,
                                                            nameLine.advanceWidth,
                                                            phoneLine.advanceWidth)) + 1

    spacing: 5
    Accessible.role: Accessible.StaticText
    Accessible.name: root.dateTime + ", " + root.name + ", " + root.phone

    Text {
        id: dateTimeText
        objectName: "stopDateTime"
        // At the leading edge: the right one when mirrored.
        anchors.left: parent.left
        width: Math.min(Math.ceil(dateTimeLine.advanceWidth) + 1, root.maximumWidth)
        text: root.dateTime
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
        color: TarvoTheme.secondaryText

        TextMetrics {
            id: dateTimeLine
            text: dateTimeText.text
            font: dateTimeText.font
        }
    }
    Text {
        id: nameText
        objectName: "stopName"
        anchors.left: parent.left
        width: Math.min(Math.ceil(nameLine.advanceWidth) + 1, root.maximumWidth)
        text: root.name
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
        color: TarvoTheme.text

        TextMetrics {
            id: nameLine
            text: nameText.text
            font: nameText.font
        }
    }
    Text {
        id: phoneText
        objectName: "stopPhone"
        anchors.left: parent.left
        width: Math.min(Math.ceil(phoneLine.advanceWidth) + 1, root.maximumWidth)
        text: root.phone
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font: TarvoTheme.defaultFont()
        color: TarvoTheme.secondaryText

        TextMetrics {
            id: phoneLine
            text: phoneText.text
            font: phoneText.font
        }
    }
}
