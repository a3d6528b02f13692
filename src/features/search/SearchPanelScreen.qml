pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo

// The first screen of the journey: where and when to pick the car up and drop it off, the
// driver's age and the country of residence. It owns the configuration, the search and the
// results and publishes them in the journey's environment, fetches the configuration each time
// it comes on screen, and on Search starts the search and asks for the results screen.
Page {
    id: root

    required property JourneyEnvironment environment
    // True while the traveller sees this screen; every change to true fetches the configuration.
    property bool isOnScreen: false

    property bool showDropOffField: false
    // Whether the location list and the time picker work on the drop-off leg.
    property bool isDropOffLocation: false
    property bool isDriverAgeBetween30To60: true
    // Whether each sheet shows; each follows its sheet when the sheet closes itself.
    property bool showLocationListScreen: false
    property bool showCalendar: false
    property bool showCountriesListScreen: false
    property bool showPickerTime: false
    property string driverAgeText: ""

    readonly property ConfigViewModel configViewModel: ConfigViewModel {}
    readonly property SearchViewModel searchViewModel: SearchViewModel {
        config: root.configViewModel
    }
    readonly property ResultsViewModel resultsViewModel: ResultsViewModel {}
    // The calendar's selection: it outlives the date sheet.
    readonly property DateCalendarModel dateSelection: DateCalendarModel {}

    readonly property var typeIconMap: ({
        "airport": "airplane.departure",
        "railway": "train.side.front.car",
        "city": "building.columns",
        "district": "mappin"
    })

    // The traveller asked for the cars: the results screen comes at once while the search runs.
    signal searchRequested

    function pickupLocationTapped() {
        root.showLocationListScreen = !root.showLocationListScreen
    }
    function dropoffLocationTapped() {
        root.isDropOffLocation = true
        root.showLocationListScreen = !root.showLocationListScreen
    }
    function dateFieldTapped() {
        root.showCalendar = true
    }
    function timeFieldTapped(isDropOff) {
        root.isDropOffLocation = isDropOff
        root.showPickerTime = true
    }
    function driverAgeCheckboxChanged(checked) {
        root.setDriverAgeText("30")
        if (checked) {
            root.searchViewModel.driverAge = 30
            // The typing in the age field ends; a box ticked by key keeps the focus.
            if (ageInput.activeFocus)
                root.hideKeyboard()
        } else {
            Qt.callLater(() => ageInput.input.forceActiveFocus())
        }
    }
    function driverAgeTextEdited(text) {
        root.setDriverAgeText(root.searchViewModel.driverAgeTextChanged(text))
    }
    function setDriverAgeText(text) {
        root.driverAgeText = text
        if (ageInput.inputValue !== text)
            ageInput.inputValue = text
    }
    function residencyTapped() {
        root.showCountriesListScreen = true
    }
    function searchTapped() {
        // A second tap while the results slide in searches no more.
        if (!root.isOnScreen)
            return
        root.resultsViewModel.search(root.searchViewModel.searchCriteria)
        root.searchRequested()
    }
    function selectDatesTapped() {
        root.showCalendar = false
        if (!root.dateSelection.hasStart)
            return
        root.searchViewModel.setPickupDate(root.dateSelection.selectedStartDate)
        root.searchViewModel.setDropoffDate(root.dateSelection.hasEnd ? root.dateSelection.selectedEndDate
                                                                      : root.dateSelection.selectedStartDate)
    }
    function locationListDismissed() {
        root.isDropOffLocation = false
        root.searchViewModel.searchedLocationText = ""
    }
    // Ends the editing: the focus goes to the scrolling form itself, which takes no typing.
    // (Focusing the screen would hand it straight back to the field that had it.)
    function hideKeyboard() {
        scroller.forceActiveFocus()
        Qt.inputMethod.hide() // qmllint disable type
    }

    // Bindings may turn isOnScreen true while the screen is still being built: the first fetch
    // waits for completion, so one appearance fetches once.
    property bool completed: false
    onIsOnScreenChanged: if (isOnScreen && completed) root.fetchOnAppearance()
    onIsDriverAgeBetween30To60Changed: driverAgeCheckboxChanged(isDriverAgeBetween30To60)
    Component.onCompleted: {
        root.environment.config = root.configViewModel
        root.environment.search = root.searchViewModel
        root.environment.results = root.resultsViewModel
        completed = true
        if (isOnScreen)
            root.fetchOnAppearance()
    }

    // The panel's fetches wait for its first frame: the application's first secure request sets
    // up TLS, which would otherwise hold that frame back. Each appearance meanwhile still gets
    // its fetch. A window that reports no frame within a moment (a host that renders it itself,
    // or shows it late) is not waited for.
    property bool _drawn: false
    property int _fetchesWaiting: 0
    function fetchOnAppearance() {
        if (root._drawn) {
            configViewModel.fetchConfig()
            return
        }
        root._fetchesWaiting += 1
        firstFrameWait.start()
    }
    function fetchAfterFirstFrame() {
        if (root._drawn)
            return
        root._drawn = true
        firstFrameWait.stop()
        const waiting = root._fetchesWaiting
        root._fetchesWaiting = 0
        for (let i = 0; i < waiting; ++i)
            configViewModel.fetchConfig()
    }
    Connections {
        target: root.Window.window
        enabled: firstFrameWait.running
        // On the next turn of the event loop, not within the frame's own signal.
        function onFrameSwapped() { Qt.callLater(root.fetchAfterFirstFrame) } // qmllint disable type
    }
    Timer {
        id: firstFrameWait
        objectName: "configFirstFrameWait"
        interval: 250
        onTriggered: root.fetchAfterFirstFrame()
    }

    background: Rectangle { color: TarvoTheme.background }

    Flickable {
        id: scroller
        objectName: "searchPanelScroller"
        anchors.fill: parent
        contentWidth: width
        // At least the view's height, so that the tap below reaches the empty part under the
        // card too.
        contentHeight: Math.max(card.height + 2 * TarvoTheme.spacingL, scroller.height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: EdgeScrollIndicator { active: true }

        // A tap that no control takes ends the editing and puts the keyboard away.
        TapHandler {
            onTapped: root.hideKeyboard()
        }

        Rectangle {
            id: card
            objectName: "searchCard"
            x: TarvoTheme.spacingL
            y: TarvoTheme.spacingL
            width: scroller.width - 2 * TarvoTheme.spacingL
            height: form.implicitHeight + 2 * TarvoTheme.spacingL
            radius: TarvoTheme.radiusM + 2
            color: TarvoTheme.background
            border.color: TarvoTheme.fieldBorder
            border.width: 1

            ColumnLayout {
                id: form
                x: TarvoTheme.spacingL
                y: TarvoTheme.spacingL
                width: card.width - 2 * TarvoTheme.spacingL
                spacing: TarvoTheme.spacingL

                ToggleView {
                    objectName: "differentLocationToggle"
                    Layout.fillWidth: true
                    label: Localized.tr("searchBarDifferentLocationLabel", "Drop-off car to a different location")
                    checked: root.showDropOffField
                    onToggled: {
                        root.showDropOffField = checked
                        root.searchViewModel.clearDropoffLocation()
                    }
                }
                Divider {}
                PressableFieldView {
                    objectName: "pickupLocationField"
                    Layout.fillWidth: true
                    iconName: "magnifyingglass"
                    label: Localized.tr("searchBarPickUpAndDropOffLocationLabel", "Pick-up & drop-off location")
                    placeholder: Localized.tr("searchBarPickUpDropOffLocationPlaceholder", "Search for location...")
                    value: root.searchViewModel.pickupLocationName
                    onClicked: root.pickupLocationTapped()
                }
                Divider {}
                PressableFieldView {
                    objectName: "dropoffLocationField"
                    Layout.fillWidth: true
                    visible: root.showDropOffField
                    iconName: "magnifyingglass"
                    label: Localized.tr("searchBarDropOffLocationLabel", "Drop-off location")
                    placeholder: Localized.tr("searchBarPickUpDropOffLocationPlaceholder", "Search for location...")
                    value: root.searchViewModel.dropoffLocationName
                    onClicked: root.dropoffLocationTapped()
                }
                Divider { visible: root.showDropOffField }
                DateTimeRow {
                    id: pickupRow
                    Layout.fillWidth: true
                    sideBySide: pickupRow.fitsSideBySide && dropoffRow.fitsSideBySide
                    namePrefix: "pickup"
                    dateLabel: Localized.tr("searchBarPickUpDateLabel", "Pick-up date")
                    dateValue: root.searchViewModel.pickupDateText
                    timeValue: root.searchViewModel.pickupTime
                    arrowIcon: "arrow.forward"
                    onDateTapped: root.dateFieldTapped()
                    onTimeTapped: root.timeFieldTapped(false)
                }
                Divider {}
                DateTimeRow {
                    id: dropoffRow
                    Layout.fillWidth: true
                    sideBySide: pickupRow.fitsSideBySide && dropoffRow.fitsSideBySide
                    namePrefix: "dropoff"
                    dateLabel: Localized.tr("searchBarDropOffDateLabel", "Drop-off date")
                    dateValue: root.searchViewModel.dropoffDateText
                    timeValue: root.searchViewModel.dropoffTime
                    arrowIcon: "arrow.backward"
                    onDateTapped: root.dateFieldTapped()
                    onTimeTapped: root.timeFieldTapped(true)
                }
                Divider {}
                ToggleView {
                    objectName: "driverAgeToggle"
                    Layout.fillWidth: true
                    label: Localized.searchBarDriversAgeCheckboxLabel("30", "69")
                    checked: root.isDriverAgeBetween30To60
                    onToggled: root.isDriverAgeBetween30To60 = checked
                }
                LabelInputView {
                    id: ageInput
                    objectName: "driverAgeInput"
                    Layout.fillWidth: true
                    visible: !root.isDriverAgeBetween30To60
                    label: Localized.tr("searchBarDriversAgeInputLabel", "Driver's age")
                    onInputValueChanged: root.driverAgeTextEdited(inputValue)
                }
                Divider {}
                SelectorView {
                    objectName: "residencyRow"
                    Layout.fillWidth: true
                    label: Localized.tr("searchBarResidencyLabel", "I live in")
                    value: root.searchViewModel.residencyName
                    onClicked: root.residencyTapped()
                }
                PrimaryButton {
                    objectName: "searchButton"
                    text: Localized.tr("searchBarSearchButton", "Search")
                    onClicked: root.searchTapped()
                }
            }
        }
    }

    ScrollToFocus {
        flickable: scroller
    }

    SheetSlot {
        showing: root.showCalendar
        onWanted: delegate = root.sheet("date")
    }

    SheetSlot {
        showing: root.showCountriesListScreen
        onWanted: delegate = root.sheet("residency")
    }

    SheetSlot {
        showing: root.showLocationListScreen
        onWanted: delegate = root.sheet("location")
    }

    SheetSlot {
        showing: root.showPickerTime
        onWanted: delegate = root.sheet("time")
    }

    // The sheets: read after the panel's first frame, or at the latest when the first one is to
    // show.
    DeferredObject {
        id: sheets
        source: Qt.resolvedUrl("SearchPanelSheets.qml")
        initialProperties: ({panel: root})
    }

    // The component of the sheet called `name`; null if the sheets cannot be read.
    function sheet(name) {
        const all = sheets.object()
        return all ? all[name] : null
    }

    // Builds its sheet the first time it is to show and keeps it from then on: no sheet shows
    // on the first frame, and building the four would only delay it. The sheet comes in closed
    // and opens once fully built, as it does when opened later. A Repeater builds it rather
    // than a Loader, which in Qt 6.4 refuses components declared in files with bound behaviour.
    component SheetSlot: Repeater {
        property bool showing: false
        // The holder built, once built.
        property var _holder: null
        // The sheet is to show for the first time: the slot's delegate is to be set now.
        signal wanted()

        model: 0
        onShowingChanged: {
            if (_holder) {
                _holder.sheet.isShowing = showing
            } else if (showing) {
                wanted()
                if (delegate)
                    model = 1
            }
        }
        onItemAdded: (index, item) => {
            _holder = item
            _holder.sheet.isShowing = showing
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: TarvoTheme.separator
    }
}
