qt_target_qml_sources(tarvo
    QML_FILES
        features/search/SearchPanelScreen.qml
)
