pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tarvo

// The booking journey of both flows. It shows the search panel and does every push and pop on
// the host's StackView: screens only say what the traveller asked for, and each ask pushes the
// next screen once, however often it is tapped while the push runs. The view models travel
// from screen to screen in `environment`.
Item {
    id: root

    // The host's navigation stack; without one the journey stays on the search panel.
    property T.StackView stack: null
    // The item the stack holds for the search panel (the TarvoView, or this item).
    property Item page: root
    // True while the traveller sees the search panel.
    property bool isOnScreen: false

    readonly property JourneyEnvironment environment: JourneyEnvironment {}

    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Pushes `component` with the environment if `from` is the stack's top page and no other
    // push is under way; returns the pushed screen or null.
    function push(from, component) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return null
        }
        if (root.stack.busy || root.stack.currentItem !== from)
            return null
        const screen = root.stack.push(component, {environment: root.environment})
        // A pushed screen is a child of the host's stack, not of this item, so it does not
        // inherit the mirroring: each one follows the application's direction itself.
        if (screen) {
            screen.LayoutMirroring.enabled = Qt.binding(() => TarvoTheme.rightToLeft)
            screen.LayoutMirroring.childrenInherit = true
        }
        return screen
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
        root.push(resultsScreen, rentalPage)
    }

    function showOptions(rentalScreen) {
        root.push(rentalScreen, optionsPage)
    }

    function showCheckout(optionsScreen) {
        root.push(optionsScreen, checkoutPage)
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
        isOnScreen: root.isOnScreen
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
        id: rentalPage
        YourRentalScreen {
            id: rentalScreen
            onContinueRequested: root.showOptions(rentalScreen)
            onBackRequested: root.pop(rentalScreen)
        }
    }

    Component {
        id: optionsPage
        RentalOptionsScreen {
            id: optionsScreen
            onCheckoutRequested: root.showCheckout(optionsScreen)
            onBackRequested: root.pop(optionsScreen)
        }
    }

    Component {
        id: checkoutPage
        CheckoutScreen {
            id: checkoutScreen
            onBooked: root.showConfirmation(checkoutScreen)
            onBackRequested: root.pop(checkoutScreen)
        }
    }

    Component {
        id: confirmationPage
        ConfirmationScreen {}
    }
}
