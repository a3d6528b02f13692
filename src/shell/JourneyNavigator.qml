pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tarvo

// The booking journey of both flows. It shows the search panel and does every push and pop on
// the host's StackView: screens only say what the traveller asked for, and each ask pushes the
// next screen once, however often it is tapped while the push runs. The view models travel
// from screen to screen in `environment`. What a booking leaves behind belongs to the kit's
// booking ledger, not to a view or a screen: whichever journey is in front of the traveller
// shows a confirmation still owed, and tells a failure that came while its checkout was away.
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
    // The control the traveller asked for the screen being built with.
    property Item pendingOpener: null

    // The checkout this navigator made for the rental options, and how many of the kit's
    // screens built since read it.
    property CheckoutViewModel ownCheckout: null
    property int checkoutReaders: 0

    LayoutMirroring.enabled: TarvoTheme.rightToLeft
    LayoutMirroring.childrenInherit: true

    // The traveller sees this journey: its stack is shown in a window that reaches the screen
    // (a visible window, a QQuickWidget in a shown widget window, or a window the host renders
    // or grabs; see WindowSight), with one of the journey's own pages on top. Of two journeys
    // seen at once, only one puts a booking's confirmation on screen (see
    // BookingLedger::owedConfirmationFor); one that is never seen would leave it owed for ever.
    readonly property bool isSeen: root.stack !== null && root.stack.visible && sight.seen
                                   && root.isKitPage(root.stack.currentItem)

    onIsOnScreenChanged: root.tellOwedFailure()
    onIsSeenChanged: BookingLedger.setJourneyShown(root, root.isSeen)
    // A view shown for the first time shows a confirmation still owed.
    Component.onCompleted: {
        BookingLedger.setJourneyShown(root, root.isSeen)
        root.askLater()
    }
    Component.onDestruction: BookingLedger.setJourneyShown(root, false)

    WindowSight {
        id: sight
        window: root.stack ? root.stack.Window.window : null
    }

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
    function push(from, component, dropped, properties) {
        if (!root.stack) {
            console.warn("Tarvo: no StackView to push the next screen onto")
            return false
        }
        if (!root.canPushFrom(from))
            return false
        root.pendingFrom = from
        root.pendingDropped = dropped ?? null
        root.pendingOpener = SheetArea.actedOn(from)
        if (incubator.start(component, Object.assign({environment: root.environment},
                                                      properties ?? {})))
            return true
        root.forgetPush()
        return false
    }

    function forgetPush() {
        const dropped = root.pendingDropped
        root.pendingFrom = null
        root.pendingDropped = null
        root.pendingOpener = null
        return dropped
    }

    function pushBuilt(screen) {
        const from = root.pendingFrom
        const opener = root.pendingOpener
        const dropped = root.forgetPush()
        // The traveller left the page that asked while its next screen was being built, or a
        // confirmation went to another journey, seen while this one was not.
        if (!root.stack || root.stack.currentItem !== from
                || (screen.booking && !BookingLedger.isClaimedBy(screen.booking, root))) {
            screen.destroy()
            if (dropped)
                dropped()
            return
        }
        root.stack.push(screen)
        root.built.push(screen)
        root.openers.push(opener)
        // On the stack it is the traveller's: a host's move no longer takes it away unseen.
        if (screen.booking)
            BookingLedger.confirmationShown(screen.booking, screen)
    }

    // The screens pushed, oldest first, the control that asked for each, and those taken off
    // the stack and not yet destroyed.
    property var built: []
    property var openers: []
    property var discarded: []

    // Destroys a screen taken off the stack once the stack's removal is over, the newest of
    // those taken off first: however many the host takes off at once, none outlives by a moment
    // the screen that owns a view model it reads. The stack takes the screens under the top one
    // off at once and the top one only once it has slid out, which it does showing what they
    // own: they stay until then.
    function discard(screen) {
        root.discarded.push(screen)
        Qt.callLater(root.destroyDiscarded) // qmllint disable type
    }
    function destroyDiscarded() {
        if (root.stack && root.stack.busy)
            return
        const gone = root.discarded
        root.discarded = []
        for (let i = root.built.length - 1; i >= 0; --i) {
            const at = gone.indexOf(root.built[i])
            if (at >= 0) {
                gone.splice(at, 1)[0].destroy()
                root.built.splice(i, 1)
                root.openers.splice(i, 1)
            }
        }
        for (const screen of gone)
            screen.destroy()
    }

    function cancelPush() {
        const dropped = root.forgetPush()
        incubator.cancel()
        if (dropped)
            dropped()
    }

    // Takes `screen` off the stack if it is on top and no push or pop is under way. Gone back
    // by key, the control that asked for the screen takes the focus with its ring, as one that
    // Tab reached; the screen under it otherwise keeps whatever focus it had.
    function pop(screen) {
        if (!root.stack || root.stack.busy || root.stack.currentItem !== screen)
            return
        const byKeyboard = SheetArea.byKeyboard(screen)
        const opener = root.openers[root.built.indexOf(screen)] ?? null
        root.stack.pop()
        if (!byKeyboard)
            return
        const below = root.stack.currentItem
        if (opener && opener.visible && opener.enabled && SheetArea.contains(below, opener))
            SheetArea.giveFocus(opener, true)
        else
            SheetArea.showFocus(below)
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

    // Whether `checkout` is kept past its screens, for the traveller to go on with: its booking
    // is on its way, it made a booking whose confirmation is not on screen yet (so that the car
    // is not offered for booking again meanwhile), or it asks before it books (the car may be
    // booked, or this view's traveller was told so, or of a booking of it, and has not
    // answered).
    function isKept(checkout) {
        return checkout.isLoading || checkout.asksFirst() || checkout.confirmationOwed
    }

    // Each rental-options screen gets a checkout of its own, except while the one before is of
    // the same car and kept (see isKept): the traveller goes on with it, the driver as typed.
    // What a checkout's booking left behind, and what it told the view's traveller, is the
    // ledger's: a new checkout of the same car says and asks the same, also in the journey a
    // change of flow builds anew.
    function showOptions(rentalScreen) {
        if (!root.canPushFrom(rentalScreen))
            return
        const car = CheckoutDisplay.carKey(root.environment.results, root.environment.selection)
        const current = root.ownCheckout
        const keep = current !== null && current.car === car && root.isKept(current)
        if (!keep) {
            root.ownCheckout = checkoutModel.createObject(root, {car: car, journey: root,
                                                                   view: root.page})
            root.environment.checkout = root.ownCheckout
            if (current)
                current.destroy()
        }
        root.push(rentalScreen, root.screen("optionsPage"))
    }

    // The screens that read the checkout, from their creation to their destruction: it goes
    // once the last has gone, unless it is kept (see isKept).
    function readCheckout() {
        ++root.checkoutReaders
    }
    function leaveCheckout() {
        // Not while the last reader is torn down: its bindings still hold the checkout.
        if (--root.checkoutReaders === 0)
            Qt.callLater(root.releaseCheckout) // qmllint disable type
    }
    function releaseCheckout() {
        const checkout = root.ownCheckout
        // A screen being built may be the next to read it.
        if (!checkout || root.checkoutReaders > 0 || incubator.incubating || root.isKept(checkout))
            return
        root.ownCheckout = null
        root.environment.checkout = null
        checkout.destroy()
    }

    function showCheckout(optionsScreen) {
        const dropped = () => { optionsScreen.checkoutDropped() }
        if (!root.push(optionsScreen, root.screen("checkoutPage"), dropped))
            dropped()
    }

    // The end of the journey: nothing on the confirmation pops it. A booking made whose
    // confirmation has not been put on the stack goes on top of the kit's screen on top,
    // wherever the host has left the stack, as soon as the stack is still; a page of the host's
    // own on top is left alone until the host takes it off. Without this journey's page on the
    // stack there is nowhere to show it. Another journey seen at the same time leaves it to
    // the one that made the booking, or to the first that takes it on.
    function showOwedConfirmation() {
        if (!root.stack)
            return
        const booking = BookingLedger.owedConfirmationFor(root)
        const top = root.stack.currentItem
        if (!booking || !root.isKitPage(top) || !root.canPushFrom(top))
            return
        BookingLedger.claim(booking, root)
        const dropped = () => {
            BookingLedger.unclaim(booking, root)
            root.askLater()
        }
        if (!root.push(top, root.screen("confirmationPage"), dropped, {booking: booking}))
            BookingLedger.unclaim(booking, root)
    }

    // A push dropped as the stack moved: asked again once the stack has settled.
    function askLater() {
        Qt.callLater(root.showOwedConfirmation) // qmllint disable type
    }

    // A booking that failed while its checkout was away is told once this journey's own page
    // is in front of the traveller, one at a time. Its sheet is built the first time a failure
    // is to be told: none is at a cold start, and the sheet would only delay the first frame.
    function tellOwedFailure() {
        if (!root.isOnScreen || !BookingLedger.hasOwedFailure)
            return
        if (failureSlot.holder) {
            if (!failureSlot.holder.sheet.isShowing)
                failureSlot.holder.sheet.isShowing = true
        } else if (failureSlot.model === 0) {
            failureSlot.delegate = root.screen("failureSheet")
            // Told as soon as it is built.
            if (failureSlot.delegate)
                failureSlot.model = 1
        }
    }

    function isKitPage(item) {
        return item !== null && (item === root.page || item.environment === root.environment)
    }

    function canPushFrom(from) {
        return root.stack !== null && !root.stack.busy && root.stack.currentItem === from
               && !incubator.incubating
    }

    Component {
        id: checkoutModel
        CheckoutViewModel {}
    }

    Connections {
        target: BookingLedger
        function onOwedChanged() {
            root.showOwedConfirmation()
            // Told and closed in another view: nothing is left to say here.
            if (failureSlot.holder && failureSlot.holder.sheet.isShowing
                    && !BookingLedger.hasOwedFailure)
                failureSlot.holder.sheet.isShowing = false
            root.tellOwedFailure()
        }
        function onJourneysChanged() {
            root.askLater()
        }
    }

    ScreenIncubator {
        id: incubator
        // A screen built or dropped: the confirmation that waited for it goes on top.
        onIncubatingChanged: {
            if (!incubating)
                root.askLater()
        }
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
            root.showOwedConfirmation()
        }
        function onBusyChanged() {
            root.showOwedConfirmation()
            // A page of the host's own may have been the one sliding out.
            if (!root.stack.busy && root.discarded.length > 0)
                Qt.callLater(root.destroyDiscarded) // qmllint disable type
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

    // The failure sheet's holder (see JourneyScreens.qml), once built; kept from then on. A
    // Repeater builds it rather than a Loader, which in Qt 6.4 refuses components declared in
    // files with bound behaviour.
    Repeater {
        id: failureSlot

        property var holder: null

        model: 0
        onItemAdded: (index, item) => {
            failureSlot.holder = item
            root.tellOwedFailure()
        }
    }
}
