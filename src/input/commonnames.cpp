// SPDX-License-Identifier: LGPL-2.1-or-later
#include "commonnames_p.h"

#include "translatabletext_p.h"

namespace Velmora
{

// One reviewed list. A name joins only when the unit it names is the one
// nearly everyone means by it, and it names no other unit of the tables
// ("gr" is the grain, so the gram gets "gm" only).
// clang-format off
const CommonNames commonNames[] = {
    {Celsius,                 VELMORA_I18NC("more names people type for a unit, separated by ;", "degree Celsius;degrees Celsius;centigrade;degree centigrade;degrees centigrade")},
    {Fahrenheit,              VELMORA_I18NC("more names people type for a unit, separated by ;", "degree Fahrenheit;degrees Fahrenheit")},
    {Hour,                    VELMORA_I18NC("more names people type for a unit, separated by ;", "hr;hrs")},
    {Second,                  VELMORA_I18NC("more names people type for a unit, separated by ;", "sec;secs")},
    {Minute,                  VELMORA_I18NC("more names people type for a unit, separated by ;", "mins")},
    {Year,                    VELMORA_I18NC("more names people type for a unit, separated by ;", "yr;yrs")},
    {Liter,                   VELMORA_I18NC("more names people type for a unit, separated by ;", "ltr;ltrs;litre;litres")},
    {Kilogram,                VELMORA_I18NC("more names people type for a unit, separated by ;", "kilo;kilos;kgs")},
    {Gram,                    VELMORA_I18NC("more names people type for a unit, separated by ;", "gm;gms")},
    {Ton,                     VELMORA_I18NC("more names people type for a unit, separated by ;", "metric ton;metric tons;metric tonne;metric tonnes")},
    {TroyOunce,               VELMORA_I18NC("more names people type for a unit, separated by ;", "ozt;oz t")},
    {Micrometer,              VELMORA_I18NC("more names people type for a unit, separated by ;", "micron;microns")},
    {Mile,                    VELMORA_I18NC("more names people type for a unit, separated by ;", "statute mile;statute miles")},
    {SquareHectometer,        VELMORA_I18NC("more names people type for a unit, separated by ;", "ha")},
    {CubicMeter,              VELMORA_I18NC("more names people type for a unit, separated by ;", "cu m;cubic metre;cubic metres")},
    {GallonImperial,          VELMORA_I18NC("more names people type for a unit, separated by ;", "UK gallon;UK gallons;UK gal;gallon (UK);gallons (UK)")},
    {GallonUSLiquid,          VELMORA_I18NC("more names people type for a unit, separated by ;", "US gallon;US gallons;US gal;gallon (US);gallons (US)")},
    {MilePerHour,             VELMORA_I18NC("more names people type for a unit, separated by ;", "mi/h;miles an hour")},
    {Knot,                    VELMORA_I18NC("more names people type for a unit, separated by ;", "kn")},
    {Kilopond,                VELMORA_I18NC("more names people type for a unit, separated by ;", "kgf")},
    {PoundForcePerSquareInch, VELMORA_I18NC("more names people type for a unit, separated by ;", "pound per square inch;pounds per square inch;lb/in²;lbf/in²")},
    {KilometerPerHour,        VELMORA_I18NC("more names people type for a unit, separated by ;", "kmph;km/hr")},
    {Yard,                    VELMORA_I18NC("more names people type for a unit, separated by ;", "yds")},
    {CubicCentimeter,         VELMORA_I18NC("more names people type for a unit, separated by ;", "cc;ccm")},
    {BTU,                     VELMORA_I18NC("more names people type for a unit, separated by ;", "btu;btus")},
    {RevolutionPerMinute,     VELMORA_I18NC("more names people type for a unit, separated by ;", "rpm")},
    {Kilobit,                 VELMORA_I18NC("more names people type for a unit, separated by ;", "kbit;kbits")},
    {Megabit,                 VELMORA_I18NC("more names people type for a unit, separated by ;", "Mbit;Mbits")},
    {Gigabit,                 VELMORA_I18NC("more names people type for a unit, separated by ;", "Gbit;Gbits")},
    {Terabit,                 VELMORA_I18NC("more names people type for a unit, separated by ;", "Tbit;Tbits")},
};
// clang-format on

const std::size_t commonNameCount = sizeof(commonNames) / sizeof(commonNames[0]);

} // namespace Velmora
