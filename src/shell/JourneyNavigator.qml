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
    // The page the screen being built goes on top of, and what to do if it never gets there.
    property Item pendingFrom: null
    property var pendingDropped: null

    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Builds `component` with the environment a few objects per frame, if `from` is the
    // stack's top page and no other push is under way, and pushes it once it is built if
    // `from` is still on top; `dropped` runs if it is not pushed after all. Returns whether
    // it started. With `atOnce` the screen is built in one go.
    function push(from, component, dropped, atOnce) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return false
        }
        if (root.stack.busy || root.stack.currentItem !== from || incubator.incubating)
            return false
        root.pendingFrom = from
        root.pendingDropped = dropped ?? null
        if (incubator.start(component, {environment: root.environment}, atOnce ?? false))
            return true
        root.forgetPush()
        return false
    }

    function forgetPush() {
        const dropped = root.pendingDropped
        root.pendingFrom = null
        root.pendingDropped = null
        return dropped
    }

    function pushBuilt(screen) {
        const from = root.pendingFrom
        const dropped = root.forgetPush()
        // The traveller left the page that asked while its next screen was being built.
        if (!root.stack || root.stack.currentItem !== from) {
            screen.destroy()
            if (dropped)
                dropped()
            return
        }
        root.stack.push(screen)
    }

    function cancelPush() {
        const dropped = root.forgetPush()
        incubator.cancel()
        if (dropped)
            dropped()
    }

    // Takes `screen` off the stack if it is on top and no push or pop is under way.
    function pop(screen) {
        if (root.stack && !root.stack.busy && root.stack.currentItem === screen)
            root.stack.pop()
    }

    function showResults() {
        const results = root.environment.results
        const dropped = () => { results.isPresentingResultsScreen = false }
        if (root.push(root.page, resultsPage, dropped))
            results.isPresentingResultsScreen = true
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
            const dropped = root.forgetPush()
            if (dropped)
                dropped()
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
    // so that its layouts are first arranged the way they are shown. Each is built at the
    // stack's size, so that its texts are not laid out again when it is pushed; and as the
    // stack did not build it, it goes when it is taken off.
    Component {
        id: resultsPage
        ResultsScreen {
            id: resultsScreen
            width: root.stack ? root.stack.width : 0
            height: root.stack ? root.stack.height : 0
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
            width: root.stack ? root.stack.width : 0
            height: root.stack ? root.stack.height : 0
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
            width: root.stack ? root.stack.width : 0
            height: root.stack ? root.stack.height : 0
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
            width: root.stack ? root.stack.width : 0
            height: root.stack ? root.stack.height : 0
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
            width: root.stack ? root.stack.width : 0
            height: root.stack ? root.stack.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            StackView.onRemoved: confirmationScreen.destroy()
        }
    }
}
