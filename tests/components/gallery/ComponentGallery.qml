pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// Every control of the kit in its main states, for the screenshots of the test run.
Rectangle {
    id: root

    property bool rightToLeft: false

    color: "white"
    LayoutMirroring.enabled: root.rightToLeft
    LayoutMirroring.childrenInherit: true

    Column {
        id: page
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        component Caption: Text {
            font: TarvoTheme.font(TarvoFont.Caption, Font.Bold)
            color: TarvoTheme.secondaryText
            width: page.width
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
        }

        Caption { text: "TextFieldView: empty · focused · filled · error · optional" }
        Grid {
            columns: 2
            width: page.width
            TextFieldView { width: page.width / 2; placeholder: "First name" }
            TextFieldView { objectName: "focusedField"; width: page.width / 2; placeholder: "Last name" }
            TextFieldView { width: page.width / 2; placeholder: "E-mail"; text: "ana@example.test" }
            TextFieldView { width: page.width / 2; placeholder: "Phone"; errorMessage: "Phone number is required." }
            TextFieldView { width: page.width / 2; placeholder: "Flight"; optional: true }
            TextFieldView { width: page.width / 2; placeholder: "City"; text: "Lisbon"; errorMessage: "Not served." }
        }

        Caption { text: "SearchBarView" }
        SearchBarView { width: page.width; text: "Lisbon Airport" }

        Caption { text: "LabelInputView · SelectorView" }
        Row {
            spacing: 24
            LabelInputView { width: 160; label: "Driver's age"; inputValue: "30" }
            SelectorView { label: "Residence"; value: "Portugal" }
        }

        Caption { text: "PressableFieldView: icon + value · placeholder · no icon" }
        PressableFieldView { width: page.width; iconName: "magnifyingglass"; label: "Pick-up & drop-off location"; value: "Lisbon Airport (LIS)" }
        PressableFieldView { width: page.width; iconName: "calendar"; label: "Pick-up date"; placeholder: "Choose a date" }
        PressableFieldView { width: page.width; label: "Time"; value: "10:00" }

        Caption { text: "ToggleView · RadioButtonView" }
        ToggleView { width: page.width; checked: true; label: "Driver aged between 30 and 65"; trailing: "€12" }
        ToggleView { width: page.width; label: "Disabled label, the box still works"; isEnabled: false }
        ToggleView { width: page.width / 2; label: "Internationalization of accommodation regulations" }
        RadioButtonView { width: page.width; isSelected: true; label: "Full protection" }
        RadioButtonView { width: page.width; label: "Basic protection with a long explanation that wraps below its first line" }

        Caption { text: "PrimaryButtonStyle · OutlinedButtonStyle" }
        RowLayout {
            width: page.width
            spacing: 8
            PrimaryButton { objectName: "continueButton"; text: "Continue"; fullWidth: true }
            OutlinedButton { text: "Back"; fullWidth: false }
        }

        Caption { text: "IconButton · RangedSliderView" }
        Row {
            spacing: 16
            IconButton { objectName: "closeButton"; width: 32; height: 32; iconName: "xmark"; iconSize: 24; text: "Close" }
            RangedSliderView {
                objectName: "priceSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: page.width - 80
                lowerBound: 10
                upperBound: 90
                lowerValue: 30
                upperValue: 70
                onRangeEdited: (lower, upper) => {
                    lowerValue = lower
                    upperValue = upper
                }
            }
        }

        Caption { text: "RoundedCorner · Icon (arrows mirror) · PriceText" }
        Row {
            spacing: 8
            RoundedCorner { width: 44; height: 36; radius: 16; corners: Corners.TopLeft | Corners.TopRight; color: TarvoTheme.tint }
            RoundedCorner { width: 44; height: 36; radius: 12; corners: Corners.BottomRight; color: TarvoTheme.tint }
            RoundedCorner { width: 44; height: 36; radius: 0; color: TarvoTheme.tint }
            Repeater {
                model: ["arrow.forward", "chevron.left", "info.circle", "car", "fuelpump.fill"]
                Icon {
                    required property string modelData
                    anchors.verticalCenter: parent.verticalCenter
                    name: modelData
                    size: 22
                    mirrored: modelData === "arrow.forward" || modelData === "chevron.left"
                }
            }
            PriceText { anchors.verticalCenter: parent.verticalCenter; symbol: "€"; amount: 12.5; font: TarvoTheme.font(TarvoFont.Headline, Font.Bold) }
        }

        Caption { text: "HyphenableText" }
        HyphenableText {
            width: 110
            sourceText: "Comprehensive internationalization responsibilities"
            font: TarvoTheme.font(TarvoFont.Body, Font.Normal)
        }
    }
}
