pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// The consent: the terms box with its sentence and, whenever the vendor asks for a separate
// privacy consent (with or without a document of its own), the privacy box with its sentence.
// Without a chosen car the terms row stays empty and the privacy row holds its box alone.
ColumnLayout {
    id: root

    required property CheckoutViewModel checkout
    required property bool hasVehicle

    spacing: TarvoTheme.spacingM

    RowLayout {
        objectName: "termsRow"
        Layout.fillWidth: true
        spacing: 16
        visible: root.hasVehicle

        ToggleView {
            id: termsBox
            objectName: "termsBox"
            Layout.alignment: Qt.AlignTop
            checked: root.checkout.termsAndConditionChecked
            Accessible.name: termsText.plainSentence
            shownWith: termsText
            onToggled: root.checkout.termsAndConditionChecked = termsBox.checked
        }
        ConsentTextView {
            id: termsText
            objectName: "termsText"
            Layout.fillWidth: true
            checkout: root.checkout
            sentence: root.checkout.termsText
        }
    }

    RowLayout {
        objectName: "privacyRow"
        Layout.fillWidth: true
        spacing: 16
        visible: root.checkout.showsPrivacyConsent

        ToggleView {
            id: privacyBox
            objectName: "privacyBox"
            Layout.alignment: Qt.AlignTop
            checked: root.checkout.privacyConditionsChecked
            Accessible.name: privacyText.plainSentence
            shownWith: privacyText
            onToggled: root.checkout.privacyConditionsChecked = privacyBox.checked
        }
        ConsentTextView {
            id: privacyText
            objectName: "privacyText"
            Layout.fillWidth: true
            visible: root.hasVehicle
            checkout: root.checkout
            sentence: root.checkout.privacyText
        }
        Item {
            Layout.fillWidth: true
            visible: !root.hasVehicle
        }
    }
}
