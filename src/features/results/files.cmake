# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    features/results/FilterCategories.cpp features/results/FilterCategories.h
    features/results/ResultsFiltering.cpp features/results/ResultsFiltering.h
    features/results/ResultsViewModel.cpp features/results/ResultsViewModel.h
    features/results/VehicleListModel.cpp features/results/VehicleListModel.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/results)

qt_target_qml_sources(tarvo
    QML_FILES
        features/results/ResultsScreen.qml
)
