// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("thermal conductivity unit symbol");

// The descriptor for thermal conductivity; its entries are matched by position, nulls included.
// The context string beside the pattern is for translators, and only "%1 %2" is the pattern to
// fill with value and symbol.
const CategoryDescription thermalConductivityCategory{
    ThermalConductivityCategory,
    nullptr,
    VELMORA_I18N("Thermal Conductivity"),
    nullptr,
    VELMORA_I18N("Thermal Conductivity"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (thermal conductivity)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow thermalConductivityUnits[] = {
    {WattPerMeterKelvin,                          VS("W/m·K"),            1,            DefaultUnit, VD("watt per meter kelvin"),                               VR("%1 watts per meter kelvin"),                              VP("%1 watt per meter kelvin", "%1 watts per meter kelvin"),                                                            VN("watt per meter kelvin;watt per meter-kelvin;W/mK;W/m.K"),                                                                                                      nullptr},
    {BtuPerFootHourDegreeFahrenheit,              VS("Btu/ft·hr·°F"),     1.0 / 0.5779, CommonUnit,  VD("btu per foot hour degree Fahrenheit"),                 VR("%1 btu per foot hour degree Fahrenheit"),                 VP("%1 btu per foot hour degree Fahrenheit", "%1 btu per foot hour degree Fahrenheit"),                                 VN("btu per foot hour degree Fahrenheit;btu per foot hour Fahrenheit;btu per foot-hour-Fahrenheit;Btu/ft-hr-F"),                                                   nullptr},
    {BtuPerSquareFootHourDegreeFahrenheitPerInch, VS("Btu/ft²·hr·°F/in"), 1.0 / 6.9348, CommonUnit,  VD("btu per square foot hour degree Fahrenheit per inch"), VR("%1 btu per square foot hour degree Fahrenheit per inch"), VP("%1 btu per square foot hour degree Fahrenheit per inch", "%1 btu per square foot hour degree Fahrenheit per inch"), VN("btu per square foot hour degree Fahrenheit per inch;btu per foot squared hour Fahrenheit per inch;btu per sq foot-hour-Fahrenheit per inch;Btu/ft^2-hr-F/in"), nullptr},
};
// clang-format on
constexpr auto thermalConductivityNames = VELMORA_PREPARED_NAMES(thermalConductivityUnits);

} // namespace

// Factors are watts per meter kelvin in one unit. The two Btu rows are written as reciprocals
// because 0.5779 and 6.9348 count the opposite way, Btu units in one W/m·K. The 1.0 keeps the
// division in floating point.
UnitCategory makeThermalConductivityCategory()
{
    // The two Btu factors must stay consistent: 6.9348 is 12 * 0.5779, for the 12 inches in a
    // foot. So 1 Btu/ft·hr·°F is 1 / 0.5779, about 1.7304 W/m·K, and reads as 12 in the per-inch
    // unit.
    return buildCategory(thermalConductivityCategory, thermalConductivityUnits, thermalConductivityNames);
}

} // namespace Velmora
