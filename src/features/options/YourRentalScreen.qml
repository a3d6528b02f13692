pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// "Your Rental": the search, the chosen car, what its offer includes, its mileage plans and
// "Continue to protection". The screen owns the costs of the chosen offer, which the screens
// after it share: it fetches them while it has none, draws the page as placeholders meanwhile,
// and shows a message with a retry when the fetch failed. Going on needs the costs.
Page {
    id: root

    required property JourneyEnvironment environment
    readonly property ResultsViewModel results: root.environment.results
    readonly property SelectionViewModel selectionViewModel: root.environment.selection
    readonly property bool hasVehicle: root.selectionViewModel !== null
                                       && root.selectionViewModel.hasVehicle
    readonly property vehicle chosenVehicle: root.hasVehicle ? root.selectionViewModel.vehicle
                                                             : ResultsDisplay.sampleVehicle

    // The costs of the chosen offer, for this screen and the ones after it.
    readonly property CostsViewModel costsViewModel: CostsViewModel {}
    readonly property bool costsLoaded: root.costsViewModel.hasCosts
    // An offer without a rate reference cannot be priced: nothing is asked, and asking again
    // cannot help, so the screen says so at once and offers no retry.
    readonly property bool lacksRateReference: root.hasVehicle
                                               && ResultsDisplay.costId(root.chosenVehicle) === ""
    readonly property bool costsFailed: root.costsViewModel.status === CostsViewModel.Failed
                                        || root.lacksRateReference
    readonly property string costsFailureMessage: root.lacksRateReference
                                                  ? "An unexpected error occurred."
                                                  : root.costsViewModel.errorMessage

    property alias isPresentingMerchandiseFeatures: featuresSheet.isShowing

    // "Continue to protection", once the chosen plan is among the extras.
    signal continueRequested
    // The back button: the navigator takes this screen off the stack.
    signal backRequested

    // Asks for the costs unless they are here or on their way. Without a car or an
    // availability answer there is nothing to ask for, and the page stays as it is; an empty
    // rate reference asks nothing of a costs view model that has fetched nothing.
    function loadCosts() {
        if (root.costsViewModel.hasCosts || root.costsViewModel.isFetching)
            return
        if (!root.hasVehicle || !root.results.hasAvailResponse)
            return
        root.costsViewModel.loadCosts(ResultsDisplay.referenceAvail(root.results),
                                      ResultsDisplay.costId(root.chosenVehicle))
    }

    function continueToProtection() {
        if (!root.costsLoaded || !root.selectionViewModel)
            return
        root.selectionViewModel.addSelectedMileagePlanToExtras()
        root.continueRequested()
    }

    // The navigator builds the screen over a few frames before it pushes it, so the costs asked
    // for at creation may already have failed when the screen comes in: that ask stands for its
    // first appearance, and only a later return to the screen asks again.
    property bool askedWhileBuilt: false

    Component.onCompleted: {
        root.environment.costs = root.costsViewModel
        root.loadCosts()
        root.askedWhileBuilt = true
    }
    StackView.onActivating: {
        if (root.askedWhileBuilt)
            root.askedWhileBuilt = false
        else
            root.loadCosts()
    }

    // The choices start from the costs of this car each time they arrive; coming back to the
    // screen with the costs here keeps what was chosen after them.
    Connections {
        target: root.costsViewModel
        function onCostsChanged() {
            if (root.costsViewModel.hasCosts && root.selectionViewModel)
                root.selectionViewModel.updateCosts(root.costsViewModel)
        }
    }

    background: Rectangle { color: TarvoTheme.background }

    header: ScreenHeader {
        name: "rental"
        title: Localized.tr("rentalScreenTitle", "Your Rental")
        onBackRequested: root.backRequested()
    }

    Flickable {
        id: scroller
        objectName: "rentalContent"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * TarvoTheme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        ColumnLayout {
            id: content
            x: TarvoTheme.spacingL
            y: TarvoTheme.spacingL
            width: scroller.width - 2 * TarvoTheme.spacingL
            spacing: 20

            // First, so it is seen without scrolling.
            ColumnLayout {
                objectName: "costsFailure"
                Layout.fillWidth: true
                visible: root.costsFailed
                spacing: TarvoTheme.spacingS

                FailureMessage {
                    objectName: "costsErrorMessage"
                    Layout.fillWidth: true
                    text: root.costsFailureMessage
                }
                OutlinedButton {
                    objectName: "costsRetryButton"
                    visible: !root.lacksRateReference
                    text: Localized.tr("retryButtonTitle", "Try again")
                    Accessible.name: text
                    onClicked: root.loadCosts()
                }
            }

            // The page as far as it is known, drawn as placeholders until the costs are here.
            ColumnLayout {
                id: known
                objectName: "rentalDetails"
                readonly property bool redacted: !root.costsLoaded && !root.costsFailed

                Layout.fillWidth: true
                spacing: 20

                LocationSummaryView {
                    objectName: "locationSummary"
                    Layout.fillWidth: true
                    visible: root.results.hasSearchCriteria
                    searchCriteria: root.results.searchCriteria
                    isCardEditable: true
                }
                SelectedCarView {
                    objectName: "selectedCar"
                    Layout.fillWidth: true
                    vehicle: root.chosenVehicle
                    hasVehicle: root.hasVehicle
                }
                MerchandiseFeaturesView {
                    objectName: "merchandiseFeatures"
                    Layout.fillWidth: true
                    vehicle: root.chosenVehicle
                    hasVehicle: root.hasVehicle
                    costsViewModel: root.costsViewModel
                    costsFailureMessage: root.costsFailureMessage
                    onShowMoreRequested: root.isPresentingMerchandiseFeatures = true
                }
                MileagePlansView {
                    objectName: "mileagePlans"
                    Layout.fillWidth: true
                    visible: root.selectionViewModel !== null
                             && root.selectionViewModel.mileagePlans.length >= 2
                    mileagePlans: root.selectionViewModel ? root.selectionViewModel.mileagePlans
                                                          : []
                    selectionViewModel: root.selectionViewModel
                }
            }

            PrimaryButton {
                objectName: "continueToProtectionButton"
                enabled: root.costsLoaded
                opacity: enabled ? 1 : 0.4
                text: Localized.tr("yourRentalScreenContinueButtonLabel", "Continue to protection")
                Accessible.name: text
                onClicked: root.continueToProtection()
            }
        }

        // Over the whole content, the button included.
        PlaceholderRedaction {
            objectName: "rentalRedaction"
            x: content.x
            y: content.y
            width: content.width
            height: content.height
            target: content
            blockColor: TarvoTheme.shimmerBase
            blockRadius: TarvoTheme.radiusS
            active: known.redacted
        }
    }

    ScrollToFocus {
        flickable: scroller
    }

    MerchandiseFeaturesSheet {
        id: featuresSheet
        vehicle: root.chosenVehicle
    }
}
