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

    spacing: 5
    Accessible.role: Accessible.StaticText
    Accessible.name: root.dateTime + ", " + root.name + ", " + root.phone

    Text {
        objectName: "stopDateTime"
        // At the leading edge: the right one when mirrored.
        anchors.left: parent.left
        width: Math.min(implicitWidth, root.maximumWidth)
        text: root.dateTime
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
        color: TarvoTheme.secondaryText
    }
    Text {
        objectName: "stopName"
        anchors.left: parent.left
        width: Math.min(implicitWidth, root.maximumWidth)
        text: root.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
        color: TarvoTheme.text
    }
    Text {
        objectName: "stopPhone"
        anchors.left: parent.left
        width: Math.min(implicitWidth, root.maximumWidth)
        text: root.phone
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: TarvoTheme.defaultFont()
        color: TarvoTheme.secondaryText
    }
}
