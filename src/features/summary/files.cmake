# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    features/summary/CostsViewModel.cpp features/summary/CostsViewModel.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/summary)

qt_target_qml_sources(tarvo
    QML_FILES
        features/summary/LocationSummaryView.qml
)
