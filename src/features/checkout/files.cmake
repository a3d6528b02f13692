target_sources(tarvo PRIVATE
    features/checkout/BrandColor.cpp features/checkout/BrandColor.h
)
