# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE models/booking/Cost.cpp models/booking/Cost.h)
target_sources(tarvo PRIVATE
    models/booking/BookingLedger.cpp models/booking/BookingLedger.h
    models/booking/CheckoutService.cpp models/booking/CheckoutService.h
    models/booking/CostsAPIService.cpp models/booking/CostsAPIService.h
    models/booking/CostsRecords.cpp models/booking/CostsRecords.h
    models/booking/CostsResponse.cpp models/booking/CostsResponse.h
    models/booking/CostsSummary.cpp models/booking/CostsSummary.h
    models/booking/DriverDetails.cpp models/booking/DriverDetails.h
    models/booking/PreReservation.cpp models/booking/PreReservation.h
    models/booking/PrivacyTerms.cpp models/booking/PrivacyTerms.h
    models/booking/RateReference.cpp models/booking/RateReference.h
    models/booking/Reservation.cpp models/booking/Reservation.h
    models/booking/StringRules.cpp models/booking/StringRules.h
    models/booking/VariantLists.h
)
# The generated QML type registrations include headers by file name.
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/models/booking)
