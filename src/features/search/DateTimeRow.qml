pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// A date field and, after an arrow, a time field: one leg of the rental.
RowLayout {
    id: root

    property string dateLabel
    property string dateValue
    property string timeValue
    // "arrow.forward" for the pick-up, "arrow.backward" for the drop-off.
    property string arrowIcon
    property string namePrefix

    signal dateTapped
    signal timeTapped

    spacing: TarvoTheme.spacingS

    PressableFieldView {
        objectName: root.namePrefix + "DateField"
        Layout.fillWidth: true
        iconName: "calendar"
        label: root.dateLabel
        value: root.dateValue
        onClicked: root.dateTapped()
    }

    Icon {
        Layout.leftMargin: TarvoTheme.spacingL + TarvoTheme.spacingXS
        name: root.arrowIcon
        color: TarvoTheme.text
        mirrored: true
    }

    PressableFieldView {
        objectName: root.namePrefix + "TimeField"
        Layout.preferredWidth: Math.max(timeMetrics.advanceWidth, labelMetrics.advanceWidth)
                               + TarvoTheme.spacingS
        label: Localized.tr("searchBarPickUpTimeLabel", "Time")
        value: root.timeValue
        onClicked: root.timeTapped()
    }

    // Wide enough for any time and for the caption. Declared after the field that reads them, so
    // that their fonts are bound before its width is first worked out: measured first in the
    // default font, they would load a font the row never draws.
    TextMetrics {
        id: timeMetrics
        text: "00:00"
        font: TarvoTheme.font(TarvoFont.Body, Font.Normal, 16)
    }
    TextMetrics {
        id: labelMetrics
        text: Localized.tr("searchBarPickUpTimeLabel", "Time")
        font: TarvoTheme.font(TarvoFont.Body, Font.Bold)
    }
}
