pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The offered cars. While a search runs: three placeholder cards; then the cars of the latest
// answer, and no card at all when the answer or the filters left none; a failed search shows
// its message, above the earlier cars where it left them; with no list at all: the empty
// message. From here the traveller opens the
// filters-and-sort sheet, the currency list, the recommended-cars note and an offer's
// important information, and chooses a car with "View deal".
Page {
    id: root

    required property JourneyEnvironment environment
    readonly property ResultsViewModel results: root.environment.results
    // The configuration: its currencies and loyalty programs.
    readonly property ConfigViewModel config: root.environment.config

    // The traveller's choice, for the screens after this one; published in the environment.
    readonly property SelectionViewModel selectionViewModel: SelectionViewModel {}
    // Serves only the important-information sheet, which shows a failure in words; the
    // costs service has already told the console.
    readonly property CostsViewModel costsViewModel: CostsViewModel {
        reportsFailures: false
    }
    // The offer whose information the sheet was last opened for cannot be priced (no rate
    // reference, or no search answer): nothing is asked, and the sheet says so at once.
    property bool importantInfoUnavailable: false

    property alias isPresentingFilterAndSort: filtersSheet.isShowing
    property alias isPresentingCurrency: currencySheet.isShowing
    property alias isPresentingRecommendedDisclaimer: disclaimerSheet.isShowing
    property alias isPresentingImportantInfo: infoSheet.isShowing

    readonly property int listState: root.results.listState

    // "View deal": the car is stored in the selection; the navigator shows "Your rental".
    signal vehicleChosen(vehicle chosen)
    // The back button: the navigator takes this screen off the stack.
    signal backRequested

    function selectVehicle(vehicle) {
        // A second tap while "Your rental" slides in would start the selection over.
        if (root.StackView.view && root.StackView.status !== StackView.Active)
            return
        root.selectionViewModel.selectVehicle(vehicle, root.config)
        root.vehicleChosen(vehicle)
    }

    function showImportantInfo(vehicle) {
        root.isPresentingImportantInfo = true
        const costId = ResultsDisplay.costId(vehicle)
        root.importantInfoUnavailable = !root.results.hasAvailResponse || costId.length === 0
        if (root.importantInfoUnavailable)
            return
        root.costsViewModel.loadCosts(ResultsDisplay.referenceAvail(root.results), costId)
    }

    Component.onCompleted: root.environment.selection = root.selectionViewModel

    background: Rectangle { color: TarvoTheme.background }

    header: ScreenHeader {
        name: "results"
        title: Localized.tr("resultsPageHeading", "Choose your car")
        onBackRequested: root.backRequested()
    }

    CurrencyListModel {
        id: currencies
        config: root.config
        results: root.results
    }

    ListView {
        id: list

        readonly property bool showsCars: root.listState === ResultsViewModel.Cars

        objectName: "resultsList"
        anchors.fill: parent
        // Under a sheet that hides it all, the list is left out of the drawing.
        visible: !filtersSheet.hides(list) && !disclaimerSheet.hides(list)
                 && !infoSheet.hides(list)
        clip: true
        spacing: TarvoTheme.spacingS
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }
        // Cards are made as they scroll into view, whatever the number of offers, and a card
        // that leaves the view takes the next offer instead of being made anew; but only while
        // the list stays: a card kept over the list's absence (while a search runs) would come
        // back with the offer it showed before, as Qt then hands it no data of its new row.
        // Without reuse the kept cards are destroyed.
        cacheBuffer: 400
        reuseItems: list.showsCars
        model: list.showsCars ? root.results.filteredVehicles : null
        topMargin: topContent.height
        bottomMargin: TarvoTheme.spacingXL
        // A new state of the list starts at the top.
        onTopMarginChanged: if (!list.moving) list.contentY = -list.topMargin
        onModelChanged: list.contentY = -list.topMargin

        // "Show results" changes the cards in place rather than building them anew; the new
        // list starts at the top all the same.
        Connections {
            target: root.results
            function onFiltersApplied() {
                list.contentY = -list.topMargin
            }
        }

        // Above the cards and scrolling with them: the summary, the header controls, the
        // recommended-cars box, and the placeholders or the message. (A ListView header
        // cannot be a bound component in this Qt version.)
        ColumnLayout {
            id: topContent
            parent: list.contentItem
            y: -height
            width: list.width
            spacing: 20

            // The content is inset 16 from every edge: the first item shown keeps that from the
            // top.
            LocationSummaryView {
                objectName: "locationSummary"
                Layout.fillWidth: true
                Layout.leftMargin: TarvoTheme.spacingL
                Layout.rightMargin: TarvoTheme.spacingL
                Layout.topMargin: TarvoTheme.spacingL
                visible: root.results.hasSearchCriteria
                searchCriteria: root.results.searchCriteria
            }

            FiltersAndSortButtonsView {
                objectName: "headerControls"
                Layout.fillWidth: true
                Layout.leftMargin: TarvoTheme.spacingL
                Layout.rightMargin: TarvoTheme.spacingL
                Layout.topMargin: root.results.hasSearchCriteria ? 0 : TarvoTheme.spacingL
                redacted: root.listState === ResultsViewModel.Loading
                currencyLabel: currencies.shownLabel
                onFilterAction: root.isPresentingFilterAndSort = true
                onCurrencyCodeAction: root.isPresentingCurrency = true
            }

            ButtonBase {
                id: recommendedBox
                objectName: "recommendedCarsBox"
                text: Localized.tr("sortDisclosureText", "Read more about ")
                      + Localized.tr("sortDisclosureLinkText", "how we recommend cars.")
                focusRadius: TarvoTheme.radiusL
                Layout.fillWidth: true
                Layout.leftMargin: TarvoTheme.spacingL
                Layout.rightMargin: TarvoTheme.spacingL
                padding: TarvoTheme.spacingL
                background: Rectangle {
                    radius: TarvoTheme.radiusL
                    color: recommendedBox.pressed ? TarvoTheme.groupedBackground : "transparent"
                    border.color: TarvoTheme.systemGray
                    border.width: 1
                }
                contentItem: RowLayout {
                    spacing: TarvoTheme.spacingS
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "info.circle"
                        size: 20
                        color: TarvoTheme.tint
                        mirrored: true
                    }
                    RecommendedCarsTextView {
                        objectName: "recommendedCarsText"
                        Layout.fillWidth: true
                    }
                }
                onClicked: root.isPresentingRecommendedDisclaimer = true
            }

            // While the search runs: the sample car three times, without actions.
            Column {
                id: placeholders
                objectName: "resultsBusy"
                Layout.fillWidth: true
                Layout.leftMargin: TarvoTheme.spacingL
                Layout.rightMargin: TarvoTheme.spacingL
                visible: root.listState === ResultsViewModel.Loading
                // Spaced as the content's items are: the cards stand in the list's place.
                spacing: 20

                // Always made, and hidden with the column between searches: the screen is built
                // while its search runs, and a Repeater whose model shrinks while one of its
                // cards is still being built warns on the host's console ("index out range").
                Repeater {
                    model: 3
                    delegate: CarResultCard {
                        objectName: "placeholderCard"
                        width: placeholders.width
                        vehicle: ResultsDisplay.sampleVehicle
                        redacted: true
                    }
                }
            }

            // The failure of the last search, also above the cars of an earlier one that it left
            // in place: the traveller learns that what is listed is not what was asked for.
            Text {
                id: message
                readonly property bool tellsFailure: root.listState === ResultsViewModel.Error
                    || (root.listState === ResultsViewModel.Cars
                        && root.results.errorMessage.length > 0)
                objectName: "resultsMessage"
                Layout.fillWidth: true
                Layout.leftMargin: TarvoTheme.spacingL
                Layout.rightMargin: TarvoTheme.spacingL
                visible: message.tellsFailure || root.listState === ResultsViewModel.Empty
                text: message.tellsFailure
                      ? root.results.errorMessage
                      : Localized.tr("resultsEmptyMessage", "No results found. Try again with different search criteria.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: TarvoTheme.defaultFont()
                color: message.tellsFailure ? TarvoTheme.error : TarvoTheme.text
                Accessible.role: message.tellsFailure ? Accessible.AlertMessage : Accessible.StaticText
                Accessible.name: message.text
            }

            // The content's spacing above the first card, which the list places.
            Item { implicitHeight: 0 }
        }

        // While the search runs, everything above the cards is drawn as placeholders too; the
        // header controls and the recommended-cars box still answer a tap.
        PlaceholderRedaction {
            objectName: "resultsRedaction"
            parent: list.contentItem
            x: topContent.x
            y: topContent.y
            width: topContent.width
            height: topContent.height
            target: topContent
            blockColor: TarvoTheme.shimmerBase
            blockRadius: TarvoTheme.radiusS
            active: root.listState === ResultsViewModel.Loading
        }


        delegate: CarResultCard {
            id: card
            required property int index
            objectName: "carCard_" + index
            x: TarvoTheme.spacingL
            width: list.width - 2 * TarvoTheme.spacingL
            onAction: root.selectVehicle(card.vehicle)
            onGetImportantInfo: root.showImportantInfo(card.vehicle)
            // The list builds the cards beyond its edge a little per frame, already placed in
            // its tree before their bindings run: until a card is complete, Tab passes it by
            // rather than landing on a button that has no name or action yet. (A value, not a
            // binding: values are set as the card is made, bindings only later.)
            enabled: false
            Component.onCompleted: card.enabled = true
        }
    }

    ScrollToFocus { flickable: list }

    BottomSheetView {
        id: filtersSheet
        coversScreen: true
        content: FiltersAndSortView {
            objectName: "filtersSheet"
            results: root.results
            onDismissRequested: root.isPresentingFilterAndSort = false
        }
    }

    BottomSheetView {
        id: currencySheet
        sheetHeight: (root.height + root.header.height) / 2
        dragIndicator: true
        content: CurrencyListView {
            objectName: "currencyList"
            model: currencies
            shownRow: currencies.shownRow
            onPicked: (currency) => root.results.changeCurrency(currency)
            onDismissRequested: root.isPresentingCurrency = false
        }
    }

    BottomSheetView {
        id: disclaimerSheet
        coversScreen: true
        content: RecommendedCarsDisclaimerView {
            objectName: "disclaimerSheet"
            onDismissRequested: root.isPresentingRecommendedDisclaimer = false
        }
    }

    BottomSheetView {
        id: infoSheet
        // The system's full-height sheet, which may be dragged away.
        coversScreen: true
        content: ImportantInfoViewModel {
            objectName: "importantInfoSheet"
            importantInfo: root.costsViewModel.hasCosts && !root.importantInfoUnavailable
                           ? root.costsViewModel.costs.importantInfo : null
            failureMessage: root.importantInfoUnavailable ? "An unexpected error occurred."
                                                          : root.costsViewModel.errorMessage
            onDismissRequested: root.isPresentingImportantInfo = false
        }
    }
}
