pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The filters-and-sort sheet: the sort order, the price range and the seven filter groups.
// Every choice goes into the results view model at once; the list of cars changes only on
// "Show results", which also closes the sheet. The bar at the bottom stays in place.
Item {
    id: root

    required property ResultsViewModel results

    signal dismissRequested

    function showResults() {
        root.results.startApplyFilters()
        root.dismissRequested()
    }

    implicitWidth: 390
    implicitHeight: 760

    Flickable {
        id: scroller
        objectName: "filtersScroller"
        anchors.fill: parent
        contentWidth: width
        // The column's padding, twice over at the bottom, and the bar's height below it, so
        // that the last rows scroll clear of the bar that lies over them.
        contentHeight: column.y + column.implicitHeight + 2 * TarvoTheme.spacingL + bar.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        ColumnLayout {
            id: column
            objectName: "filtersColumn"
            x: TarvoTheme.spacingL
            y: TarvoTheme.spacingL
            width: scroller.width - 2 * TarvoTheme.spacingL
            spacing: 20

            RowLayout {
                Layout.fillWidth: true
                spacing: TarvoTheme.spacingS

                Text {
                    id: title
                    objectName: "filtersTitle"
                    Layout.fillWidth: true
                    text: Localized.tr("showFiltersModalTitle", "Filter & sort")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    font: TarvoTheme.font(TarvoFont.Title, Font.Normal)
                    color: TarvoTheme.text
                }
                IconButton {
                    objectName: "filtersCloseButton"
                    // A symbol of the sheet's text size, in a target 32 wide and as high as the
                    // title's line, so that the title alone sets the row's height.
                    implicitWidth: Math.max(32, iconSize)
                    implicitHeight: Math.max(iconSize, titleMetrics.height)
                    text: Localized.tr("accessibilityCloseButton", "Close")
                    iconName: "xmark"
                    iconSize: TarvoTheme.defaultFont().pixelSize
                    onClicked: root.dismissRequested()
                }
                FontMetrics {
                    id: titleMetrics
                    font: title.font
                }
            }

            // Sort order.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: TarvoTheme.spacingS

                Text {
                    objectName: "sortByLabel"
                    text: Localized.tr("sortSelectorLabel", "Sort by")
                    textFormat: Text.PlainText
                    font: TarvoTheme.font(TarvoFont.Title3, Font.Normal)
                    color: TarvoTheme.text
                }
                // A group of radio buttons: the arrows move the choice, and the focus with it,
                // to the option before or after (Left and Right as the lines read).
                Repeater {
                    id: sortOptions
                    model: root.results.availableSortOptions
                    delegate: RadioButtonView {
                        id: sortOption
                        required property string modelData
                        required property int index

                        function step(by) {
                            const next = sortOption.index + by
                            const options = root.results.availableSortOptions
                            if (next < 0 || next >= options.length)
                                return
                            root.results.selectedSortOption = options[next]
                            sortOptions.itemAt(next).forceActiveFocus(Qt.TabFocusReason)
                        }

                        objectName: "sort_" + modelData
                        Layout.fillWidth: true
                        label: modelData
                        isSelected: modelData === root.results.selectedSortOption
                        onClicked: root.results.selectedSortOption = modelData
                        Keys.onUpPressed: sortOption.step(-1)
                        Keys.onDownPressed: sortOption.step(1)
                        Keys.onLeftPressed: sortOption.step(sortOption.mirrored ? 1 : -1)
                        Keys.onRightPressed: sortOption.step(sortOption.mirrored ? -1 : 1)
                    }
                }
            }

            // Price range.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: TarvoTheme.spacingS

                Text {
                    text: Localized.tr("resultsFilterPriceRangeTitle", "Price range")
                    textFormat: Text.PlainText
                    font: TarvoTheme.font(TarvoFont.Headline, Font.DemiBold)
                    color: TarvoTheme.text
                }
                Text {
                    objectName: "priceRangeLabel"
                    visible: root.results.hasAvailResponse
                    text: PriceFormatter.formattedPrice(root.results.currencySymbol, root.results.priceRangeLower)
                          + " - "
                          + PriceFormatter.formattedPrice(root.results.currencySymbol, root.results.priceRangeUpper)
                    textFormat: Text.PlainText
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
                    color: TarvoTheme.text
                }
                // Over the column's whole width: a knob at an end reaches half out into the
                // column's margin.
                RangedSliderView {
                    objectName: "priceSlider"
                    Layout.fillWidth: true
                    lowerBound: root.results.minimumPrice
                    upperBound: root.results.maximumPrice
                    pricePoints: root.results.pricePoints
                    lowerValue: root.results.priceRangeLower
                    upperValue: root.results.priceRangeUpper
                    onRangeEdited: (lower, upper) => {
                        if (lower !== root.results.priceRangeLower)
                            root.results.priceRangeLower = lower
                        if (upper !== root.results.priceRangeUpper)
                            root.results.priceRangeUpper = upper
                    }
                }
            }

            // The filter groups: a heading above the first row of each; a group without options
            // has a row with its heading alone. Headings and rows stand as the column's own
            // children would, 20 apart.
            Column {
                Layout.fillWidth: true

                Repeater {
                    model: root.results.filterOptions
                    delegate: Column {
                        id: row
                        required property int index
                        required property string category
                        required property string categoryTitle
                        required property int position
                        required property string title
                        required property string lowestPrice
                        required property bool available
                        required property bool ticked
                        required property bool hasOption

                        width: parent ? parent.width : 0
                        topPadding: row.index === 0 ? 0 : 20
                        spacing: 20

                        Text {
                            objectName: "group_" + row.category
                            width: row.width
                            visible: row.position === 0
                            text: row.categoryTitle
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            font: TarvoTheme.font(TarvoFont.Headline, Font.DemiBold)
                            color: TarvoTheme.text
                        }
                        ToggleView {
                            objectName: "option_" + row.category + "_" + row.position
                            width: row.width
                            visible: row.hasOption
                            label: row.title
                            trailing: row.lowestPrice
                            isEnabled: row.available
                            enabled: row.available
                            // The tick follows the view model; a tap only asks it to change.
                            checkable: false
                            checked: row.ticked
                            onClicked: root.results.updateFilterSelection(row.category, row.title, !row.ticked)
                        }
                    }
                }
            }
        }
    }

    // Tab through the groups scrolls the one with the focus into sight, above the bar.
    ScrollToFocus {
        flickable: scroller
        bottomInset: bar.height
    }

    // The bar: the count and "Reset filters" while a filter is active, and "Show results".
    Item {
        id: bar
        objectName: "filtersBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: barRow.implicitHeight + 2 * TarvoTheme.spacingL

        // Rounded on all four corners, down to the sheet's bottom edge.
        ShadowView {
            objectName: "filtersBarShadow"
            anchors.fill: barBackground
            cornerRadius: barBackground.radius
            radius: 20
            offsetY: 5
            color: TarvoTheme.panelShadow
        }
        Rectangle {
            id: barBackground
            objectName: "filtersBarBackground"
            anchors.fill: parent
            radius: 30
            color: TarvoTheme.background
        }

        GridLayout {
            id: barRow
            // The count's column and "Show results" share the line while both fit on it; where
            // they cannot (a long language at a large text size) the button goes under the
            // count, as wide as the bar, rather than past the sheet's edge.
            readonly property bool sideBySide: !root.results.hasActiveFilters
                || Math.max(TarvoTheme.filteredCountWidth, resetButton.implicitWidth)
                   + TarvoTheme.spacingS + showResultsButton.implicitWidth <= barRow.width
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: TarvoTheme.spacingL
            columns: barRow.sideBySide ? 3 : 1
            columnSpacing: 0
            rowSpacing: TarvoTheme.spacingM

            // The count wraps within a narrow column, leaving the room to the button.
            ColumnLayout {
                Layout.alignment: Qt.AlignBottom
                Layout.fillWidth: !barRow.sideBySide
                visible: root.results.hasActiveFilters
                spacing: TarvoTheme.spacingS

                // A word too long for the column breaks with a hyphen.
                HyphenableText {
                    objectName: "filteredCount"
                    onlyWordsTooWide: true
                    Layout.fillWidth: true
                    Layout.maximumWidth: barRow.sideBySide ? TarvoTheme.filteredCountWidth
                                                           : Infinity
                    horizontalAlignment: Text.AlignLeft
                    sourceText: Localized.totalFilteredResults(root.results.filteredResultsCount)
                    font: TarvoTheme.defaultFont()
                    color: TarvoTheme.text
                }
                ButtonBase {
                    id: resetButton
                    objectName: "resetFiltersButton"
                    implicitHeight: Math.max(32, implicitContentHeight)
                    padding: 0
                    background: null
                    text: Localized.tr("resultsFilterResetButton", "Reset filters")
                    contentItem: Text {
                        text: resetButton.text
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        font: TarvoTheme.defaultFont()
                        color: TarvoTheme.tint
                        opacity: resetButton.pressed ? 0.5 : 1
                    }
                    onClicked: root.results.resetFilters()
                }
            }
            // Holds "Show results" at the trailing edge, with or without the count beside it,
            // and keeps the two a spacer's least distance apart.
            Item {
                visible: barRow.sideBySide
                Layout.fillWidth: true
                Layout.minimumWidth: TarvoTheme.spacingS
            }
            PrimaryButton {
                id: showResultsButton
                objectName: "showResultsButton"
                Layout.alignment: Qt.AlignBottom
                fullWidth: !barRow.sideBySide
                text: Localized.tr("resultsShowResultsButton", "Show results")
                onClicked: root.showResults()
            }
        }
    }
}
