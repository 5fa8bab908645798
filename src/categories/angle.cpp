// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// Radians convert through a full turn rather than a stored factor, so that
// 2π radians are exactly 360 degrees; the declared factor of 1 is not used.
class RadiansUnitPrivate : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    ~RadiansUnitPrivate() override = default;

    // Degrees are the default unit here. Dividing first makes the steps exact for simple parts of
    // a turn: 3.141592653589793 / 6.283185307179586 is 0.5, and 0.5 * 360 is 180.
    double toDefault(double value) const override
    {
        const double turns = value / radiansPerTurn;
        return turns * degreesPerTurn;
    }

    // The reverse path through turns: 90 degrees is 0.25 of a turn, which gives 1.5707963267948966
    // radians.
    double fromDefault(double value) const override
    {
        const double turns = value / degreesPerTurn;
        return turns * radiansPerTurn;
    }

private:
    // The double closest to 2π. Both directions must use the same value, or a round trip would
    // drift.
    static constexpr double radiansPerTurn = 6.283185307179586;
    // Tied to the degree being the default unit with factor 1; another default unit would need
    // another number here.
    static constexpr double degreesPerTurn = 360;
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("angle unit symbol");

const CategoryDescription angleCategory{
    AngleCategory,         nullptr,
    VELMORA_I18N("Angle"), nullptr,
    VELMORA_I18N("Angle"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (angle)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow angleUnits[] = {
    {Degree,    VS("°"),    1,          DefaultUnit, VD("degrees"),     VR("%1 degrees"),     VP("%1 degree", "%1 degrees"),         VN("deg;degree;degrees;°"),                 nullptr},
    {Radian,    VS("rad"),  1,          CommonUnit,  VD("radians"),     VR("%1 radians"),     VP("%1 radian", "%1 radians"),         VN("rad;radian;radians"),                   &createUnit<RadiansUnitPrivate>},
    {Gradian,   VS("grad"), 0.9,        PlainUnit,   VD("gradians"),    VR("%1 gradians"),    VP("%1 gradian", "%1 gradians"),       VN("grad;gradian;gradians;grade;gon"),      nullptr},
    {ArcMinute, VS("'"),    1.0 / 60,   CommonUnit,  VD("arc minutes"), VR("%1 arc minutes"), VP("%1 arc minute", "%1 arc minutes"), VN("minute of arc;MOA;arcminute;minute;'"), nullptr},
    {ArcSecond, VS("\""),   1.0 / 3600, CommonUnit,  VD("arc seconds"), VR("%1 arc seconds"), VP("%1 arc second", "%1 arc seconds"), VN("second of arc;arcsecond;second;\""),    nullptr},
};
// clang-format on
constexpr auto angleNames = VELMORA_PREPARED_NAMES(angleUnits);

} // namespace

// The other factors are sizes in degrees: 400 gradians are 400 * 0.9 = 360, and 90 arc minutes are
// 1.5. The arc minute and arc second factors are written with 1.0 because 1 / 60 in integers would
// be 0.
UnitCategory makeAngleCategory()
{
    // Only the radian row names a class in its last column. Without it the factor of 1 would apply
    // and a radian would equal a degree.
    return buildCategory(angleCategory, angleUnits, angleNames);
}

} // namespace Velmora
