# The search panel, its view model, the location and residency pickers, the time picker and
# the date-range calendar.
target_sources(tarvo PRIVATE
    features/search/CalendarLogic.cpp features/search/CalendarLogic.h
    features/search/DateCalendarModel.cpp features/search/DateCalendarModel.h
    features/search/LocationGroupsModel.cpp features/search/LocationGroupsModel.h
    features/search/MonthGridModel.cpp features/search/MonthGridModel.h
    features/search/MonthListLogic.cpp features/search/MonthListLogic.h
    features/search/MonthListReporter.cpp features/search/MonthListReporter.h
    features/search/ResidencyListModel.cpp features/search/ResidencyListModel.h
    features/search/SearchFormats.cpp features/search/SearchFormats.h
    features/search/SearchViewModel.cpp features/search/SearchViewModel.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/search)

qt_target_qml_sources(tarvo
    QML_FILES
        features/search/CalendarMonthView.qml
        features/search/CalendarViewComponent.qml
        features/search/DateCalendarView.qml
        features/search/DateSheet.qml
        features/search/DateTimeRow.qml
        features/search/DayItemProviderView.qml
        features/search/LocationListScreen.qml
        features/search/ResidencySelectorScreen.qml
        features/search/SearchPanelScreen.qml
        features/search/SearchPanelSheets.qml
        features/search/TimePickerView.qml
)
