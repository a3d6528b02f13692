pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tarvo

// A date field and, after an arrow, a time field: one leg of the rental.
GridLayout {
    id: root

    property string dateLabel
    property string dateValue
    property string timeValue
    // "arrow.forward" for the pick-up, "arrow.backward" for the drop-off.
    property string arrowIcon
    property string namePrefix

    // Whether the date keeps its value's words whole beside the arrow and the time. Where it
    // cannot (a long language at a large text size on a narrow phone), the arrow and the time
    // go under the date rather than the date breaking inside "14/12". The panel has both legs
    // of the rental agree, so that they read alike. Each width is rounded up, as the layout
    // rounds the cells it gives them: fractional sums would keep the date beside the time a
    // pixel short of its room.
    readonly property bool fitsSideBySide: Math.ceil(root.dateLeastWidth) + TarvoTheme.spacingL
                                           + TarvoTheme.spacingXS + Math.ceil(arrow.implicitWidth)
                                           + Math.ceil(timeField.Layout.preferredWidth)
                                           + 2 * root.columnSpacing <= root.width
    property bool sideBySide: root.fitsSideBySide
    // The least width at which the date's value breaks inside none of its words. A caption's
    // word too long for its line breaks with a hyphen, so it does not count.
    readonly property real dateLeastWidth: dateField.textIndent
                                           + dateMetrics.widestWord(dateField.shownValue)

    signal dateTapped
    signal timeTapped

    // The whole line, stacked too: the fields alone would hold it to the date's least width.
    Layout.maximumWidth: Infinity
    columns: root.sideBySide ? 3 : 2
    columnSpacing: TarvoTheme.spacingS
    rowSpacing: TarvoTheme.spacingM

    PressableFieldView {
        id: dateField
        objectName: root.namePrefix + "DateField"
        Layout.fillWidth: true
        Layout.columnSpan: root.sideBySide ? 1 : 2
        iconName: "calendar"
        label: root.dateLabel
        value: root.dateValue
        onClicked: root.dateTapped()
    }

    // Under the date, the arrow stands under its symbol and the time's words under its words.
    Icon {
        id: arrow
        Layout.leftMargin: root.sideBySide ? TarvoTheme.spacingL + TarvoTheme.spacingXS : 0
        Layout.preferredWidth: root.sideBySide ? -1 : dateField.textIndent - root.columnSpacing
        name: root.arrowIcon
        color: TarvoTheme.text
        mirrored: true
    }

    PressableFieldView {
        id: timeField
        objectName: root.namePrefix + "TimeField"
        // Measured once both fonts are the theme's (sized in pixels): the first time this is
        // worked out, the metrics may still hold the default font, which the row never draws
        // and which would be loaded for that one measure.
        Layout.preferredWidth: timeMetrics.font.pixelSize > 0 && labelMetrics.font.pixelSize > 0
                               ? Math.max(timeMetrics.advanceWidth, labelMetrics.advanceWidth)
                                 + TarvoTheme.spacingS
                               : 0
        // Under the date it takes the rest of the line, so that the arrow's column keeps to the
        // width of the date's symbol and the time's words start under the date's.
        Layout.fillWidth: !root.sideBySide
        label: Localized.tr("searchBarPickUpTimeLabel", "Time")
        value: root.timeValue
        onClicked: root.timeTapped()
    }

    // Wide enough for any time and for the caption.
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
    // The date's words, in the value's font.
    WordMetrics {
        id: dateMetrics
        font: dateField.valueFont
    }
}
