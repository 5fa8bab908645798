// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("mass unit symbol");

// The factors below are grams per unit, although the kilogram is the row marked DefaultUnit. The
// default row therefore has the factor 1000 and the gram has 1, unlike the length table, where the
// default itself has 1. A new row must be given in grams: the pound is 453.592, which is 453.592 /
// 1000 = 0.453592 kg. Entering a kilogram figure would make the unit a thousand times too small.
// The description is filled by position, so the null entries have to stay where they are.
const CategoryDescription massCategory{
    MassCategory,         nullptr,
    VELMORA_I18N("Mass"), nullptr,
    VELMORA_I18N("Mass"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (mass)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow massUnits[] = {
    {Yottagram,  VS("Yg"),   1e24,       PlainUnit,   VD("yottagrams"),  VR("%1 yottagrams"),  VP("%1 yottagram", "%1 yottagrams"),   VN("yottagram;yottagrams;Yg"),     nullptr},
    {Zettagram,  VS("Zg"),   1e21,       PlainUnit,   VD("zettagrams"),  VR("%1 zettagrams"),  VP("%1 zettagram", "%1 zettagrams"),   VN("zettagram;zettagrams;Zg"),     nullptr},
    {Exagram,    VS("Eg"),   1e18,       PlainUnit,   VD("exagrams"),    VR("%1 exagrams"),    VP("%1 exagram", "%1 exagrams"),       VN("exagram;exagrams;Eg"),         nullptr},
    {Petagram,   VS("Pg"),   1e15,       PlainUnit,   VD("petagrams"),   VR("%1 petagrams"),   VP("%1 petagram", "%1 petagrams"),     VN("petagram;petagrams;Pg"),       nullptr},
    {Teragram,   VS("Tg"),   1e12,       PlainUnit,   VD("teragrams"),   VR("%1 teragrams"),   VP("%1 teragram", "%1 teragrams"),     VN("teragram;teragrams;Tg"),       nullptr},
    {Gigagram,   VS("Gg"),   1e9,        PlainUnit,   VD("gigagrams"),   VR("%1 gigagrams"),   VP("%1 gigagram", "%1 gigagrams"),     VN("gigagram;gigagrams;Gg"),       nullptr},
    {Megagram,   VS("Mg"),   1000000,    PlainUnit,   VD("megagrams"),   VR("%1 megagrams"),   VP("%1 megagram", "%1 megagrams"),     VN("megagram;megagrams;Mg"),       nullptr},
    {Kilogram,   VS("kg"),   1000,       DefaultUnit, VD("kilograms"),   VR("%1 kilograms"),   VP("%1 kilogram", "%1 kilograms"),     VN("kilogram;kilograms;kg"),       nullptr},
    {Hectogram,  VS("hg"),   100,        PlainUnit,   VD("hectograms"),  VR("%1 hectograms"),  VP("%1 hectogram", "%1 hectograms"),   VN("hectogram;hectograms;hg"),     nullptr},
    {Decagram,   VS("dag"),  10,         PlainUnit,   VD("decagrams"),   VR("%1 decagrams"),   VP("%1 decagram", "%1 decagrams"),     VN("decagram;decagrams;dag"),      nullptr},
    {Gram,       VS("g"),    1,          CommonUnit,  VD("grams"),       VR("%1 grams"),       VP("%1 gram", "%1 grams"),             VN("gram;grams;g"),                nullptr},
    {Decigram,   VS("dg"),   0.1,        PlainUnit,   VD("decigrams"),   VR("%1 decigrams"),   VP("%1 decigram", "%1 decigrams"),     VN("decigram;decigrams;dg"),       nullptr},
    {Centigram,  VS("cg"),   0.01,       PlainUnit,   VD("centigrams"),  VR("%1 centigrams"),  VP("%1 centigram", "%1 centigrams"),   VN("centigram;centigrams;cg"),     nullptr},
    {Milligram,  VS("mg"),   0.001,      CommonUnit,  VD("milligrams"),  VR("%1 milligrams"),  VP("%1 milligram", "%1 milligrams"),   VN("milligram;milligrams;mg"),     nullptr},
    {Microgram,  VS("µg"),   1e-6,       PlainUnit,   VD("micrograms"),  VR("%1 micrograms"),  VP("%1 microgram", "%1 micrograms"),   VN("microgram;micrograms;µg;ug"),  nullptr},
    {Nanogram,   VS("ng"),   1e-9,       PlainUnit,   VD("nanograms"),   VR("%1 nanograms"),   VP("%1 nanogram", "%1 nanograms"),     VN("nanogram;nanograms;ng"),       nullptr},
    {Picogram,   VS("pg"),   1e-12,      PlainUnit,   VD("picograms"),   VR("%1 picograms"),   VP("%1 picogram", "%1 picograms"),     VN("picogram;picograms;pg"),       nullptr},
    {Femtogram,  VS("fg"),   1e-15,      PlainUnit,   VD("femtograms"),  VR("%1 femtograms"),  VP("%1 femtogram", "%1 femtograms"),   VN("femtogram;femtograms;fg"),     nullptr},
    {Attogram,   VS("ag"),   1e-18,      PlainUnit,   VD("attograms"),   VR("%1 attograms"),   VP("%1 attogram", "%1 attograms"),     VN("attogram;attograms;ag"),       nullptr},
    {Zeptogram,  VS("zg"),   1e-21,      PlainUnit,   VD("zeptograms"),  VR("%1 zeptograms"),  VP("%1 zeptogram", "%1 zeptograms"),   VN("zeptogram;zeptograms;zg"),     nullptr},
    {Yoctogram,  VS("yg"),   1e-24,      PlainUnit,   VD("yoctograms"),  VR("%1 yoctograms"),  VP("%1 yoctogram", "%1 yoctograms"),   VN("yoctogram;yoctograms;yg"),     nullptr},
    {Ton,        VS("t"),    1000000,    CommonUnit,  VD("tons"),        VR("%1 tons"),        VP("%1 ton", "%1 tons"),               VN("ton;tons;t;tonne;tonnes"),     nullptr},
    {Carat,      VS("CD"),   0.2,        PlainUnit,   VD("carats"),      VR("%1 carats"),      VP("%1 carat", "%1 carats"),           VN("carat;carats;CD;ct"),          nullptr},
    {Pound,      VS("lb"),   453.592,    CommonUnit,  VD("pounds"),      VR("%1 pounds"),      VP("%1 pound", "%1 pounds"),           VN("pound;pounds;lb;lbs"),         nullptr},
    {Ounce,      VS("oz"),   28.3495,    CommonUnit,  VD("ounces"),      VR("%1 ounces"),      VP("%1 ounce", "%1 ounces"),           VN("ounce;ounces;oz"),             nullptr},
    {TroyOunce,  VS("t oz"), 31.1035,    PlainUnit,   VD("troy ounces"), VR("%1 troy ounces"), VP("%1 troy ounce", "%1 troy ounces"), VN("troy ounce;troy ounces;t oz"), nullptr},
    {MassNewton, VS("N"),    101.937,    PlainUnit,   VD("newtons"),     VR("%1 newtons"),     VP("%1 newton", "%1 newtons"),         VN("newton;newtons;N"),            nullptr},
    {Kilonewton, VS("kN"),   101937,     PlainUnit,   VD("kilonewton"),  VR("%1 kilonewton"),  VP("%1 kilonewton", "%1 kilonewton"),  VN("kilonewton;kilonewton;kN"),    nullptr},
    {Stone,      VS("st"),   6350.29318, PlainUnit,   VD("stone"),       VR("%1 stone"),       VP("%1 stone", "%1 stone"),            VN("stone;st"),                    nullptr},
};
// clang-format on
constexpr auto massNames = VELMORA_PREPARED_NAMES(massUnits);

} // namespace

// Two rows may share a factor: the megagram and the ton both have 1000000 grams, yet each keeps
// its own identifier, symbol and names, so they are separate units with equal size. The newton
// rows enter a force as the mass assigned to it, 101.937 g for one newton and a thousand times
// that, 101937 g, for one kilonewton; these two factors have to change together.
UnitCategory makeMassCategory()
{
    // Description, rows and names belong together and are passed in that order, the names being
    // computed from massUnits at compile time. Case separates units here too: Mg is 1000000 g
    // while mg is 0.001 g, and Pg and pg, Yg and yg, Zg and zg form similar pairs. The last field
    // of each row is null, as no mass unit needs a conversion class of its own; every one is
    // described by its factor alone.
    return buildCategory(massCategory, massUnits, massNames);
}

} // namespace Velmora
