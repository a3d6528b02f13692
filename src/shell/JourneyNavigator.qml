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

    // Pushes the screen in `file` (relative to this one) with the environment if `from` is the
    // stack's top page and no other push is under way; returns the pushed screen or null. The
    // later screens are read from their files on the first push: declared here, their types and
    // all they use would load before the search panel's first frame.
    function push(from, file) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return null
        }
        if (root.stack.busy || root.stack.currentItem !== from)
            return null
        const screen = root.stack.push(Qt.resolvedUrl(file), {environment: root.environment})
        // A pushed screen is a child of the host's stack, not of this item, so it does not
        // inherit the mirroring: each one follows the application's direction itself.
        if (screen) {
            screen.LayoutMirroring.enabled = Qt.binding(() => TarvoTheme.rightToLeft)
            screen.LayoutMirroring.childrenInherit = true
            if (screen.backRequested)
                screen.backRequested.connect(() => root.pop(screen))
        }
        return screen
    }

    // Takes `screen` off the stack if it is on top and no push or pop is under way.
    function pop(screen) {
        if (root.stack && !root.stack.busy && root.stack.currentItem === screen)
            root.stack.pop()
    }

    function showResults() {
        const screen = root.push(root.page, "../features/results/ResultsScreen.qml")
        if (!screen)
            return
        root.environment.results.isPresentingResultsScreen = true
        screen.vehicleChosen.connect(() => root.showRental(screen))
        screen.StackView.removed.connect(() => {
            if (root.environment.results)
                root.environment.results.isPresentingResultsScreen = false
        })
    }

    function showRental(resultsScreen) {
        const screen = root.push(resultsScreen, "../features/options/YourRentalScreen.qml")
        if (screen)
            screen.continueRequested.connect(() => root.showOptions(screen))
    }

    function showOptions(rentalScreen) {
        const screen = root.push(rentalScreen, "../features/options/RentalOptionsScreen.qml")
        if (screen)
            screen.checkoutRequested.connect(() => root.showCheckout(screen))
    }

    function showCheckout(optionsScreen) {
        const screen = root.push(optionsScreen, "../features/checkout/CheckoutScreen.qml")
        if (screen)
            screen.booked.connect(() => root.showConfirmation(screen))
    }

    // The end of the journey: nothing on the confirmation pops it.
    function showConfirmation(checkoutScreen) {
        root.push(checkoutScreen, "../features/confirmation/ConfirmationScreen.qml")
    }

    SearchPanelScreen {
        id: panel
        objectName: "panel"
        anchors.fill: parent
        environment: root.environment
        isOnScreen: root.isOnScreen
        onSearchRequested: root.showResults()
    }
}
