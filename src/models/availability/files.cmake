# Files of this area: target_sources(tarvo ...) and qt_target_qml_sources(tarvo ...).
target_sources(tarvo PRIVATE
    models/availability/AvailRequest.cpp models/availability/AvailRequest.h
    models/availability/AvailResponse.cpp models/availability/AvailResponse.h
    models/availability/Location.cpp models/availability/Location.h
    models/availability/SearchCriteria.cpp models/availability/SearchCriteria.h
    models/availability/SearchServices.cpp models/availability/SearchServices.h
    models/availability/SortOption.h
    models/availability/Vehicle.cpp models/availability/Vehicle.h
    models/availability/VehicleResponse.cpp models/availability/VehicleResponse.h
)
# The generated QML type registrations include headers by file name.
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/models/availability
                                         ${CMAKE_CURRENT_SOURCE_DIR}/models/booking)
