pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tarvo

// The screens the journey pushes after the search panel, and the sheet that tells a failed
// booking. They live apart from the navigator so that neither they nor all they use are read
// before the panel's first frame.
QtObject {
    id: screens

    required property JourneyNavigator navigator

    // A pushed screen is a child of the host's stack, not of this item, so it does not inherit
    // the mirroring: each one follows the application's direction itself, from its creation on,
    // so that its layouts are first arranged the way they are shown. Each is built at the
    // stack's size, so that its texts are not laid out again when it is pushed; and as the
    // stack did not build it, the navigator discards it when it is taken off.
    readonly property Component resultsPage: Component {
        ResultsScreen {
            id: resultsScreen
            width: screens.navigator.stack ? screens.navigator.stack.width : 0
            height: screens.navigator.stack ? screens.navigator.stack.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onVehicleChosen: screens.navigator.showRental(resultsScreen)
            onBackRequested: screens.navigator.pop(resultsScreen)
            StackView.onRemoved: {
                if (screens.navigator.environment.results)
                    screens.navigator.environment.results.isPresentingResultsScreen = false
                screens.navigator.discard(resultsScreen)
            }
        }
    }

    readonly property Component rentalPage: Component {
        YourRentalScreen {
            id: rentalScreen
            width: screens.navigator.stack ? screens.navigator.stack.width : 0
            height: screens.navigator.stack ? screens.navigator.stack.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onContinueRequested: screens.navigator.showOptions(rentalScreen)
            onBackRequested: screens.navigator.pop(rentalScreen)
            StackView.onRemoved: screens.navigator.discard(rentalScreen)
        }
    }

    readonly property Component optionsPage: Component {
        RentalOptionsScreen {
            id: optionsScreen
            width: screens.navigator.stack ? screens.navigator.stack.width : 0
            height: screens.navigator.stack ? screens.navigator.stack.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onCheckoutRequested: screens.navigator.showCheckout(optionsScreen)
            onBackRequested: screens.navigator.pop(optionsScreen)
            StackView.onRemoved: screens.navigator.discard(optionsScreen)
            Component.onCompleted: screens.navigator.readCheckout()
            Component.onDestruction: screens.navigator.leaveCheckout()
        }
    }

    readonly property Component checkoutPage: Component {
        CheckoutScreen {
            id: checkoutScreen
            width: screens.navigator.stack ? screens.navigator.stack.width : 0
            height: screens.navigator.stack ? screens.navigator.stack.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            onBackRequested: screens.navigator.pop(checkoutScreen)
            StackView.onRemoved: screens.navigator.discard(checkoutScreen)
            Component.onCompleted: screens.navigator.readCheckout()
            Component.onDestruction: screens.navigator.leaveCheckout()
        }
    }

    readonly property Component confirmationPage: Component {
        ConfirmationScreen {
            id: confirmationScreen
            objectName: "confirmationScreen"
            width: screens.navigator.stack ? screens.navigator.stack.width : 0
            height: screens.navigator.stack ? screens.navigator.stack.height : 0
            LayoutMirroring.enabled: TarvoTheme.rightToLeft
            LayoutMirroring.childrenInherit: true
            StackView.onRemoved: screens.navigator.discard(confirmationScreen)
            Component.onDestruction: BookingLedger.release(confirmationScreen.booking,
                                                           confirmationScreen)
        }
    }

    // The sheet that tells a booking's failure the traveller did not see, in an item that names
    // it: the navigator builds it the first time it has one to tell.
    readonly property Component failureSheet: Component {
        Item {
            property alias sheet: failureSheet

            BottomSheetView {
                id: failureSheet
                objectName: "bookingFailureSheet"
                content: BookingFailureNotice {
                    message: BookingLedger.owedFailure
                    onDismissRequested: failureSheet.isShowing = false
                }
                // Closed because a screen came over it, it was not read: it is told again.
                onDismissed: {
                    if (screens.navigator.isOnScreen)
                        BookingLedger.failureShown()
                    screens.navigator.tellOwedFailure()
                }
            }
        }
    }
}
