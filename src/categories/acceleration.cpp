// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("acceleration unit symbol");

// Fields are matched by position. Each nullptr takes the place of a translation context for the
// text after it, as the word needs none here. The pattern puts the value first, so 3 and m/s² give
// "3 m/s²".
const CategoryDescription accelerationCategory{
    AccelerationCategory,
    nullptr,
    VELMORA_I18N("Acceleration"),
    nullptr,
    VELMORA_I18N("Acceleration"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (acceleration)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow accelerationUnits[] = {
    {MeterPerSecondSquared, VS("m/s²"),  1,       DefaultUnit, VD("meters per second squared"), VR("%1 meters per second squared"), VP("%1 meter per second squared", "%1 meters per second squared"), VN("meter per second squared;meters per second squared;m/s²;m/s2;m/s^2"), nullptr},
    {FootPerSecondSquared,  VS("ft/s²"), 0.3048,  CommonUnit,  VD("feet per second squared"),   VR("%1 feet per second squared"),   VP("%1 foot per second squared", "%1 feet per second squared"),    VN("foot per second squared;feet per second squared;ft/s²;ft/s2;ft/s^2"), nullptr},
    {StandardGravity,       VS("g"),     9.80665, PlainUnit,   VD("standard gravity"),          VR("%1 times standard gravity"),    VP("%1 standard gravity", "%1 times standard gravity"),            VN("standard gravity;g"),                                                 nullptr},
};
// clang-format on
constexpr auto accelerationNames = VELMORA_PREPARED_NAMES(accelerationUnits);

} // namespace

// Factors are sizes in meters per second squared, the default unit. One standard gravity is
// 9.80665 of them, and dividing by 0.3048 gives about 32.174 feet per second squared.
UnitCategory makeAccelerationCategory()
{
    // The names are prepared from this same table at compile time, so the two arguments must stay
    // a pair.
    return buildCategory(accelerationCategory, accelerationUnits, accelerationNames);
}

} // namespace Velmora
