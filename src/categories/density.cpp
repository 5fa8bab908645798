// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("density unit symbol");

// The kilogram per cubic meter is the base of the table: its row has factor 1 and the DefaultUnit
// mark, and the other factors tell how many kg/m³ one unit equals. So kg/l carries 1000 while g/l
// carries 1, because 1 g in 1 l is the same density as 1 kg in 1 m³. Choosing another base would
// mean recomputing the whole factor column.
const CategoryDescription densityCategory{
    DensityCategory,         nullptr,
    VELMORA_I18N("Density"), nullptr,
    VELMORA_I18N("Density"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (density)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow densityUnits[] = {
    {KilogramPerCubicMeter, VS("kg/m³"),  1,           DefaultUnit, VD("kilograms per cubic meter"), VR("%1 kilograms per cubic meter"), VP("%1 kilogram per cubic meter", "%1 kilograms per cubic meter"), VN("kilogram per cubic meter;kilograms per cubic meter;kg/m³;kg/m3;kg/m^3"), nullptr},
    {KilogramPerLiter,      VS("kg/l"),   1000,        CommonUnit,  VD("kilograms per liter"),       VR("%1 kilograms per liter"),       VP("%1 kilogram per liter", "%1 kilograms per liter"),             VN("kilogram per liter;kilograms per liter;kg/l"),                           nullptr},
    {GramPerLiter,          VS("g/l"),    1,           PlainUnit,   VD("grams per liter"),           VR("%1 grams per liter"),           VP("%1 gram per liter", "%1 grams per liter"),                     VN("gram per liter;grams per liter;g/l"),                                    nullptr},
    {GramPerMilliliter,     VS("g/ml"),   1000,        PlainUnit,   VD("grams per milliliter"),      VR("%1 grams per milliliter"),      VP("%1 gram per milliliter", "%1 grams per milliliter"),           VN("gram per milliliter;grams per milliliter;g/ml"),                         nullptr},
    {OuncePerCubicInch,     VS("oz/in³"), 1729.99404,  PlainUnit,   VD("ounces per cubic inch"),     VR("%1 ounces per cubic inch"),     VP("%1 ounce per cubic inch", "%1 ounces per cubic inch"),         VN("ounce per cubic inch;ounces per cubic inch;oz/in³;oz/in3;oz/in^3"),      nullptr},
    {OuncePerCubicFoot,     VS("oz/ft³"), 1.00115396,  CommonUnit,  VD("ounces per cubic foot"),     VR("%1 ounces per cubic foot"),     VP("%1 ounce per cubic foot", "%1 ounces per cubic foot"),         VN("ounce per cubic foot;ounces per cubic foot;oz/ft³;oz/ft3;oz/ft^3"),      nullptr},
    {PoundPerCubicInch,     VS("lb/in³"), 27679.9047,  PlainUnit,   VD("pounds per cubic inch"),     VR("%1 pounds per cubic inch"),     VP("%1 pound per cubic inch", "%1 pounds per cubic inch"),         VN("pound per cubic inch;pounds per cubic inch;lb/in³;lb/in3;lb/in^3"),      nullptr},
    {PoundPerCubicFoot,     VS("lb/ft³"), 16.0184634,  PlainUnit,   VD("pounds per cubic foot"),     VR("%1 pounds per cubic foot"),     VP("%1 pound per cubic foot", "%1 pounds per cubic foot"),         VN("pound per cubic foot;pounds per cubic foot;lb/ft³;lb/ft3;lb/ft^3"),      nullptr},
    {PoundPerCubicYard,     VS("lb/yd³"), 0.593276421, PlainUnit,   VD("pounds per cubic yard"),     VR("%1 pounds per cubic yard"),     VP("%1 pound per cubic yard", "%1 pounds per cubic yard"),         VN("pound per cubic yard;pounds per cubic yard;lb/yd³;lb/yd3;lb/yd^3"),      nullptr},
};
// clang-format on
constexpr auto densityNames = VELMORA_PREPARED_NAMES(densityUnits);

} // namespace

// Density has no unit class of its own: the rows end in nullptr, unlike the photon wavelength row
// of the energy table, so conversions rest on the factors. For example, 2 g/ml is 2 * 1000 = 2000
// kg/m³, and that is 2000 / 16.0184634, or about 124.86 lb/ft³.
UnitCategory makeDensityCategory()
{
    // densityNames is computed at compile time from densityUnits, so the two belong together;
    // names prepared from another table would not match these rows. A new row reaches both without
    // a change here, because the array takes its size from its initializer.
    return buildCategory(densityCategory, densityUnits, densityNames);
}

} // namespace Velmora
