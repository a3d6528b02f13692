# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    features/summary/CostsViewModel.cpp features/summary/CostsViewModel.h
    features/summary/SummaryDisplay.cpp features/summary/SummaryDisplay.h
    features/summary/SummaryRecords.cpp features/summary/SummaryRecords.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/summary)

qt_target_qml_sources(tarvo
    QML_FILES
        features/summary/CustomStrikethroughLine.qml
        features/summary/LocationSummaryView.qml
        features/summary/PickupDropoffStop.qml
        features/summary/PickupDropoffSummaryView.qml
        features/summary/RentalCostsSummaryCellView.qml
        features/summary/RentalCostsSummaryView.qml
        features/summary/SelectedCarView.qml
        features/summary/VerticalLineView.qml
)
