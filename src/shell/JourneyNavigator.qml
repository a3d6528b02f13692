pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvo

// The booking journey of both flows. It shows the search panel and does every push and pop on
// the host's StackView: screens only say what the traveller asked for, and each ask pushes the
// next screen once, however often it is tapped while the push runs. The view models travel
// from screen to screen in `environment`.
Item {
    id: root

    // The host's navigation stack; without one the journey stays on the search panel.
    property StackView stack: null
    // The item the stack holds for the search panel (the TarvoView, or this item).
    property Item page: root
    // True while the traveller sees the search panel.
    property bool onScreen: false

    readonly property JourneyEnvironment environment: JourneyEnvironment {}

    // Pushes `component` with the environment if `from` is the stack's top page and no other
    // push is under way; returns the pushed screen or null.
    function push(from, component) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return null
        }
        if (root.stack.busy || root.stack.currentItem !== from)
            return null
        return root.stack.push(component, {environment: root.environment})
    }

    // Takes `screen` off the stack if it is on top and no push or pop is under way.
    function pop(screen) {
        if (root.stack && !root.stack.busy && root.stack.currentItem === screen)
            root.stack.pop()
    }

    function showResults() {
        if (root.push(root.page, resultsPage))
            root.environment.results.isPresentingResultsScreen = true
    }

    function showRental(resultsScreen) {
        // "Your rental" is pushed here, with root.push(resultsScreen, rentalPage), once the
        // screen exists; the chosen car waits in environment.selection.
    }

    function showOptions(rentalScreen) {
        // The rental-options screen is pushed here once it exists.
    }

    function showCheckout(optionsScreen) {
        // The checkout screen is pushed here once it exists, after the pre-reservation.
    }

    // The end of the journey: nothing on the confirmation pops it.
    function showConfirmation(checkoutScreen) {
        root.push(checkoutScreen, confirmationPage)
    }

    SearchPanelScreen {
        id: panel
        objectName: "panel"
        anchors.fill: parent
        environment: root.environment
        onScreen: root.onScreen
        onSearchRequested: root.showResults()
    }

    Component {
        id: resultsPage
        ResultsScreen {
            id: resultsScreen
            onVehicleChosen: root.showRental(resultsScreen)
            onBackRequested: root.pop(resultsScreen)
            StackView.onRemoved: {
                if (root.environment.results)
                    root.environment.results.isPresentingResultsScreen = false
            }
        }
    }

    Component {
        id: confirmationPage
        ConfirmationScreen {}
    }
}
