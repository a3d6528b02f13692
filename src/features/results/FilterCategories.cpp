/*
 * Turns an offer into the text values it can be filtered by, and maps each category to a fixed key
 * and a localised heading. categoryValue() picks the field through valueAsSent() and then
 * normalises it, so callers compare strings in one form. Absent fields come out as empty strings.
 * The keys of rawValue() also serve filterCategoryFromRawValue() as its table, so the two
 * directions cannot drift apart.
 */
#include "FilterCategories.h"

#include "shell/Localized.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

QString orEmpty(const std::optional<QString> &field)
{
    return field.value_or(QString());
}

// Joins size and group, whichever are present: "Compact" and "SUV" give "Compact, SUV", "Compact"
// twice gives "Compact", and neither gives an empty string. The comparison is exact, so two values
// differing only in case are both kept.
QString carCategory(const VehicleResponse &vehicle)
{
    QStringList parts;
    const bool hasSize = vehicle.vehicleSize && !vehicle.vehicleSize->isEmpty();
    if (hasSize)
        parts.append(*vehicle.vehicleSize);
    // A group that repeats the size is shown once.
    if (vehicle.vehicleGroup && !vehicle.vehicleGroup->isEmpty()
        && !(vehicle.vehicleSize && *vehicle.vehicleSize == *vehicle.vehicleGroup))
        parts.append(*vehicle.vehicleGroup);
    return parts.join(u", "_s);
}

} // namespace

QString rawValue(FilterCategories category)
{
    switch (category) {
    case FilterCategories::transmissionType:
        return u"transmissionType"_s;
    case FilterCategories::carCategory:
        return u"carCategory"_s;
    case FilterCategories::fuelType:
        return u"fuelType"_s;
    case FilterCategories::mileage:
        return u"mileage"_s;
    case FilterCategories::passengerQuantity:
        return u"passengerQuantity"_s;
    case FilterCategories::vendorName:
        return u"vendorName"_s;
    case FilterCategories::fuelPolicy:
        return u"fuelPolicy"_s;
    }
    // Reached only for a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new category is left out.
    return {};
}

std::optional<FilterCategories> filterCategoryFromRawValue(QStringView raw)
{
    // Only categories listed in allFilterCategories can be found, so a new enumerator has to be
    // added to that array as well.
    for (FilterCategories category : allFilterCategories)
        if (rawValue(category) == raw)
            return category;
    return std::nullopt;
}

QString title(FilterCategories category)
{
    switch (category) {
    case FilterCategories::transmissionType:
        return Localized::text("resultsFilterTransmissionTypeTitle", "Transmission");
    case FilterCategories::carCategory:
        return Localized::text("resultsFilterVehicleCategoryTitle", "Car category");
    case FilterCategories::fuelType:
        return Localized::text("resultsFilterFuelTypeTitle", "Fuel type");
    case FilterCategories::mileage:
        return Localized::text("resultsFilterMileageTitle", "Mileage");
    case FilterCategories::passengerQuantity:
        return Localized::text("resultsFilterSeatsTitle", "Seats");
    case FilterCategories::vendorName:
        return Localized::text("resultsFilterVendorNameTitle", "Supplier");
    case FilterCategories::fuelPolicy:
        return Localized::text("resultsFilterFuelPolicyTitle", "Fuel policy");
    }
    return {};
}

namespace {

QString valueAsSent(FilterCategories category, const VehicleResponse &vehicle)
{
    switch (category) {
    case FilterCategories::transmissionType:
        return orEmpty(vehicle.transmissionType);
    case FilterCategories::carCategory:
        return carCategory(vehicle);
    case FilterCategories::fuelType:
        return orEmpty(vehicle.fuelType);
    case FilterCategories::mileage:
        return orEmpty(vehicle.mileage);
    case FilterCategories::passengerQuantity:
        return orEmpty(vehicle.passengerQuantity);
    case FilterCategories::vendorName:
        return orEmpty(vehicle.vendorName);
    case FilterCategories::fuelPolicy:
        // The policy and its text can each be absent, so both are checked before the name is read.
        if (vehicle.fuelPolicy && vehicle.fuelPolicy->text)
            return orEmpty(vehicle.fuelPolicy->text->name);
        return {};
    }
    return {};
}

} // namespace

// For example, é as U+00E9 and as e followed by U+0301 become the same string. Normalising neither
// folds case nor trims, so "Diesel" and "diesel" stay two values.
QString categoryValue(FilterCategories category, const VehicleResponse &vehicle)
{
    // One text sent composed by one offer and decomposed by another is one option.
    return valueAsSent(category, vehicle).normalized(QString::NormalizationForm_C);
}

} // namespace tarvo
