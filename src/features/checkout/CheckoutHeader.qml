pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The checkout's title bar: the back button and the large "Checkout" title.
Item {
    id: root

    signal backRequested

    implicitHeight: headerColumn.implicitHeight

    Column {
        id: headerColumn
        width: parent.width

        Item {
            width: parent.width
            height: 44

            AbstractButton {
                objectName: "checkoutBackButton"
                x: TarvoTheme.spacingS
                anchors.verticalCenter: parent.verticalCenter
                padding: TarvoTheme.spacingS
                focusPolicy: Qt.TabFocus
                Accessible.name: Localized.tr("accessibilityBackButton", "Back")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Icon {
                    name: "chevron.left"
                    size: 22
                    color: TarvoTheme.tint
                    mirrored: true
                }
                background: null
                onClicked: root.backRequested()
            }
        }
        Text {
            objectName: "checkoutTitle"
            x: TarvoTheme.spacingL
            width: parent.width - 2 * TarvoTheme.spacingL
            bottomPadding: TarvoTheme.spacingS
            text: Localized.tr("checkoutScreenTitle", "Checkout")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font: TarvoTheme.font(TarvoFont.LargeTitle, Font.Bold)
            color: TarvoTheme.text
            Accessible.role: Accessible.Heading
        }
    }
}
