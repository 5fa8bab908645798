// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("thermal generation unit symbol");

// Joins the identifier and texts for heat per volume with the symbol context above; the null
// entries hold positions and have to remain.
const CategoryDescription thermalGenerationCategory{
    ThermalGenerationCategory,
    nullptr,
    VELMORA_I18N("Thermal Generation"),
    nullptr,
    VELMORA_I18N("Thermal Generation"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (thermal generation)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow thermalGenerationUnits[] = {
    {WattPerCubicMeter,      VS("W/m³"),       1,             DefaultUnit, VD("watt per cubic meter"),        VR("%1 watts per cubic meter"),       VP("%1 watt per cubic meter", "%1 watts per cubic meter"),              VN("watt per cubic meter;W/m³;W/m3;W/m^3"),                                                            nullptr},
    {BtuPerHourPerCubicFoot, VS("Btu/hr/ft³"), 1.0 / 0.09662, CommonUnit,  VD("btu per hour per cubic foot"), VR("%1 btu per hour per cubic foot"), VP("%1 btu per hour per cubic foot", "%1 btu per hour per cubic foot"), VN("btu per hour per cubic foot;Btu/hr/ft³;Btu/hr/ft3;Btu/hr/ft^3;Btu/ft³/hr;Btu/ft^3/hr;Btu/ft3/hr"), nullptr},
};
// clang-format on
constexpr auto thermalGenerationNames = VELMORA_PREPARED_NAMES(thermalGenerationUnits);

} // namespace

// The base is watt per cubic meter. The Btu row inverts 0.09662, the Btu/hr/ft³ in one W/m³, to
// get watts per cubic meter for one Btu unit.
UnitCategory makeThermalGenerationCategory()
{
    // The factor 1.0 / 0.09662 is about 10.35, so 2 Btu/hr/ft³ is about 20.7 W/m³. Both rows leave
    // the creator null, so this factor is all that defines the conversion.
    return buildCategory(thermalGenerationCategory, thermalGenerationUnits, thermalGenerationNames);
}

} // namespace Velmora
