# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    features/results/FilterCategories.cpp features/results/FilterCategories.h
    features/results/FilterOptionsModel.cpp features/results/FilterOptionsModel.h
    features/results/ResultsFiltering.cpp features/results/ResultsFiltering.h
    features/results/ResultsViewModel.cpp features/results/ResultsViewModel.h
    features/results/VehicleListModel.cpp features/results/VehicleListModel.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/results)

# The screen's helpers: card texts, the currency list and the price slider's arithmetic.
target_sources(tarvo PRIVATE
    features/results/CurrencyListModel.cpp features/results/CurrencyListModel.h
    features/results/RangeSliderLogic.cpp features/results/RangeSliderLogic.h
    features/results/ResultsDisplay.cpp features/results/ResultsDisplay.h
)

qt_target_qml_sources(tarvo
    QML_FILES
        features/results/CarDetailsItem.qml
        features/results/CarResultCard.qml
        features/results/CurrencyListView.qml
        features/results/FiltersAndSortButtonsView.qml
        features/results/FiltersAndSortView.qml
        features/results/RangedSliderView.qml
        features/results/RecommendedCarsDisclaimerView.qml
        features/results/RecommendedCarsTextView.qml
        features/results/RedactableText.qml
        features/results/RemoteImageSlot.qml
        features/results/ResultsScreen.qml
        features/results/VehicleSpecs.qml
)
