// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// Distance per volume is the reciprocal of volume per distance: such a unit
// divides its factor by the amount in both directions.
class FuelUnitPrivate : public UnitPrivate
{
public:
    // The factor reaches the base class unchanged; only the meaning given to it depends on
    // reciprocal. For a reciprocal unit, multiplier is the constant product of the amount and the
    // litres per 100 km, not a linear scale.
    FuelUnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                    const QString &description, const QString &synonyms, const TranslatableText &symbolFormat,
                    const TranslatableText &realFormat, const TranslatableText &integerFormat, bool reciprocal)
        : UnitPrivate(categoryId, id, multiplier, symbol, description, synonyms, symbolFormat, realFormat,
                      integerFormat)
        , m_reciprocal(reciprocal)
    {
    }
    ~FuelUnitPrivate() override = default;

    // With 235.215 as factor, 30 mpg give 235.215 / 30 = 7.8405 l/100 km. Larger amounts therefore
    // give smaller results, and a reciprocal amount of zero divides by zero, which is infinity in
    // IEEE arithmetic.
    double toDefault(double value) const override
    {
        return m_reciprocal ? multiplier() / value : UnitPrivate::toDefault(value);
    }

    // The reciprocal branch repeats the formula of toDefault because y = k / x is its own inverse:
    // 235.215 / 7.8405 leads back to 30 mpg. Multiplying here would break the round trip.
    double fromDefault(double value) const override
    {
        return m_reciprocal ? multiplier() / value : UnitPrivate::fromDefault(value);
    }

    // Set once by the constructor and read by both conversions, which must agree on it, or a value
    // would not survive a round trip.
    bool m_reciprocal;
};

// The flag is a template parameter because the unit table stores a plain function pointer taking
// only UnitArguments. Each value of the flag yields its own function, so a row picks its behaviour
// with createFuelUnit<true> or createFuelUnit<false>.
template<bool reciprocal>
UnitPrivate *createFuelUnit(const UnitArguments &a)
{
    // Allocated with new and not kept here, so responsibility for the object passes on with the
    // returned pointer.
    auto *unit = new FuelUnitPrivate(a.categoryId, a.id, a.multiplier, a.symbol, a.description, a.synonyms,
                                     a.symbolFormat, a.realFormat, a.integerFormat, reciprocal);
    // Reciprocal measures do not add up.
    unit->m_addable = !reciprocal;
    return unit;
}

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("fuelefficiency unit symbol");

// Litres per 100 km is the default with factor 1. The other rows hold the reciprocal constant: 100
// for kilometres per litre turns 20 km/l into 100 / 20 = 5 l/100 km. A new distance-per-volume row
// needs both such a constant and createFuelUnit<true>.
const CategoryDescription fuelEfficiencyCategory{
    FuelEfficiencyCategory,
    nullptr,
    VELMORA_I18N("Fuel Efficiency"),
    nullptr,
    VELMORA_I18N("Fuel Efficiency"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (fuel efficiency)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow fuelEfficiencyUnits[] = {
    {LitersPer100Kilometers, VS("l/100 km"),       1,       DefaultUnit, VD("liters per 100 kilometers"), VR("%1 liters per 100 kilometers"), VP("%1 liters per 100 kilometers", "%1 liters per 100 kilometers"), VN("liters per 100 kilometers;liters per 100 kilometers;l/100 km;L/100 km"),               &createFuelUnit<false>},
    {MilePerUSGallon,        VS("mpg"),            235.215, CommonUnit,  VD("miles per US gallon"),       VR("%1 miles per US gallon"),       VP("%1 mile per US gallon", "%1 miles per US gallon"),              VN("mile per US gallon;miles per US gallon;mpg"),                                          &createFuelUnit<true>},
    {MilePerImperialGallon,  VS("mpg (imperial)"), 282.481, CommonUnit,  VD("miles per imperial gallon"), VR("%1 miles per imperial gallon"), VP("%1 mile per imperial gallon", "%1 miles per imperial gallon"),  VN("mile per imperial gallon;miles per imperial gallon;mpg (imperial);imp mpg;mpg (imp)"), &createFuelUnit<true>},
    {KilometerPerLiter,      VS("kmpl"),           100,     CommonUnit,  VD("kilometers per liter"),      VR("%1 kilometers per liter"),      VP("%1 kilometer per liter", "%1 kilometers per liter"),            VN("kilometer per liter;kilometers per liter;kmpl;km/l"),                                  &createFuelUnit<true>},
};
// clang-format on
constexpr auto fuelEfficiencyNames = VELMORA_PREPARED_NAMES(fuelEfficiencyUnits);

} // namespace

// The one function here with external linkage; the table, the names and the unit class stay
// private to this translation unit.
UnitCategory makeFuelEfficiencyCategory()
{
    return buildCategory(fuelEfficiencyCategory, fuelEfficiencyUnits, fuelEfficiencyNames);
}

} // namespace Velmora
