pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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
    // True while the next screen is being built, before it is pushed.
    readonly property bool isPreparingScreen: incubator.incubating
    // The page the screen being built goes on top of, and what to do once it is there.
    property Item pendingFrom: null
    property var pendingPushed: null

    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Builds `component` with the environment a few objects per frame, if `from` is the
    // stack's top page and no other push is under way, and pushes it once it is built if
    // `from` is still on top; then calls `pushed` with it. Returns whether it started.
    function push(from, component, pushed) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return false
        }
        if (root.stack.busy || root.stack.currentItem !== from || incubator.incubating)
            return false
        root.pendingFrom = from
        root.pendingPushed = pushed ?? null
        if (incubator.start(component, {environment: root.environment}, nursery))
            return true
        root.pendingFrom = null
        root.pendingPushed = null
        return false
    }

    function pushBuilt(screen) {
        const from = root.pendingFrom
        const pushed = root.pendingPushed
        root.pendingFrom = null
        root.pendingPushed = null
        // The traveller left the page that asked while its next screen was being built.
        if (!root.stack || root.stack.currentItem !== from) {
            screen.destroy()
            return
        }
        root.stack.push(screen)
        if (pushed)
            pushed(screen)
    }

    function cancelPush() {
        root.pendingFrom = null
        root.pendingPushed = null
        incubator.cancel()
    }

    // Takes `screen` off the stack if it is on top and no push or pop is under way.
    function pop(screen) {
        if (root.stack && !root.stack.busy && root.stack.currentItem === screen)
            root.stack.pop()
    }

    function showResults() {
        root.push(root.page, resultsPage, function() {
            root.environment.results.isPresentingResultsScreen = true
        })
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

    ScreenIncubator {
        id: incubator
        onReady: screen => root.pushBuilt(screen)
        onFailed: {
            root.pendingFrom = null
            root.pendingPushed = null
        }
    }

    // Going back, by the kit or by the host, drops a screen still being built for the page left.
    Connections {
        target: root.stack
        function onCurrentItemChanged() {
            if (incubator.incubating && root.stack.currentItem !== root.pendingFrom)
                root.cancelPush()
        }
    }

    // Where the next screen is built, out of sight, at the size the stack will show it.
    Item {
        id: nursery
        objectName: "screenNursery"
        visible: false
        width: root.stack ? root.stack.width : root.width
        height: root.stack ? root.stack.height : root.height
    }

    SearchPanelScreen {
        id: panel
        objectName: "panel"
        anchors.fill: parent
        environment: root.environment
        isOnScreen: root.isOnScreen
        onSearchRequested: root.showResults()
    }

    // A pushed screen is a child of the host's stack, not of this item, so it does not inherit
    // the mirroring: each one follows the application's direction itself, from its creation on,
    // so that its layouts are first arranged the way they are shown. Each takes the size of
    // whatever holds it (the nursery while it is built, then the stack), so nothing is laid out
    // again when it is pushed; and as the stack did not build it, it goes when it is taken off.
    Component {
        id: resultsPage
        ResultsScreen {
            id: resultsScreen
            width: resultsScreen.parent ? resultsScreen.parent.width : 0
            height: resultsScreen.parent ? resultsScreen.parent.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onVehicleChosen: root.showRental(resultsScreen)
            onBackRequested: root.pop(resultsScreen)
            StackView.onRemoved: {
                if (root.environment.results)
                    root.environment.results.isPresentingResultsScreen = false
                resultsScreen.destroy()
            }
        }
    }

    Component {
        id: rentalPage
        YourRentalScreen {
            id: rentalScreen
            width: rentalScreen.parent ? rentalScreen.parent.width : 0
            height: rentalScreen.parent ? rentalScreen.parent.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onContinueRequested: root.showOptions(rentalScreen)
            onBackRequested: root.pop(rentalScreen)
            StackView.onRemoved: rentalScreen.destroy()
        }
    }

    Component {
        id: optionsPage
        RentalOptionsScreen {
            id: optionsScreen
            width: optionsScreen.parent ? optionsScreen.parent.width : 0
            height: optionsScreen.parent ? optionsScreen.parent.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onCheckoutRequested: root.showCheckout(optionsScreen)
            onBackRequested: root.pop(optionsScreen)
            StackView.onRemoved: optionsScreen.destroy()
        }
    }

    Component {
        id: checkoutPage
        CheckoutScreen {
            id: checkoutScreen
            width: checkoutScreen.parent ? checkoutScreen.parent.width : 0
            height: checkoutScreen.parent ? checkoutScreen.parent.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onBooked: root.showConfirmation(checkoutScreen)
            onBackRequested: root.pop(checkoutScreen)
            StackView.onRemoved: checkoutScreen.destroy()
        }
    }

    Component {
        id: confirmationPage
        ConfirmationScreen {
            id: confirmationScreen
            width: confirmationScreen.parent ? confirmationScreen.parent.width : 0
            height: confirmationScreen.parent ? confirmationScreen.parent.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            StackView.onRemoved: confirmationScreen.destroy()
        }
    }
}
