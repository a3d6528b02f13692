set_source_files_properties(shell/TarvoTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

target_sources(tarvo PRIVATE
    shell/ConfigRecords.cpp shell/ConfigRecords.h
    shell/ConfigService.cpp shell/ConfigService.h
    shell/ConfigViewModel.cpp shell/ConfigViewModel.h
    shell/JourneyEnvironment.cpp shell/JourneyEnvironment.h
    shell/LayoutRepair.cpp shell/LayoutRepair.h
    shell/Localized.cpp shell/Localized.h
    shell/PictureThreadEnd.cpp shell/PictureThreadEnd.h
    shell/ScreenIncubator.cpp shell/ScreenIncubator.h
    shell/SessionGate.cpp shell/SessionGate.h
    shell/TarvoConfig.h
    shell/TarvoFlow.h
    shell/TarvoFont.cpp shell/TarvoFont.h
    shell/TarvoKit.cpp shell/TarvoKit.h
    shell/TarvoStyles.cpp shell/TarvoStyles.h
    shell/TarvoVersion.cpp shell/TarvoVersion.h
    shell/TarvoView.cpp shell/TarvoView.h
    shell/UserDefaultsService.cpp shell/UserDefaultsService.h
    shell/WindowSight.cpp shell/WindowSight.h
)

qt_target_qml_sources(tarvo
    QML_FILES
        shell/JourneyNavigator.qml
        shell/JourneyScreens.qml
        shell/TarvoContent.qml
        shell/TarvoTheme.qml
)
