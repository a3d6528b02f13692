pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The checkout: the chosen car, the driver's details, loyalty numbers, the pay-on-arrival note,
// the price breakdown, the consent, the price to pay later and "Book and pay later". The view
// models come from the environment: the rental-options screen has made the pre-reservation on
// the checkout view model. Showing the screen starts no request. Booking goes through the
// checkout view model; once the service has taken the booking the screen says so, and the
// navigator shows its confirmation. A failed booking shows its message here and the button
// works again; one that may have gone through says so; one whose hold lapsed offers to hold the
// car again and book. While the booking is on its way the screen cannot be left by its back
// button.
Page {
    id: root

    required property JourneyEnvironment environment
    readonly property CheckoutViewModel checkout: root.environment.checkout
    readonly property SelectionViewModel selection: root.environment.selection
    readonly property CostsViewModel costs: root.environment.costs
    readonly property bool hasVehicle: root.selection !== null && root.selection.hasVehicle
    readonly property bool canLeave: root.checkout === null || root.checkout.canLeave

    property alias isPresentingPayLaterDisclaimer: payLaterSheet.isShowing
    property alias isPresentingSelectedProtection: protectionSheet.isShowing
    property alias isPresentingVendorLinks: vendorLinksSheet.isShowing
    property alias isPresentingTermsModal: documentSheet.isShowing
    // The document the terms sheet shows, while it shows one.
    property privacyTerms selectedTermsToShow
    // The question whether to book again, heard with its answer where the focus is: with what
    // is known of the car beside it.
    readonly property string question: {
        if (root.checkout === null)
            return ""
        const known = root.checkout.knownBookedMessage
        return known.length > 0 ? root.checkout.bookingMessage + " " + known
                                : root.checkout.bookingMessage
    }
    // Set while takeBookFocus() moves the focus, which calls it again.
    property bool _passingBookFocus: false

    // The back button: the navigator takes this screen off the stack.
    signal backRequested


    function selectTerms(document) {
        root.selectedTermsToShow = document
        root.isPresentingTermsModal = true
    }

    // A tap outside the fields ends the editing, which checks the field that was left.
    function dismissKeyboard() {
        contentTapArea.forceActiveFocus()
    }

    // One of the actions at the end of the column (the book button, "Hold again and book", the
    // hint that offers none) has come, gone or turned off as the booking moved on: the focus
    // that the one gone held comes to the one in its place, not to the top of the screen; with
    // its ring when the keys brought it there. Called as each of their bindings follows the
    // state, one by one: it acts once the one gone has lost the focus or is hidden, and the
    // other shows.
    function takeBookFocus() {
        if (root._passingBookFocus)
            return
        let gone = null
        let heir = null
        for (const action of [bookButton, holdAgainButton, nextStep]) {
            if (action.focus && !action.visible)
                gone = action
            else if (action.visible)
                heir = action
        }
        const focused = SheetArea.focusItem(column)
        // A hidden item keeps the focus it had; one turned off drops it to the column.
        if (!gone || !heir || (focused && focused !== gone && !SheetArea.contains(focused, heir)))
            return
        root._passingBookFocus = true
        // The book button takes it also while the booking it stands for is on its way.
        bookButton._takingFocus = heir === bookButton
        if (heir.enabled)
            SheetArea.giveFocus(heir, SheetArea.byKeyboard(heir))
        bookButton._takingFocus = false
        root._passingBookFocus = false
    }

    background: Rectangle { color: TarvoTheme.background }

    // The consent sentences name the car's vendor; its documents come from the costs.
    Binding {
        target: root.checkout
        property: "vendorName"
        value: root.hasVehicle ? root.selection.vehicle.vendorName : ""
        when: root.checkout !== null
    }
    Binding {
        target: root.checkout
        property: "costsViewModel"
        value: root.costs
        when: root.checkout !== null
    }
    // How a booking ends is seen here only while this screen is in front of the traveller.
    Binding {
        target: root.checkout
        property: "isShown"
        value: root.StackView.status === StackView.Active && root.Window.window !== null
        when: root.checkout !== null
    }
    Connections {
        target: root.checkout
        function onDocumentRequested(document) { root.selectTerms(document) }
        function onVendorLinksRequested() { root.isPresentingVendorLinks = true }
    }

    header: ScreenHeader {
        name: "checkout"
        title: Localized.tr("checkoutScreenTitle", "Checkout")
        backEnabled: root.canLeave
        onBackRequested: {
            if (root.canLeave)
                root.backRequested()
        }
    }

    Flickable {
        id: flick
        objectName: "checkoutContent"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: sections.implicitHeight + 2 * TarvoTheme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        MouseArea {
            id: contentTapArea
            objectName: "checkoutBackground"
            width: flick.contentWidth
            height: flick.contentHeight
            onClicked: root.dismissKeyboard()
        }

        FocusScope {
            id: sections
            x: TarvoTheme.spacingL
            y: TarvoTheme.spacingL
            width: flick.width - 2 * TarvoTheme.spacingL
            implicitHeight: column.implicitHeight

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 20

                SelectedCarView {
                    Layout.fillWidth: true
                    vehicle: root.hasVehicle ? root.selection.vehicle : ResultsDisplay.sampleVehicle
                    hasVehicle: root.hasVehicle
                }
                DriverDetailsFormView {
                    objectName: "driverForm"
                    Layout.fillWidth: true
                    checkout: root.checkout
                }
                LoyaltySectionView {
                    Layout.fillWidth: true
                    checkout: root.checkout
                }
                PayOnArrivalRow {
                    objectName: "payOnArrivalRow"
                    Layout.fillWidth: true
                    onClicked: root.isPresentingPayLaterDisclaimer = true
                }
                RentalCostsSummaryView {
                    objectName: "costsSummary"
                    Layout.fillWidth: true
                    hasSummary: root.selection !== null
                    rentalCostsSumary: {
                        const selection = root.selection
                        if (!selection)
                            return CheckoutDisplay.rentalCostsSummary(null)
                        // Rebuilt whenever the car, the totals or the choices change.
                        selection.vehicle; selection.rentalSummary; selection.selectedExtras
                        return CheckoutDisplay.rentalCostsSummary(selection)
                    }
                    onSelectedProtectionAction: {
                        if (root.selection && root.selection.hasSelectedBundle)
                            root.isPresentingSelectedProtection = true
                    }
                }
                TermsAndConditionsSectionView {
                    objectName: "consentSection"
                    Layout.fillWidth: true
                    checkout: root.checkout
                    hasVehicle: root.hasVehicle
                }
                RowLayout {
                    objectName: "priceSummary"
                    Layout.fillWidth: true

                    Text {
                        objectName: "payLaterDays"
                        Layout.fillWidth: true
                        text: {
                            root.selection && root.selection.vehicle
                            return CheckoutDisplay.payLaterLabel(root.selection)
                        }
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: TarvoTheme.font(TarvoFont.Headline, Font.Medium)
                        color: TarvoTheme.secondaryText
                    }
                    Text {
                        objectName: "totalPrice"
                        text: {
                            root.selection && root.selection.totalCost // qmllint disable type
                            return CheckoutDisplay.totalPriceText(root.selection)
                        }
                        textFormat: Text.PlainText
                        font: TarvoTheme.font(TarvoFont.Title3, Font.Bold)
                        color: TarvoTheme.text
                    }
                }
                Text {
                    objectName: "bookingMessage"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: root.checkout.bookingMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
                    color: root.checkout.bookingState === CheckoutViewModel.Booked
                           ? TarvoTheme.text : TarvoTheme.error
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                // Where the traveller was told the car may be booked, beside the question whether
                // to book again and after the answer: the car is booked, and as what.
                Text {
                    objectName: "knownBookedMessage"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: root.checkout.knownBookedMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.DemiBold)
                    color: TarvoTheme.text
                    // Comes while the traveller waits on this screen: announced as it comes.
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                // The car may be booked and no action is offered here: the way on is back. Tab
                // stops here, so that the keys and a screen reader find the way.
                Text {
                    id: nextStep
                    objectName: "bookingNextStep"
                    // The ring shows when the keys brought the focus, as on a control.
                    readonly property bool visualFocus: nextStepRing.shown
                    Layout.fillWidth: true
                    visible: root.checkout.wayOn === CheckoutViewModel.OfferWayBack
                    activeFocusOnTab: true
                    onVisibleChanged: root.takeBookFocus()
                    text: Localized.tr("checkoutPageHoldLapsedAfterUnknownHint",
                                       "No confirmation? Go back to the protection options and "
                                       + "choose \"Continue to checkout\" to hold the car again.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: TarvoTheme.font(TarvoFont.Subheadline, Font.Normal)
                    color: TarvoTheme.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text

                    KeyFocusRing {
                        id: nextStepRing
                        control: nextStep
                        offset: TarvoTheme.spacingS
                    }
                }
                PrimaryButton {
                    id: holdAgainButton
                    objectName: "holdAgainButton"
                    Layout.fillWidth: true
                    visible: root.checkout.wayOn === CheckoutViewModel.OfferHoldAgain
                    onVisibleChanged: root.takeBookFocus()
                    text: Localized.tr("checkoutPageHoldAgainButtonLabel", "Hold again and book")
                    Accessible.description: root.checkout.bookingState
                                            === CheckoutViewModel.AskingToHoldAgain
                                            ? root.question : ""
                    onClicked: root.checkout.holdAgainAndBook()
                }
                PrimaryButton {
                    id: bookButton
                    objectName: "bookButton"
                    Layout.fillWidth: true
                    visible: root.checkout.wayOn === CheckoutViewModel.OfferBook
                    // Asked whether to book a car that may be booked already, it is the answer.
                    text: root.checkout.bookingState === CheckoutViewModel.AskingToBookAgain
                          ? Localized.tr("checkoutPageBookAgainButtonLabel", "Book again")
                          : Localized.tr("checkoutPageGoToConfirmationButtonPostpay",
                                         "Book and pay later")
                    // While the booking is on its way a button that holds the column's focus
                    // stays, inert, where the keys left it: turned off, it would drop the focus
                    // to the column. (Its focus within the column, which turning off keeps, not
                    // the active focus, which turning off takes away.)
                    property bool _takingFocus: false
                    enabled: {
                        // Read first: a binding depends only on what it has read.
                        const holdsFocus = bookButton.focus || bookButton._takingFocus
                        return root.checkout.canBook || (root.checkout.isLoading && holdsFocus)
                    }
                    // The question is heard with its answer, where the focus is; and kept on
                    // while the booking runs, enabled but inert, the button says it is on its
                    // way rather than read as one to press.
                    Accessible.description: {
                        if (root.checkout.isLoading)
                            return Localized.tr("checkoutPageBookingInProgressLabel",
                                                "Your booking is on its way.")
                        return root.checkout.bookingState === CheckoutViewModel.AskingToBookAgain
                               ? root.question : ""
                    }
                    onVisibleChanged: root.takeBookFocus()
                    onEnabledChanged: root.takeBookFocus()
                    onClicked: {
                        if (root.checkout.canBook)
                            root.checkout.book()
                    }

                    // Dimmed while it cannot book; its focus ring, drawn over it, is not.
                    Binding {
                        target: bookButton.background
                        property: "opacity"
                        value: root.checkout.canBook ? 1 : 0.4
                    }
                    Binding {
                        target: bookButton.contentItem
                        property: "opacity"
                        value: root.checkout.canBook ? 1 : 0.4
                    }
                }
            }
        }
    }

    ScrollToFocus {
        flickable: flick
    }

    BottomSheetView {
        id: vendorLinksSheet
        content: VendorTermsLinksListView {
            objectName: "vendorTermsSheet"
            checkout: root.checkout
        }
    }

    BottomSheetView {
        id: payLaterSheet
        content: PayLaterDisclaimerView {
            objectName: "payLaterSheet"
        }
    }

    BottomSheetView {
        id: protectionSheet
        content: RentalProtectionView {
            objectName: "protectionSheet"
            // Built only while shown, and shown only with a bundle chosen.
            bundle: root.selection.selectedBundle
            onDismissRequested: root.isPresentingSelectedProtection = false
        }
    }

    BottomSheetView {
        id: documentSheet
        coversScreen: true
        content: TermsDocumentView {
            objectName: "termsDocumentSheet"
            document: root.selectedTermsToShow
            onDismissRequested: root.isPresentingTermsModal = false
        }
    }
}
