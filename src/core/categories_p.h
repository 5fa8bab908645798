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
UnitCategory makeBinaryDataCategory();

} // namespace Velmora
