# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    features/confirmation/ConfirmationDisplay.cpp features/confirmation/ConfirmationDisplay.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/confirmation)

qt_target_qml_sources(tarvo
    QML_FILES
        features/confirmation/BookingIdText.qml
        features/confirmation/ConfirmationDriverSection.qml
        features/confirmation/ConfirmationHeaderCard.qml
        features/confirmation/ConfirmationLinkRow.qml
        features/confirmation/ConfirmationScreen.qml
        features/confirmation/MoreOptionsSection.qml
        features/confirmation/PayOnArrivalBox.qml
        features/confirmation/PlainButton.qml
)
