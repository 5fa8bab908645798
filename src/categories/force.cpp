// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("force unit symbol");

// Newton is the base with factor 1. Besides the decimal multiples from 1e24 down to 1e-24, the
// table holds four units with other relations to it: dyne with 1e-5, kilopond with 9.80665,
// pound-force with 4.448222 and poundal with 0.138255. Letter case matters in the symbols, since
// mN is 0.001 and MN is 1000000; pN and PN, zN and ZN, yN and YN are pairs of the same kind. The
// kilopond row also lists kilogram-force among its names, so both words lead to one unit and no
// second row is needed.
const CategoryDescription forceCategory{
    ForceCategory,         nullptr,
    VELMORA_I18N("Force"), nullptr,
    VELMORA_I18N("Force"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (force", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow forceUnits[] = {
    {Yottanewton,     VS("YN"),  1e24,     PlainUnit,   VD("yottanewtons"), VR("%1 yottanewtons"), VP("%1 yottanewton", "%1 yottanewtons"), VN("yottanewton;yottanewtons;YN"),          nullptr},
    {Zettanewton,     VS("ZN"),  1e21,     PlainUnit,   VD("zettanewtons"), VR("%1 zettanewtons"), VP("%1 zettanewton", "%1 zettanewtons"), VN("zettanewton;zettanewtons;ZN"),          nullptr},
    {Exanewton,       VS("EN"),  1e18,     PlainUnit,   VD("exanewtons"),   VR("%1 exanewtons"),   VP("%1 exanewton", "%1 exanewtons"),     VN("exanewton;exanewtons;EN"),              nullptr},
    {Petanewton,      VS("PN"),  1e15,     PlainUnit,   VD("petanewtons"),  VR("%1 petanewtons"),  VP("%1 petanewton", "%1 petanewtons"),   VN("petanewton;petanewtons;PN"),            nullptr},
    {Teranewton,      VS("TN"),  1e12,     PlainUnit,   VD("teranewtons"),  VR("%1 teranewtons"),  VP("%1 teranewton", "%1 teranewtons"),   VN("teranewton;teranewtons;TN"),            nullptr},
    {Giganewton,      VS("GN"),  1e9,      PlainUnit,   VD("giganewtons"),  VR("%1 giganewtons"),  VP("%1 giganewton", "%1 giganewtons"),   VN("giganewton;giganewtons;GN"),            nullptr},
    {Meganewton,      VS("MN"),  1000000,  PlainUnit,   VD("meganewtons"),  VR("%1 meganewtons"),  VP("%1 meganewton", "%1 meganewtons"),   VN("meganewton;meganewtons;MN"),            nullptr},
    {ForceKilonewton, VS("kN"),  1000,     CommonUnit,  VD("kilonewtons"),  VR("%1 kilonewtons"),  VP("%1 kilonewton", "%1 kilonewtons"),   VN("kilonewton;kilonewtons;kN"),            nullptr},
    {Hectonewton,     VS("hN"),  100,      PlainUnit,   VD("hectonewtons"), VR("%1 hectonewtons"), VP("%1 hectonewton", "%1 hectonewtons"), VN("hectonewton;hectonewtons;hN"),          nullptr},
    {Decanewton,      VS("daN"), 10,       PlainUnit,   VD("decanewtons"),  VR("%1 decanewtons"),  VP("%1 decanewton", "%1 decanewtons"),   VN("decanewton;decanewtons;daN"),           nullptr},
    {ForceNewton,     VS("N"),   1,        DefaultUnit, VD("newtons"),      VR("%1 newtons"),      VP("%1 newton", "%1 newtons"),           VN("newton;newtons;N"),                     nullptr},
    {Decinewton,      VS("dN"),  0.1,      PlainUnit,   VD("decinewtons"),  VR("%1 decinewtons"),  VP("%1 decinewton", "%1 decinewtons"),   VN("decinewton;decinewtons;dN"),            nullptr},
    {Centinewton,     VS("cN"),  0.01,     PlainUnit,   VD("centinewtons"), VR("%1 centinewtons"), VP("%1 centinewton", "%1 centinewtons"), VN("centinewton;centinewtons;cN"),          nullptr},
    {Millinewton,     VS("mN"),  0.001,    PlainUnit,   VD("millinewtons"), VR("%1 millinewtons"), VP("%1 millinewton", "%1 millinewtons"), VN("millinewton;millinewtons;mN"),          nullptr},
    {Micronewton,     VS("µN"),  1e-6,     PlainUnit,   VD("micronewtons"), VR("%1 micronewtons"), VP("%1 micronewton", "%1 micronewtons"), VN("micronewton;micronewtons;µN;uN"),       nullptr},
    {Nanonewton,      VS("nN"),  1e-9,     PlainUnit,   VD("nanonewtons"),  VR("%1 nanonewtons"),  VP("%1 nanonewton", "%1 nanonewtons"),   VN("nanonewton;nanonewtons;nN"),            nullptr},
    {Piconewton,      VS("pN"),  1e-12,    PlainUnit,   VD("piconewtons"),  VR("%1 piconewtons"),  VP("%1 piconewton", "%1 piconewtons"),   VN("piconewton;piconewtons;pN"),            nullptr},
    {Femtonewton,     VS("fN"),  1e-15,    PlainUnit,   VD("femtonewtons"), VR("%1 femtonewtons"), VP("%1 femtonewton", "%1 femtonewtons"), VN("femtonewton;femtonewtons;fN"),          nullptr},
    {Attonewton,      VS("aN"),  1e-18,    PlainUnit,   VD("attonewtons"),  VR("%1 attonewtons"),  VP("%1 attonewton", "%1 attonewtons"),   VN("attonewton;attonewtons;aN"),            nullptr},
    {Zeptonewton,     VS("zN"),  1e-21,    PlainUnit,   VD("zeptonewtons"), VR("%1 zeptonewtons"), VP("%1 zeptonewton", "%1 zeptonewtons"), VN("zeptonewton;zeptonewtons;zN"),          nullptr},
    {Yoctonewton,     VS("yN"),  1e-24,    PlainUnit,   VD("yoctonewtons"), VR("%1 yoctonewtons"), VP("%1 yoctonewton", "%1 yoctonewtons"), VN("yoctonewton;yoctonewtons;yN"),          nullptr},
    {Dyne,            VS("dyn"), 1e-5,     PlainUnit,   VD("dynes"),        VR("%1 dynes"),        VP("%1 dyne", "%1 dynes"),               VN("dyne;dynes;dyn"),                       nullptr},
    {Kilopond,        VS("kp"),  9.80665,  PlainUnit,   VD("kiloponds"),    VR("%1 kiloponds"),    VP("%1 kilopond", "%1 kiloponds"),       VN("kilogram-force;kilopond;kiloponds;kp"), nullptr},
    {PoundForce,      VS("lbf"), 4.448222, PlainUnit,   VD("pound-force"),  VR("%1 pound-force"),  VP("%1 pound-force", "%1 pound-force"),  VN("pound-force;lbf"),                      nullptr},
    {Poundal,         VS("pdl"), 0.138255, PlainUnit,   VD("poundals"),     VR("%1 poundals"),     VP("%1 poundal", "%1 poundals"),         VN("poundal;poundals;pdl"),                 nullptr},
};
// clang-format on
constexpr auto forceNames = VELMORA_PREPARED_NAMES(forceUnits);

} // namespace

// Converting between two units takes one multiplication and one division, with newtons in the
// middle. For 10 kp this is 10 * 9.80665 = 98.0665 N, and 98.0665 / 4.448222 is about 22.046 lbf.
// The precision of the result is bounded by the factors: pound-force is given with seven
// significant digits and poundal with six, so further digits of a converted value carry no
// meaning. A more exact factor can be put in its row without touching other rows, because factors
// refer to the newton and not to their neighbors.
UnitCategory makeForceCategory()
{
    // The argument order is description, rows, names, and forceNames has to come from forceUnits.
    // As the names are prepared in a constexpr variable, the preparation runs in the compiler, and
    // a table it cannot evaluate there stops the build instead of failing at run time. Adding a
    // unit means adding a row with an enumerator of its own; this call stays as it is.
    return buildCategory(forceCategory, forceUnits, forceNames);
}

} // namespace Velmora
