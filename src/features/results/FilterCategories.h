#pragma once

#include "models/availability/VehicleResponse.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarvo {

// The seven properties of an offer the traveller can filter by, in the order the filter
// groups are shown and checked.
enum class FilterCategories {
    transmissionType,
    carCategory,
    fuelType,
    mileage,
    passengerQuantity,
    vendorName,
    fuelPolicy,
};

inline constexpr std::array<FilterCategories, 7> allFilterCategories{
    FilterCategories::transmissionType,  FilterCategories::carCategory,
    FilterCategories::fuelType,          FilterCategories::mileage,
    FilterCategories::passengerQuantity, FilterCategories::vendorName,
    FilterCategories::fuelPolicy,
};

// The key the selection and the option rows of a category are kept under.
QString rawValue(FilterCategories category);
// Exact, case-sensitive; any other text is no category.
std::optional<FilterCategories> filterCategoryFromRawValue(QStringView raw);

// The category's localised heading, looked up afresh on every call.
QString title(FilterCategories category);

// The category's value of an offer as a plain string in Unicode normalisation form C; ""
// stands for a missing field.
QString categoryValue(FilterCategories category, const VehicleResponse &vehicle);

} // namespace tarvo
