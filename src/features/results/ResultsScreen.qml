pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvo

// The results of the search: the offered cars while the search has answered, a busy sign
// while it runs, its message when it failed.
Page {
    id: root

    required property ResultsViewModel results

    background: Rectangle { color: TarvoTheme.background }

    header: Item {
        implicitHeight: backButton.implicitHeight + 2 * TarvoTheme.spacingS

        AbstractButton {
            id: backButton
            objectName: "resultsBackButton"
            x: TarvoTheme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            padding: TarvoTheme.spacingS
            contentItem: Icon {
                name: "chevron.left"
                size: 22
                color: TarvoTheme.tint
                mirrored: true
            }
            background: null
            onClicked: root.StackView.view.pop()
        }
    }

    BusyIndicator {
        objectName: "resultsBusy"
        anchors.centerIn: parent
        running: root.results.isLoading
        visible: running
    }

    Text {
        objectName: "resultsMessage"
        anchors.centerIn: parent
        width: parent.width - 2 * TarvoTheme.spacingL
        visible: !root.results.isLoading && root.results.vehicleCount === 0
                 && root.results.errorMessage.length > 0
        text: root.results.errorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: TarvoTheme.font(TarvoFont.Body, Font.Normal)
        color: TarvoTheme.secondaryText
    }

    ListView {
        objectName: "resultsList"
        anchors.fill: parent
        visible: !root.results.isLoading
        clip: true
        model: root.results.filteredVehicles
        delegate: Text {
            required property string name
            width: ListView.view.width
            padding: TarvoTheme.spacingL
            text: name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: TarvoTheme.font(TarvoFont.Headline, Font.Normal)
            color: TarvoTheme.text
        }
    }
}
