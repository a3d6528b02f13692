target_sources(tarvo PRIVATE
    features/checkout/BrandColor.cpp features/checkout/BrandColor.h
)
target_include_directories(tarvo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/checkout)
