pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// One included feature of an offer: a tinted check in a faint disc, its name and, when the
// offer gives one, its description.
RowLayout {
    id: root

    required property freeInclusion merchandiseFeature

    spacing: TarvoTheme.spacingS
    Accessible.role: Accessible.StaticText
    Accessible.name: root.merchandiseFeature.text.hasDesc // qmllint disable type
                     ? root.merchandiseFeature.text.name + ", " + root.merchandiseFeature.text.desc
                     : root.merchandiseFeature.text.name

    Rectangle {
        id: disc
        Layout.alignment: Qt.AlignVCenter
        // The two-tone check symbol at 36 of body text, scaled with it.
        implicitWidth: TarvoTheme.font(TarvoFont.Body, Font.Normal, 36).pixelSize
        implicitHeight: disc.implicitWidth
        radius: disc.implicitWidth / 2
        color: Qt.rgba(TarvoTheme.tint.r, TarvoTheme.tint.g, TarvoTheme.tint.b, 0.1)

        Icon {
            anchors.centerIn: parent
            name: "checkmark"
            size: Math.round(disc.implicitWidth * 22 / 36)
            color: TarvoTheme.tint
            mirrored: true
        }
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        spacing: TarvoTheme.spacingS

        Text {
            objectName: "featureName"
            Layout.fillWidth: true
            text: root.merchandiseFeature.text.name // qmllint disable type
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Body, Font.DemiBold)
            color: TarvoTheme.text
        }
        Text {
            objectName: "featureDescription"
            Layout.fillWidth: true
            visible: root.merchandiseFeature.text.hasDesc // qmllint disable type
            text: root.merchandiseFeature.text.desc // qmllint disable type
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: TarvoTheme.font(TarvoFont.Subheadline, Font.Light)
            color: TarvoTheme.text
        }
    }
}
