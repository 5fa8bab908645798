// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <Velmora/unitcategory.h>

namespace Velmora
{

// One definition per category, each in src/categories/ (currency in src/currency/).
UnitCategory makeLengthCategory();
UnitCategory makeAreaCategory();
UnitCategory makeVolumeCategory();
UnitCategory makeTemperatureCategory();
UnitCategory makeSpeedCategory();
UnitCategory makeMassCategory();
UnitCategory makePressureCategory();
UnitCategory makeEnergyCategory();
UnitCategory makeCurrencyCategory();
UnitCategory makePowerCategory();
UnitCategory makeTimeCategory();
UnitCategory makeFuelEfficiencyCategory();
UnitCategory makeDensityCategory();
UnitCategory makeWeightPerAreaCategory();
UnitCategory makeAccelerationCategory();
UnitCategory makeForceCategory();
UnitCategory makeAngleCategory();
UnitCategory makeFrequencyCategory();
UnitCategory makeThermalConductivityCategory();
UnitCategory makeThermalFluxDensityCategory();
UnitCategory makeThermalGenerationCategory();
UnitCategory makeVoltageCategory();
UnitCategory makeElectricalCurrentCategory();
UnitCategory makeResistanceCategory();
UnitCategory makePermeabilityCategory();
// A declaration added here has no effect on the registry until it is also listed in
// categoryDefinitions below, and listing it requires a definition, or the program fails to link
// where the array is used.
UnitCategory makeBinaryDataCategory();

// The definitions in the order the registry builds them; each category is
// filed under its own id.
using CategoryDefinition = UnitCategory (*)();
// The entries are function pointers, so initialising the array builds nothing. That matters
// because buildCategory() asks for the current catalogue scope and translates the texts when it is
// called; categories built during static initialisation would fix their language too early. An
// entry's position sets the build order only and must not be used as a CategoryId.
inline constexpr CategoryDefinition categoryDefinitions[] = {
    makeLengthCategory,
    makeAreaCategory,
    makeVolumeCategory,
    makeTemperatureCategory,
    makeSpeedCategory,
    makeMassCategory,
    makePressureCategory,
    makeEnergyCategory,
    makeCurrencyCategory,
    makePowerCategory,
    makeTimeCategory,
    makeFuelEfficiencyCategory,
    makeDensityCategory,
    makeWeightPerAreaCategory,
    makeAccelerationCategory,
    makeForceCategory,
    makeAngleCategory,
    makeFrequencyCategory,
    makeThermalConductivityCategory,
    makeThermalFluxDensityCategory,
    makeThermalGenerationCategory,
    makeVoltageCategory,
    makeElectricalCurrentCategory,
    makeResistanceCategory,
    makePermeabilityCategory,
    makeBinaryDataCategory,
};

} // namespace Velmora
