// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("area unit symbol");

// The initializers are matched to the fields by position. VELMORA_CONTEXT_TEXT stands where the
// acceleration category writes a nullptr and a VELMORA_I18N text, so each use supplies two fields,
// a context and its text. The context tells translators that "Area" means the size of a surface
// and not a region. In the last pattern %1 is the value and %2 the symbol, so 3 and m² give "3
// m²"; a translation may change the order or the gap but has to keep both placeholders.
const CategoryDescription areaCategory{
    AreaCategory,
    VELMORA_CONTEXT_TEXT("Unit Category: two dimensional size of a surface", "Area"),
    VELMORA_CONTEXT_TEXT("Unit Category: two dimensional size of a surface", "Area"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (area)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow areaUnits[] = {
    {SquareYottameter, VS("Ym²"),  1e48,       PlainUnit,   VD("square yottameters"), VR("%1 square yottameters"), VP("%1 square yottameter", "%1 square yottameters"), VN("square yottameter;square yottameters;Ym²;Ym/-2;Ym^2;Ym2"),                                                 nullptr},
    {SquareZettameter, VS("Zm²"),  1e42,       PlainUnit,   VD("square zettameters"), VR("%1 square zettameters"), VP("%1 square zettameter", "%1 square zettameters"), VN("square zettameter;square zettameters;Zm²;Zm/-2;Zm^2;Zm2"),                                                 nullptr},
    {SquareExameter,   VS("Em²"),  1e36,       PlainUnit,   VD("square exameters"),   VR("%1 square exameters"),   VP("%1 square exameter", "%1 square exameters"),     VN("square exameter;square exameters;Em²;Em/-2;Em^2;Em2"),                                                     nullptr},
    {SquarePetameter,  VS("Pm²"),  1e30,       PlainUnit,   VD("square petameters"),  VR("%1 square petameters"),  VP("%1 square petameter", "%1 square petameters"),   VN("square petameter;square petameters;Pm²;Pm/-2;Pm^2;Pm2"),                                                   nullptr},
    {SquareTerameter,  VS("Tm²"),  1e24,       PlainUnit,   VD("square terameters"),  VR("%1 square terameters"),  VP("%1 square terameter", "%1 square terameters"),   VN("square terameter;square terameters;Tm²;Tm/-2;Tm^2;Tm2"),                                                   nullptr},
    {SquareGigameter,  VS("Gm²"),  1e18,       PlainUnit,   VD("square gigameters"),  VR("%1 square gigameters"),  VP("%1 square gigameter", "%1 square gigameters"),   VN("square gigameter;square gigameters;Gm²;Gm/-2;Gm^2;Gm2"),                                                   nullptr},
    {SquareMegameter,  VS("Mm²"),  1e12,       PlainUnit,   VD("square megameters"),  VR("%1 square megameters"),  VP("%1 square megameter", "%1 square megameters"),   VN("square megameter;square megameters;Mm²;Mm/-2;Mm^2;Mm2"),                                                   nullptr},
    {SquareKilometer,  VS("km²"),  1000000,    CommonUnit,  VD("square kilometers"),  VR("%1 square kilometers"),  VP("%1 square kilometer", "%1 square kilometers"),   VN("square kilometer;square kilometers;sq km;km²;km/-2;km^2;km2"),                                             nullptr},
    {SquareHectometer, VS("hm²"),  10000,      CommonUnit,  VD("square hectometers"), VR("%1 square hectometers"), VP("%1 square hectometer", "%1 square hectometers"), VN("square hectometer;square hectometers;hm²;hm/-2;hm^2;hm2;hectare;hectares"),                                nullptr},
    {SquareDecameter,  VS("dam²"), 100,        PlainUnit,   VD("square decameters"),  VR("%1 square decameters"),  VP("%1 square decameter", "%1 square decameters"),   VN("square decameter;square decameters;dam²;dam/-2;dam^2;dam2"),                                               nullptr},
    {SquareMeter,      VS("m²"),   1,          DefaultUnit, VD("square meters"),      VR("%1 square meters"),      VP("%1 square meter", "%1 square meters"),           VN("square meter;square meters;sq m;m²;m/-2;m^2;m2"),                                                          nullptr},
    {SquareDecimeter,  VS("dm²"),  0.01,       PlainUnit,   VD("square decimeters"),  VR("%1 square decimeters"),  VP("%1 square decimeter", "%1 square decimeters"),   VN("square decimeter;square decimeters;dm²;dm/-2;dm^2;dm2"),                                                   nullptr},
    {SquareCentimeter, VS("cm²"),  0.0001,     PlainUnit,   VD("square centimeters"), VR("%1 square centimeters"), VP("%1 square centimeter", "%1 square centimeters"), VN("square centimeter;square centimeters;sq cm;cm²;cm/-2;cm^2;cm2"),                                           nullptr},
    {SquareMillimeter, VS("mm²"),  1e-6,       PlainUnit,   VD("square millimeters"), VR("%1 square millimeters"), VP("%1 square millimeter", "%1 square millimeters"), VN("square millimeter;square millimeters;sq mm;mm²;mm/-2;mm^2;mm2"),                                           nullptr},
    {SquareMicrometer, VS("µm²"),  1e-12,      PlainUnit,   VD("square micrometers"), VR("%1 square micrometers"), VP("%1 square micrometer", "%1 square micrometers"), VN("square micrometer;square micrometers;µm²;um²;µm/-2;µm^2;um^2;µm2;um2"),                                    nullptr},
    {SquareNanometer,  VS("nm²"),  1e-18,      PlainUnit,   VD("square nanometers"),  VR("%1 square nanometers"),  VP("%1 square nanometer", "%1 square nanometers"),   VN("square nanometer;square nanometers;nm²;nm/-2;nm^2;nm2"),                                                   nullptr},
    {SquarePicometer,  VS("pm²"),  1e-24,      PlainUnit,   VD("square picometers"),  VR("%1 square picometers"),  VP("%1 square picometer", "%1 square picometers"),   VN("square picometer;square picometers;pm²;pm/-2;pm^2;pm2"),                                                   nullptr},
    {SquareFemtometer, VS("fm²"),  1e-30,      PlainUnit,   VD("square femtometers"), VR("%1 square femtometers"), VP("%1 square femtometer", "%1 square femtometers"), VN("square femtometer;square femtometers;fm²;fm/-2;fm^2;fm2"),                                                 nullptr},
    {SquareAttometer,  VS("am²"),  1e-36,      PlainUnit,   VD("square attometers"),  VR("%1 square attometers"),  VP("%1 square attometer", "%1 square attometers"),   VN("square attometer;square attometers;am²;am/-2;am^2;am2"),                                                   nullptr},
    {SquareZeptometer, VS("zm²"),  1e-42,      PlainUnit,   VD("square zeptometers"), VR("%1 square zeptometers"), VP("%1 square zeptometer", "%1 square zeptometers"), VN("square zeptometer;square zeptometers;zm²;zm/-2;zm^2;zm2"),                                                 nullptr},
    {SquareYoctometer, VS("ym²"),  1e-48,      PlainUnit,   VD("square yoctometers"), VR("%1 square yoctometers"), VP("%1 square yoctometer", "%1 square yoctometers"), VN("square yoctometer;square yoctometers;ym²;ym/-2;ym^2;ym2"),                                                 nullptr},
    {Acre,             VS("acre"), 4046.86,    CommonUnit,  VD("acres"),              VR("%1 acres"),              VP("%1 acre", "%1 acres"),                           VN("acre;acres"),                                                                                              nullptr},
    {SquareFoot,       VS("ft²"),  0.092903,   CommonUnit,  VD("square feet"),        VR("%1 square feet"),        VP("%1 square foot", "%1 square feet"),              VN("square foot;square feet;ft²;ft2;ft^2;square ft;sq foot;sq ft;sq feet;feet²;feet2;feet^2"),                 nullptr},
    {SquareInch,       VS("in²"),  0.00064516, PlainUnit,   VD("square inches"),      VR("%1 square inches"),      VP("%1 square inch", "%1 square inches"),            VN("square inch;square inches;in²;in2;in^2;square inch;square in;sq inches;sq inch;sq in;inch²;inch2;inch^2"), nullptr},
    {SquareMile,       VS("mi²"),  2589990,    CommonUnit,  VD("square miles"),       VR("%1 square miles"),       VP("%1 square mile", "%1 square miles"),             VN("square mile;square miles;mi²;mi2;mi^2;square mi;sq miles;sq mile;sq mi;mile²;mile2;mile^2"),               nullptr},
};
// clang-format on
constexpr auto areaNames = VELMORA_PREPARED_NAMES(areaUnits);

} // namespace

// The square meter is the default unit with factor 1, and each factor is the size of its unit in
// square meters, not relative to the row above. A metric prefix counts twice: a kilometer is 1000
// meters, so km² is 1000 * 1000 = 1000000, and a millimeter is 0.001 meters, so mm² is 1e-6.
// Converting between two rows passes through square meters: 2 hm² are 2 * 10000 = 20000 m², and
// 20000 / 4046.86 is about 4.94 acres. A new row therefore needs just its own size in square
// meters.
UnitCategory makeAreaCategory()
{
    // Every row ends in nullptr, since a factor alone describes an area unit and no class of its
    // own is needed. Case carries meaning in the names: "Mm²" and "mm²" differ in nothing else but
    // are 1e18 apart, and the same holds for Pm and pm, Zm and zm, Ym and ym. The hectare has no
    // row; it is a name of SquareHectometer, so 2 hectares read as 2 hm². Names are separated by
    // semicolons, and areaNames is computed from areaUnits at compile time, so an edit to the
    // table reaches both arguments.
    return buildCategory(areaCategory, areaUnits, areaNames);
}

} // namespace Velmora
