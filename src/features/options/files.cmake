# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    features/options/ExtrasListModel.cpp features/options/ExtrasListModel.h
    features/options/PickupMap.cpp features/options/PickupMap.h
    features/options/SelectionViewModel.cpp features/options/SelectionViewModel.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/options)

qt_target_qml_sources(tarvo
    QML_FILES
        features/options/BundleExclusivesListView.qml
        features/options/ExtraProtectionCellView.qml
        features/options/ExtraProtectionOptionsListView.qml
        features/options/ExtrasOptionsView.qml
        features/options/FeatureLinkButton.qml
        features/options/ImportantInfoViewModel.qml
        features/options/MerchandiseFeatureCellView.qml
        features/options/MerchandiseFeaturesSectionView.qml
        features/options/MerchandiseFeaturesSheet.qml
        features/options/MerchandiseFeaturesView.qml
        features/options/MileagePlansView.qml
        features/options/ProtectionOptionsView.qml
        features/options/RentalOptionsScreen.qml
        features/options/SelectedProtectionView.qml
        features/options/SingleLocationMapView.qml
        features/options/SuppliedByVendorMerchandiseHeaderView.qml
        features/options/YourRentalScreen.qml
)
