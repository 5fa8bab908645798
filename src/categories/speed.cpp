// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

#include <cmath>

namespace Velmora
{

namespace
{

// The Beaufort number grows with the 2/3 power of the wind speed; its
// declared factor of 1 is not used. Negative numbers give NaN on purpose.
class BeaufortUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    // The override makes the compiler reject this class unless the base destructor is virtual, so
    // deleting the object through a UnitPrivate pointer runs this destructor too.
    ~BeaufortUnitPrivate() override = default;
    // Beaufort number to meters per second, the default unit of the table: 4 gives 4^1.5 = 8,
    // times 0.836 = 6.688 m/s. Zero stays zero.
    double toDefault(double value) const override { return std::pow(value, 1.5) * 0.836; }
    // Exact inverse of toDefault(), so both must use the same 0.836: 6.688 / 0.836 = 8, and
    // 8^(2/3) = 4. The 2.0 matters, since 2 / 3 in integers is 0 and would turn every result into
    // 1.
    double fromDefault(double value) const override { return std::pow(value / 0.836, 2.0 / 3); }
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("velocity unit symbol");

// Positional like the other descriptors, only laid out in pairs; the null entries still count as
// places.
const CategoryDescription speedCategory{
    SpeedCategory,         nullptr,
    VELMORA_I18N("Speed"), nullptr,
    VELMORA_I18N("Speed"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (velocity)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow speedUnits[] = {
    {MeterPerSecond,   VS("m/s"),  1,         DefaultUnit, VD("meters per second"),   VR("%1 meters per second"),     VP("%1 meter per second", "%1 meters per second"),          VN("meter per second;meters per second;m/s;ms"),           nullptr},
    {KilometerPerHour, VS("km/h"), 0.277778,  CommonUnit,  VD("kilometers per hour"), VR("%1 kilometers per hour"),   VP("%1 kilometer per hour", "%1 kilometers per hour"),      VN("kilometer per hour;kilometers per hour;km/h;kmh;kph"), nullptr},
    {MilePerHour,      VS("mph"),  0.44704,   CommonUnit,  VD("miles per hour"),      VR("%1 miles per hour"),        VP("%1 mile per hour", "%1 miles per hour"),                VN("mile per hour;miles per hour;mph"),                    nullptr},
    {FootPerSecond,    VS("ft/s"), 0.3048,    PlainUnit,   VD("feet per second"),     VR("%1 feet per second"),       VP("%1 foot per second", "%1 feet per second"),             VN("foot per second;feet per second;ft/s;ft/sec;fps"),     nullptr},
    {InchPerSecond,    VS("in/s"), 0.0254,    PlainUnit,   VD("inches per second"),   VR("%1 inches per second"),     VP("%1 inch per second", "%1 inches per second"),           VN("inch per second;inches per second;in/s;in/sec;ips"),   nullptr},
    {Knot,             VS("kt"),   0.514444,  CommonUnit,  VD("knots"),               VR("%1 knots"),                 VP("%1 knot", "%1 knots"),                                  VN("knot;knots;kt;nautical miles per hour"),               nullptr},
    {Mach,             VS("Ma"),   343,       CommonUnit,  VD("Mach"),                VR("Mach %1"),                  VP("Mach %1", "Mach %1"),                                   VN("mach;machs;Ma;speed of sound"),                        nullptr},
    {SpeedOfLight,     VS("c"),    299792458, PlainUnit,   VD("speed of light"),      VR("%1 speed of light"),        VP("%1 speed of light", "%1 speed of light"),               VN("speed of light;c"),                                    nullptr},
    {Beaufort,         VS("bft"),  1,         PlainUnit,   VD("Beaufort"),            VR("%1 on the Beaufort scale"), VP("%1 on the Beaufort scale", "%1 on the Beaufort scale"), VN("Beaufort;Bft"),                                        &createUnit<BeaufortUnitPrivate>},
};
// clang-format on
constexpr auto speedNames = VELMORA_PREPARED_NAMES(speedUnits);

} // namespace

// Factors are meters per second in one unit. Mach is a fixed 343, so it does not follow air
// temperature or altitude. The km/h factor is rounded: 3.6 km/h gives 1.0000008 m/s.
UnitCategory makeSpeedCategory()
{
    // Beaufort is the one row with a creator, &createUnit<BeaufortUnitPrivate>, because a power
    // law cannot be written as a factor. The other rows leave it null and rely on their factor: 10
    // kt is 10 * 0.514444 = 5.14444 m/s.
    return buildCategory(speedCategory, speedUnits, speedNames);
}

} // namespace Velmora
