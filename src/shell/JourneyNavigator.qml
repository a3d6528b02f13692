pragma ComponentBehavior: Bound
import QtQuick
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

    // The screens after the search panel: read after the panel's first frame, or at the latest
    // on the first push.
    DeferredObject {
        id: screens
        source: Qt.resolvedUrl("JourneyScreens.qml")
        initialProperties: ({navigator: root})
    }

    // The component of the screen called `name` in JourneyScreens.qml; null if it cannot be read.
    function screen(name) {
        const all = screens.object()
        return all ? all[name] : null
    }

    // Builds `component` with the environment a few objects per frame, if `from` is the
    // stack's top page and no other push is under way, and pushes it once it is built if
    // `from` is still on top; `dropped` runs if it is not pushed after all. Returns whether
    // it started.
    function push(from, component, dropped) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return false
        }
        if (root.stack.busy || root.stack.currentItem !== from || incubator.incubating)
            return false
        root.pendingFrom = from
        root.pendingDropped = dropped ?? null
        if (incubator.start(component, {environment: root.environment}))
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
        if (root.push(root.page, root.screen("resultsPage"), dropped))
            results.isPresentingResultsScreen = true
    }

    function showRental(resultsScreen) {
        root.push(resultsScreen, root.screen("rentalPage"))
    }

    function showOptions(rentalScreen) {
        root.push(rentalScreen, root.screen("optionsPage"))
    }

    function showCheckout(optionsScreen) {
        const dropped = () => { optionsScreen.checkoutDropped() }
        if (!root.push(optionsScreen, root.screen("checkoutPage"), dropped))
            dropped()
    }

    // The end of the journey: nothing on the confirmation pops it. It goes on top of the
    // checkout, or of the protection options when the checkout was left while booking.
    function showConfirmation(fromScreen) {
        root.push(fromScreen, root.screen("confirmationPage"))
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
}
