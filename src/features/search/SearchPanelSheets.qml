pragma ComponentBehavior: Bound
import QtQuick
import Tarvo

// The search panel's sheets, each kept in an item that names it. They live apart from the panel
// so that neither they nor the screens inside them are read before the panel's first frame.
QtObject {
    id: sheets

    required property SearchPanelScreen panel

    readonly property Component date: Component {
        Item {
            property alias sheet: dateSheet

            DateSheet {
                id: dateSheet
                calendar: sheets.panel.dateSelection
                onIsShowingChanged: sheets.panel.showCalendar = dateSheet.isShowing
                onDatesSelected: sheets.panel.selectDatesTapped()
            }
        }
    }

    readonly property Component residency: Component {
        Item {
            property alias sheet: residencySheet

            BottomSheetView {
                id: residencySheet
                coversScreen: true
                onIsShowingChanged: sheets.panel.showCountriesListScreen = residencySheet.isShowing
                content: ResidencySelectorScreen {
                    viewModel: sheets.panel.searchViewModel
                    config: sheets.panel.configViewModel
                    onDismissRequested: sheets.panel.showCountriesListScreen = false
                }
            }
        }
    }

    readonly property Component location: Component {
        Item {
            property alias sheet: locationSheet

            BottomSheetView {
                id: locationSheet
                coversScreen: true
                onIsShowingChanged: sheets.panel.showLocationListScreen = locationSheet.isShowing
                onDismissed: sheets.panel.locationListDismissed()
                content: LocationListScreen {
                    viewModel: sheets.panel.searchViewModel
                    isDropOffLocation: sheets.panel.isDropOffLocation
                    typeIconMap: sheets.panel.typeIconMap
                    onDismissRequested: sheets.panel.showLocationListScreen = false
                }
            }
        }
    }

    readonly property Component time: Component {
        Item {
            property alias sheet: timeSheet

            BottomSheetView {
                id: timeSheet
                // Taller where the traveller's text size needs it for three rows of the wheel.
                sheetHeight: Math.max(180, ((timeSheet.contentObject as TimePickerView)?.minimumHeight ?? 0)
                                           + TarvoTheme.spacingL)
                dragIndicator: true
                onIsShowingChanged: sheets.panel.showPickerTime = timeSheet.isShowing
                onDismissed: sheets.panel.isDropOffLocation = false
                content: TimePickerView {
                    selectedTime: sheets.panel.isDropOffLocation
                                  ? sheets.panel.searchViewModel.dropoffTime
                                  : sheets.panel.searchViewModel.pickupTime
                    onTimePicked: (time) => {
                        if (sheets.panel.isDropOffLocation)
                            sheets.panel.searchViewModel.dropoffTime = time
                        else
                            sheets.panel.searchViewModel.pickupTime = time
                    }
                    onDoneRequested: timeSheet.isShowing = false
                }
            }
        }
    }
}
