// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("thermal flux unit symbol");

// Joins the flux density identifier and texts with the symbol context above. Keep the null
// entries, since the values are read by position.
const CategoryDescription thermalFluxDensityCategory{
    ThermalFluxDensityCategory,
    nullptr,
    VELMORA_I18N("Thermal Flux Density"),
    nullptr,
    VELMORA_I18N("Thermal Flux Density"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (thermal flux density)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow thermalFluxDensityUnits[] = {
    {WattPerSquareMeter,      VS("W/m²"),       1,               DefaultUnit, VD("watt per square meter"),        VR("%1 watts per square meter"),       VP("%1 watt per square meter", "%1 watts per square meter"),              VN("watt per square meter;W/m²;W/m2;W/m^2"),                                                            nullptr},
    {BtuPerHourPerSquareFoot, VS("Btu/hr/ft²"), 1.0 / 0.3169986, CommonUnit,  VD("btu per hour per square foot"), VR("%1 btu per hour per square foot"), VP("%1 btu per hour per square foot", "%1 btu per hour per square foot"), VN("btu per hour per square foot;Btu/hr/ft²;Btu/hr/ft2;Btu/hr/ft^2;Btu/ft²/hr;Btu/ft^2/hr;Btu/ft2/hr"), nullptr},
};
// clang-format on
constexpr auto thermalFluxDensityNames = VELMORA_PREPARED_NAMES(thermalFluxDensityUnits);

} // namespace

// Watt per square meter is the base at factor 1. The Btu factor is the reciprocal of 0.3169986,
// the Btu/hr/ft² in one W/m².
UnitCategory makeThermalFluxDensityCategory()
{
    // With the factor 1.0 / 0.3169986, about 3.1546, a flux of 10 Btu/hr/ft² becomes about 31.546
    // W/m². The names list several spellings of one unit, such as ft², ft2 and ft^2, and are
    // prepared from these same rows.
    return buildCategory(thermalFluxDensityCategory, thermalFluxDensityUnits, thermalFluxDensityNames);
}

} // namespace Velmora
