// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("length unit symbol");

// The initialiser is positional, so the two null entries must keep their places between the texts.
// The factors of the table below are metres per unit, with the metre as default at 1. A conversion
// between two rows follows from the quotient of their factors: 6 feet are 6 * 0.3048 = 1.8288 m,
// and divided by 0.9144 that makes 2 yards. A new row needs its size in metres, not in the unit it
// is customarily defined by. The symbol context has to be declared first, since the description
// refers to that array.
const CategoryDescription lengthCategory{
    LengthCategory,         nullptr,
    VELMORA_I18N("Length"), nullptr,
    VELMORA_I18N("Length"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (length", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow lengthUnits[] = {
    {Yottameter,         VS("Ym"),    1e24,       PlainUnit,   VD("yottameters"),            VR("%1 yottameters"),            VP("%1 yottameter", "%1 yottameters"),                       VN("yottameter;yottameters;Ym"),                                                     nullptr},
    {Zettameter,         VS("Zm"),    1e21,       PlainUnit,   VD("zettameters"),            VR("%1 zettameters"),            VP("%1 zettameter", "%1 zettameters"),                       VN("zettameter;zettameters;Zm"),                                                     nullptr},
    {Exameter,           VS("Em"),    1e18,       PlainUnit,   VD("exameters"),              VR("%1 exameters"),              VP("%1 exameter", "%1 exameters"),                           VN("exameter;exameters;Em"),                                                         nullptr},
    {Petameter,          VS("Pm"),    1e15,       PlainUnit,   VD("petameters"),             VR("%1 petameters"),             VP("%1 petameter", "%1 petameters"),                         VN("petameter;petameters;Pm"),                                                       nullptr},
    {Terameter,          VS("Tm"),    1e12,       PlainUnit,   VD("terameters"),             VR("%1 terameters"),             VP("%1 terameter", "%1 terameters"),                         VN("terameter;terameters;Tm"),                                                       nullptr},
    {Gigameter,          VS("Gm"),    1e9,        PlainUnit,   VD("gigameters"),             VR("%1 gigameters"),             VP("%1 gigameter", "%1 gigameters"),                         VN("gigameter;gigameters;Gm"),                                                       nullptr},
    {Megameter,          VS("Mm"),    1000000,    PlainUnit,   VD("megameters"),             VR("%1 megameters"),             VP("%1 megameter", "%1 megameters"),                         VN("megameter;megameters;Mm"),                                                       nullptr},
    {Kilometer,          VS("km"),    1000,       CommonUnit,  VD("kilometers"),             VR("%1 kilometers"),             VP("%1 kilometer", "%1 kilometers"),                         VN("kilometer;kilometers;km"),                                                       nullptr},
    {Hectometer,         VS("hm"),    100,        PlainUnit,   VD("hectometers"),            VR("%1 hectometers"),            VP("%1 hectometer", "%1 hectometers"),                       VN("hectometer;hectometers;hm"),                                                     nullptr},
    {Decameter,          VS("dam"),   10,         PlainUnit,   VD("decameters"),             VR("%1 decameters"),             VP("%1 decameter", "%1 decameters"),                         VN("decameter;decameters;dam"),                                                      nullptr},
    {Meter,              VS("m"),     1,          DefaultUnit, VD("meters"),                 VR("%1 meters"),                 VP("%1 meter", "%1 meters"),                                 VN("meter;meters;m"),                                                                nullptr},
    {Decimeter,          VS("dm"),    0.1,        PlainUnit,   VD("decimeters"),             VR("%1 decimeters"),             VP("%1 decimeter", "%1 decimeters"),                         VN("decimeter;decimeters;dm"),                                                       nullptr},
    {Centimeter,         VS("cm"),    0.01,       CommonUnit,  VD("centimeters"),            VR("%1 centimeters"),            VP("%1 centimeter", "%1 centimeters"),                       VN("centimeter;centimeters;cm"),                                                     nullptr},
    {Millimeter,         VS("mm"),    0.001,      CommonUnit,  VD("millimeters"),            VR("%1 millimeters"),            VP("%1 millimeter", "%1 millimeters"),                       VN("millimeter;millimeters;mm"),                                                     nullptr},
    {Micrometer,         VS("µm"),    1e-6,       PlainUnit,   VD("micrometers"),            VR("%1 micrometers"),            VP("%1 micrometer", "%1 micrometers"),                       VN("micrometer;micrometers;µm;um"),                                                  nullptr},
    {Nanometer,          VS("nm"),    1e-9,       PlainUnit,   VD("nanometers"),             VR("%1 nanometers"),             VP("%1 nanometer", "%1 nanometers"),                         VN("nanometer;nanometers;nm"),                                                       nullptr},
    {Angstrom,           VS("Å"),     1e-10,      PlainUnit,   VD("Ångström"),               VR("%1 Ångströms"),              VP("%1 Ångström", "%1 Ångströms"),                           VN("Ångström;Ångstrom;Angström;Angstrom;Ångströms;Ångstroms;Angströms;Angstroms;Å"), nullptr},
    {Picometer,          VS("pm"),    1e-12,      PlainUnit,   VD("picometers"),             VR("%1 picometers"),             VP("%1 picometer", "%1 picometers"),                         VN("picometer;picometers;pm"),                                                       nullptr},
    {Femtometer,         VS("fm"),    1e-15,      PlainUnit,   VD("femtometers"),            VR("%1 femtometers"),            VP("%1 femtometer", "%1 femtometers"),                       VN("femtometer;femtometers;fm"),                                                     nullptr},
    {Attometer,          VS("am"),    1e-18,      PlainUnit,   VD("attometers"),             VR("%1 attometers"),             VP("%1 attometer", "%1 attometers"),                         VN("attometer;attometers;am"),                                                       nullptr},
    {Zeptometer,         VS("zm"),    1e-21,      PlainUnit,   VD("zeptometers"),            VR("%1 zeptometers"),            VP("%1 zeptometer", "%1 zeptometers"),                       VN("zeptometer;zeptometers;zm"),                                                     nullptr},
    {Yoctometer,         VS("ym"),    1e-24,      PlainUnit,   VD("yoctometers"),            VR("%1 yoctometers"),            VP("%1 yoctometer", "%1 yoctometers"),                       VN("yoctometer;yoctometers;ym"),                                                     nullptr},
    {Inch,               VS("in"),    0.0254,     CommonUnit,  VD("inches"),                 VR("%1 inches"),                 VP("%1 inch", "%1 inches"),                                  VN("inch;inches;in;\""),                                                             nullptr},
    {ThousandthOfAnInch, VS("thou"),  2.54e-5,    PlainUnit,   VD("thousandths of an inch"), VR("%1 thousandths of an inch"), VP("%1 thousandth of an inch", "%1 thousandths of an inch"), VN("thou;mil;point;thousandth of an inch;thousandths of an inch"),                   nullptr},
    {Foot,               VS("ft"),    0.3048,     CommonUnit,  VD("feet"),                   VR("%1 feet"),                   VP("%1 foot", "%1 feet"),                                    VN("foot;feet;ft"),                                                                  nullptr},
    {Yard,               VS("yd"),    0.9144,     CommonUnit,  VD("yards"),                  VR("%1 yards"),                  VP("%1 yard", "%1 yards"),                                   VN("yard;yards;yd"),                                                                 nullptr},
    {Mile,               VS("mi"),    1609.34,    CommonUnit,  VD("miles"),                  VR("%1 miles"),                  VP("%1 mile", "%1 miles"),                                   VN("mile;miles;mi"),                                                                 nullptr},
    {NauticalMile,       VS("nmi"),   1852,       PlainUnit,   VD("nautical miles"),         VR("%1 nautical miles"),         VP("%1 nautical mile", "%1 nautical miles"),                 VN("nautical mile;nautical miles;nmi"),                                              nullptr},
    {LightYear,          VS("ly"),    9.46073e15, PlainUnit,   VD("light-years"),            VR("%1 light-years"),            VP("%1 light-year", "%1 light-years"),                       VN("light-year;light-years;ly;lightyear;lightyears"),                                nullptr},
    {Parsec,             VS("pc"),    3.08568e16, PlainUnit,   VD("parsecs"),                VR("%1 parsecs"),                VP("%1 parsec", "%1 parsecs"),                               VN("parsec;parsecs;pc"),                                                             nullptr},
    {AstronomicalUnit,   VS("au"),    1.49598e11, PlainUnit,   VD("astronomical units"),     VR("%1 astronomical units"),     VP("%1 astronomical unit", "%1 astronomical units"),         VN("astronomical unit;astronomical units;au"),                                       nullptr},
    {RackUnit,           VS("ru"),    0.04445,    PlainUnit,   VD("rack units"),             VR("%1 rack units"),             VP("%1 rack unit", "%1 rack units"),                         VN("rack unit;rack units;U;RU"),                                                     nullptr},
    {Link,               VS("li"),    0.201168,   PlainUnit,   VD("links"),                  VR("%1 links"),                  VP("%1 link", "%1 links"),                                   VN("link;links"),                                                                    nullptr},
    {Chain,              VS("ch"),    20.1168,    PlainUnit,   VD("chains"),                 VR("%1 chains"),                 VP("%1 chain", "%1 chains"),                                 VN("chain;chains"),                                                                  nullptr},
    {Furlong,            VS("fu"),    201.168,    PlainUnit,   VD("furlongs"),               VR("%1 furlongs"),               VP("%1 furlong", "%1 furlongs"),                             VN("furlong;furlongs"),                                                              nullptr},
    {Fathom,             VS("fa"),    1.8288,     PlainUnit,   VD("fathom"),                 VR("%1 fathoms"),                VP("%1 fathom", "%1 fathoms"),                               VN("fathom;fathoms"),                                                                nullptr},
    {RodPerchPole,       VS("r/p/p"), 5.0292,     PlainUnit,   VD("rods/perches/poles"),     VR("%1 rods/perches/poles"),     VP("%1 rod/perch/pole", "%1 rods/perches/poles"),            VN("rod;rods;perch;perches;pole;poles"),                                             nullptr},
};
// clang-format on
constexpr auto lengthNames = VELMORA_PREPARED_NAMES(lengthUnits);

} // namespace

// Several factors depend on one another and have to be changed together. A thousandth of an inch
// is 0.0254 / 1000 = 2.54e-5, a yard is 3 * 0.3048 = 0.9144, and a rack unit is 1.75 * 0.0254 =
// 0.04445. A chain of 20.1168 m holds 100 links of 0.201168 m and 4 rods of 5.0292 m, while 10
// chains make a furlong of 201.168 m. The mile, light-year, parsec and astronomical unit are given
// to six significant digits, which bounds the precision of conversions through them.
UnitCategory makeLengthCategory()
{
    // The prepared names are derived from the very table passed beside them, so the two arguments
    // must stay a pair; names made from another table would not describe these rows. Upper and
    // lower case carry meaning in the names: Mm is 1000000 m but mm is 0.001 m, and Pm and pm, Ym
    // and ym, Zm and zm differ in the same way. Folding case would make these pairs collide. Names
    // within a row are separated by semicolons, and some rows add plain spellings, such as um
    // beside µm or Angstrom beside Ångström, for input without the special letters.
    return buildCategory(lengthCategory, lengthUnits, lengthNames);
}

} // namespace Velmora
