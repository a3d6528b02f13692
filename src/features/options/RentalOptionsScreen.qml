pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// "Protection options": the protection bundles, the add-ons, where and when, and the price
// breakdown of the choice; "Continue to checkout" makes the pre-reservation and, once it
// succeeded, asks for the checkout. Until the car's costs are here the content is drawn as
// placeholders and the button waits.
Page {
    id: root

    required property JourneyEnvironment environment
    readonly property SelectionViewModel selection: root.environment.selection
    readonly property CostsViewModel costs: root.environment.costs

    // The checkout of the rest of the journey: the navigator makes one for each rental-options
    // screen and keeps it past the screens while a booking of it has not ended on screen.
    readonly property CheckoutViewModel checkout: root.environment.checkout

    // The consent sentences name the car's vendor; its documents come from the costs.
    Binding {
        target: root.checkout
        property: "vendorName"
        value: root.selection && root.selection.hasVehicle ? root.selection.vehicle.vendorName : ""
        when: root.checkout !== null
    }
    Binding {
        target: root.checkout
        property: "costsViewModel"
        value: root.costs
        when: root.checkout !== null
    }

    // The costs of the chosen car, not of one chosen before it.
    readonly property bool costsLoaded: root.costs !== null && root.selection !== null
                                        && root.costs.status === CostsViewModel.Loaded
                                        && root.selection.hasRentalSummary
                                        && root.costs.currentCostId === root.selection.costsId
    // A pre-reservation is on its way, or made and its checkout on its way in: no second one
    // goes out meanwhile, and the choices it carries stay as they are until the checkout shows
    // them.
    property bool isPreReserving: false
    // The pre-reservation succeeded and the checkout has been asked for.
    property bool checkoutAsked: false
    // A booking is on its way from a checkout the traveller or the host has left: nothing here
    // may start another until it ends.
    readonly property bool isBooking: root.checkout !== null && root.checkout.isLoading
    // A booking is made whose confirmation has not been on screen, as when the host took the
    // checkout off the stack before it came: the navigator shows it, and nothing else goes.
    readonly property bool confirmationOwed: root.checkout !== null
                                             && root.checkout.confirmationOwed
    readonly property bool isHeld: root.isPreReserving || root.isBooking || root.confirmationOwed
    readonly property bool canLeave: root.checkout === null || root.checkout.canLeave
    // Why the last pre-reservation failed; empty otherwise.
    property string preReservationMessage: ""
    // How the checkout's booking ended is in front of the traveller here.
    readonly property bool showsBookingOutcome: root.StackView.status === StackView.Active
                                                && leftBookingMessage.text.length > 0

    property alias isPresentingMap: mapSheet.isShowing
    property alias isPresentingSelectedProtection: protectionSheet.isShowing
    property alias isPresentingExtras: extrasSheet.isShowing

    // The pre-reservation succeeded: the navigator shows the checkout, and calls checkoutDropped()
    // if it does not come after all.
    signal checkoutRequested
    // The back button: the navigator takes this screen off the stack.
    signal backRequested

    function continueToCheckout() {
        if (root.isHeld || !root.costsLoaded)
            return
        const results = root.environment.results
        if (!results || !results.hasAvailResponse || !root.selection.hasTotalCost)
            return
        root.preReservationMessage = ""
        root.isPreReserving = true
        root.checkout.continueToCheckout(ResultsDisplay.referenceAvail(results),
                                         root.selection.hasBundlePriceId
                                             ? root.selection.bundlePriceId : null,
                                         root.selection.selectedExtras,
                                         root.selection.totalCost.amount)
    }

    function checkoutDropped() {
        root.releaseChoices()
    }

    function releaseChoices() {
        root.isPreReserving = false
        root.checkoutAsked = false
    }

    // Covered by the checkout it asked for: the lock has done its work. So it has when the host
    // takes that checkout off again while it still slides in: the screen comes back without
    // ever having been covered.
    StackView.onDeactivated: root.releaseChoices()
    StackView.onActivating: {
        if (root.checkoutAsked)
            root.releaseChoices()
    }
    onShowsBookingOutcomeChanged: {
        if (root.showsBookingOutcome)
            root.checkout.outcomeSeen()
    }

    Connections {
        target: root.checkout
        function onPreReservationFinished(succeeded) {
            if (succeeded) {
                root.checkoutAsked = true
                root.checkoutRequested()
            } else {
                root.isPreReserving = false
                root.preReservationMessage = "An unexpected error occurred."
            }
        }
    }

    background: Rectangle { color: TarvoTheme.background }

    header: ScreenHeader {
        name: "options"
        title: Localized.tr("optionsBundleTitle", "Protection options")
        // Leaving would take the booking on its way, or the confirmation coming, with this screen.
        backEnabled: root.canLeave
        onBackRequested: {
            if (root.canLeave)
                root.backRequested()
        }
    }

    Flickable {
        id: scroller
        objectName: "optionsScroller"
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

            ColumnLayout {
                id: options
                Layout.fillWidth: true
                spacing: 20
                // Placeholders until the costs are here: the same layout, untouchable. Held still
                // while a pre-reservation or a booking carries the choices.
                enabled: root.costsLoaded && !root.isHeld

                ProtectionOptionsView {
                    Layout.fillWidth: true
                    selection: root.selection
                    costs: root.costs
                }
                ExtrasOptionsView {
                    Layout.fillWidth: true
                    selection: root.selection
                    onShowMoreRequested: root.isPresentingExtras = true
                }
                PickupDropoffSummaryView {
                    Layout.fillWidth: true
                    visible: root.costsLoaded
                    hasSummary: root.costsLoaded
                    Binding on summary {
                        when: root.costsLoaded
                        value: SummaryDisplay.locationSummaryFromCosts(root.costs.costs)
                    }
                    onMapRequested: root.isPresentingMap = true
                }
                RentalCostsSummaryView {
                    objectName: "optionsCostsSummary"
                    Layout.fillWidth: true
                    rentalCostsSumary: root.selection.rentalCostsSummary
                    onSelectedProtectionAction: {
                        if (root.selection.hasSelectedBundle)
                            root.isPresentingSelectedProtection = true
                    }
                }
            }

            ColumnLayout {
                objectName: "costsFailure"
                Layout.fillWidth: true
                visible: root.costs !== null && root.costs.status === CostsViewModel.Failed
                spacing: TarvoTheme.spacingS

                Text {
                    Layout.fillWidth: true
                    text: root.costs ? root.costs.errorMessage : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.defaultFont()
                    color: TarvoTheme.error
                }
                OutlinedButton {
                    objectName: "costsRetryButton"
                    text: Localized.tr("retryButtonTitle", "Try again")
                    onClicked: root.costs.retry()
                }
            }

            // A booking that failed or whose outcome is unknown, as when the host took its
            // checkout off while it was on its way: before the traveller holds the car again
            // from here, they must know it did not go through, or may have. And a booking made
            // whose confirmation is still to come, which holds the choices and "Continue to
            // checkout" until it shows.
            Text {
                id: leftBookingMessage
                objectName: "leftBookingMessage"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.checkout !== null
                      && (root.checkout.bookingState === CheckoutViewModel.OutcomeUnknown
                          || root.checkout.bookingState === CheckoutViewModel.Failed
                          || root.confirmationOwed)
                      ? root.checkout.bookingMessage : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.defaultFont()
                color: root.confirmationOwed ? TarvoTheme.text : TarvoTheme.error
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            Text {
                objectName: "preReservationMessage"
                Layout.fillWidth: true
                visible: root.preReservationMessage.length > 0
                text: root.preReservationMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: TarvoTheme.defaultFont()
                color: TarvoTheme.error
                Accessible.role: Accessible.AlertMessage
            }

            PrimaryButton {
                id: continueButton
                objectName: "continueToCheckoutButton"
                Layout.fillWidth: true
                text: Localized.tr("optionsPageContinueToCheckoutButtonLabel", "Continue to checkout")
                enabled: root.costsLoaded && !root.isHeld
                opacity: enabled ? 1 : 0.5
                onClicked: root.continueToCheckout()
            }
        }

        // The options and the button; a failure's message and retry stay readable.
        PlaceholderRedaction {
            objectName: "optionsRedaction"
            x: content.x + options.x
            y: content.y + options.y
            width: options.width
            height: options.height
            target: options
            blockColor: TarvoTheme.shimmerBase
            blockRadius: TarvoTheme.radiusS
            active: !root.costsLoaded
        }
        PlaceholderRedaction {
            objectName: "optionsButtonRedaction"
            x: content.x + continueButton.x
            y: content.y + continueButton.y
            width: continueButton.width
            height: continueButton.height
            target: continueButton
            blockColor: TarvoTheme.shimmerBase
            blockRadius: TarvoTheme.radiusS
            active: !root.costsLoaded
        }
    }

    ScrollToFocus {
        flickable: scroller
    }

    BottomSheetView {
        id: protectionSheet
        content: SelectedProtectionView {
            objectName: "selectedProtectionSheet"
            bundle: root.selection.selectedBundle
            onDismissRequested: root.isPresentingSelectedProtection = false
        }
    }

    BottomSheetView {
        id: extrasSheet
        coversScreen: true
        content: ExtraProtectionOptionsListView {
            objectName: "extrasSheet"
            selection: root.selection
            onDismissRequested: root.isPresentingExtras = false
        }
    }

    BottomSheetView {
        id: mapSheet
        coversScreen: true
        content: SingleLocationMapView {
            objectName: "optionsMapSheet"
            vehicle: root.selection.vehicle
            onDismissRequested: root.isPresentingMap = false
        }
    }
}
