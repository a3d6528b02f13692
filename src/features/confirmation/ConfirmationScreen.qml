pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The end of the journey: the booking as the service confirmed it, with the car and what it
// includes, the driver, the payment at the desk, the pick-up and drop-off with their map, and
// the price. It reads the booking the ledger kept (the costs fetched for the offer before it was
// booked among it), starts nothing and has no way back: the booking is made.
Page {
    id: root

    required property JourneyEnvironment environment
    required property BookingConfirmation booking
    readonly property bool hasReservation: root.booking !== null && root.booking.hasReservation
    readonly property reservationResponse reservation: root.hasReservation
                                                       ? root.booking.reservation
                                                       : ConfirmationDisplay.noReservation
    // The service took the booking but its answer could not be read: the traveller still
    // learns that it is made, and its identifier when the answer named one.
    readonly property bool isBookedUnread: root.booking !== null && !root.hasReservation

    property alias isPresentingMap: mapSheet.isShowing
    property alias isPresentingMerchandiseFeatures: featuresSheet.isShowing

    // On screen, the keyboard focus comes here from the screens it covers (and from their
    // sheets, which have closed); a control of the host's outside the stack keeps it.
    StackView.onActivated: {
        const focused = SheetArea.focusItem(root)
        if (!focused || focused === root.Window.contentItem
                || SheetArea.contains(root.StackView.view, focused))
            SheetArea.rest(root)
    }

    background: Rectangle { color: TarvoTheme.background }

    Flickable {
        id: scroller
        objectName: "confirmationScroll"
        anchors.fill: parent
        visible: root.hasReservation
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * TarvoTheme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: EdgeScrollIndicator { active: scroller.visible }

        ColumnLayout {
            id: content
            x: TarvoTheme.spacingL
            y: TarvoTheme.spacingL
            width: scroller.width - 2 * TarvoTheme.spacingL
            spacing: TarvoTheme.spacingXL

            ConfirmationHeaderCard {
                objectName: "confirmationHeader"
                Layout.fillWidth: true
                reservation: root.reservation
            }
            PayOnArrivalBox {
                objectName: "payOnArrivalBox"
                Layout.fillWidth: true
                visible: !root.reservation.isPrepaid
            }
            SelectedCarView {
                objectName: "confirmationCar"
                Layout.fillWidth: true
                vehicle: root.reservation.vehicle
            }
            // Its "Important info" lists what the costs fetched for the offer before the
            // booking say, not the answer's own list.
            MerchandiseFeaturesView {
                objectName: "confirmationFeatures"
                Layout.fillWidth: true
                vehicle: root.reservation.vehicle
                costsViewModel: null
                importantInfo: root.booking && root.booking.hasCosts
                               ? root.booking.costs.importantInfo : null
                onShowMoreRequested: root.isPresentingMerchandiseFeatures = true
            }
            ConfirmationDriverSection {
                objectName: "driverSection"
                Layout.fillWidth: true
                reservation: root.reservation
            }
            MoreOptionsSection {
                objectName: "moreOptions"
                Layout.fillWidth: true
                vendorName: root.reservation.vehicle.vendorName
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: TarvoTheme.separator
            }
            PickupDropoffSummaryView {
                objectName: "confirmationPickupDropoff"
                Layout.fillWidth: true
                summary: SummaryDisplay.locationSummaryFromReservation(root.reservation)
                hasSummary: true
                onMapRequested: root.isPresentingMap = true
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: TarvoTheme.separator
            }
            // The booked price as the answer states it: every extra it lists, in its order,
            // those with no quantity too. The protection's information button has no details
            // to show here.
            RentalCostsSummaryView {
                objectName: "confirmationCosts"
                Layout.fillWidth: true
                rentalCostsSumary: SummaryDisplay.rentalCostsSummaryFromReservation(
                                       root.reservation)
            }
        }
    }

    ColumnLayout {
        objectName: "bookedUnreadNote"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: TarvoTheme.spacingXL
        visible: root.isBookedUnread
        spacing: TarvoTheme.spacingL

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "checkmark.circle"
            size: TarvoTheme.font(TarvoFont.Body, Font.Normal, 32).pixelSize
            color: TarvoTheme.confirmed
            mirrored: true
        }
        Text {
            objectName: "bookedUnreadText"
            Layout.fillWidth: true
            text: root.booking ? root.booking.message : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: TarvoTheme.defaultFont()
            color: TarvoTheme.text
        }
        BookingIdText {
            objectName: "bookedUnreadId"
            Layout.fillWidth: true
            visible: root.booking !== null && root.booking.confirmationId.length > 0
            confirmationId: root.booking ? root.booking.confirmationId : ""
        }
    }

    ScrollToFocus {
        flickable: scroller
    }

    MerchandiseFeaturesSheet {
        id: featuresSheet
        objectName: "confirmationFeaturesSheet"
        vehicle: root.reservation.vehicle
    }

    // The map of the pick-up, over the whole screen but a strip at the top.
    BottomSheetView {
        id: mapSheet
        objectName: "confirmationMapSheet"
        coversScreen: true
        content: Component {
            SingleLocationMapView {
                vehicle: ConfirmationDisplay.mapVehicle(root.reservation)
                onDismissRequested: root.isPresentingMap = false
            }
        }
    }
}
