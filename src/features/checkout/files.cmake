target_sources(tarvo PRIVATE
    features/checkout/BrandColor.cpp features/checkout/BrandColor.h
    features/checkout/CheckoutDisplay.cpp features/checkout/CheckoutDisplay.h
    features/checkout/CheckoutViewModel.cpp features/checkout/CheckoutViewModel.h
    features/checkout/ConsentLinks.cpp features/checkout/ConsentLinks.h
    features/checkout/ConsentText.cpp features/checkout/ConsentText.h
    features/checkout/DriverDetailsForm.cpp features/checkout/DriverDetailsForm.h
    features/checkout/VendorTermsListModel.cpp features/checkout/VendorTermsListModel.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/checkout)

qt_target_qml_sources(tarvo
    QML_FILES
        features/checkout/BookingFailureNotice.qml
        features/checkout/CheckoutScreen.qml
        features/checkout/ConsentTextView.qml
        features/checkout/DriverDetailsFormView.qml
        features/checkout/LoyaltySectionView.qml
        features/checkout/PayLaterDisclaimerView.qml
        features/checkout/PayOnArrivalRow.qml
        features/checkout/RentalProtectionView.qml
        features/checkout/SheetCloseButton.qml
        features/checkout/TermsAndConditionsSectionView.qml
        features/checkout/TermsDocumentView.qml
        features/checkout/VendorTermsLinksListView.qml
)

# The host of the platform's own documents (terms of use, privacy policy). The default sits
# under the placeholder service domain, where the stand-in answers for it.
set(TARVO_DOCUMENT_HOST "docs.${TARVO_SERVICE_HOST}" CACHE STRING
    "Host name of the platform's terms and privacy pages")
target_compile_definitions(tarvo PRIVATE TARVO_DOCUMENT_HOST="${TARVO_DOCUMENT_HOST}")
