// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("pressure unit symbol");

// Ties the pressure identifier, its translatable texts and the symbol context into one descriptor,
// which makePressureCategory() hands over together with the unit table below. The values are
// matched by position, so the two null entries must stay to keep the later texts in their places.
// In the last text the first string is a note that tells translators what the placeholders mean,
// and the second is the pattern itself: with 5 and kPa filled in, "%1 %2" reads "5 kPa". A
// translation has to keep both placeholders, or the value or the symbol is lost.
const CategoryDescription pressureCategory{
    PressureCategory,
    nullptr,
    VELMORA_I18N("Pressure"),
    nullptr,
    VELMORA_I18N("Pressure"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (pressure)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow pressureUnits[] = {
    {Yottapascal,             VS("YPa"),  1e24,    PlainUnit,   VD("yottapascals"),                VR("%1 yottapascals"),                  VP("%1 yottapascal", "%1 yottapascals"),                                VN("yottapascal;yottapascals;YPa"),                                  nullptr},
    {Zettapascal,             VS("ZPa"),  1e21,    PlainUnit,   VD("zettapascals"),                VR("%1 zettapascals"),                  VP("%1 zettapascal", "%1 zettapascals"),                                VN("zettapascal;zettapascals;ZPa"),                                  nullptr},
    {Exapascal,               VS("EPa"),  1e18,    PlainUnit,   VD("exapascals"),                  VR("%1 exapascals"),                    VP("%1 exapascal", "%1 exapascals"),                                    VN("exapascal;exapascals;EPa"),                                      nullptr},
    {Petapascal,              VS("PPa"),  1e15,    PlainUnit,   VD("petapascals"),                 VR("%1 petapascals"),                   VP("%1 petapascal", "%1 petapascals"),                                  VN("petapascal;petapascals;PPa"),                                    nullptr},
    {Terapascal,              VS("TPa"),  1e12,    PlainUnit,   VD("terapascals"),                 VR("%1 terapascals"),                   VP("%1 terapascal", "%1 terapascals"),                                  VN("terapascal;terapascals;TPa"),                                    nullptr},
    {Gigapascal,              VS("GPa"),  1e9,     PlainUnit,   VD("gigapascals"),                 VR("%1 gigapascals"),                   VP("%1 gigapascal", "%1 gigapascals"),                                  VN("gigapascal;gigapascals;GPa"),                                    nullptr},
    {Megapascal,              VS("MPa"),  1000000, CommonUnit,  VD("megapascals"),                 VR("%1 megapascals"),                   VP("%1 megapascal", "%1 megapascals"),                                  VN("megapascal;megapascals;MPa"),                                    nullptr},
    {Kilopascal,              VS("kPa"),  1000,    PlainUnit,   VD("kilopascals"),                 VR("%1 kilopascals"),                   VP("%1 kilopascal", "%1 kilopascals"),                                  VN("kilopascal;kilopascals;kPa"),                                    nullptr},
    {Hectopascal,             VS("hPa"),  100,     CommonUnit,  VD("hectopascals"),                VR("%1 hectopascals"),                  VP("%1 hectopascal", "%1 hectopascals"),                                VN("hectopascal;hectopascals;hPa"),                                  nullptr},
    {Decapascal,              VS("daPa"), 10,      PlainUnit,   VD("decapascals"),                 VR("%1 decapascals"),                   VP("%1 decapascal", "%1 decapascals"),                                  VN("decapascal;decapascals;daPa"),                                   nullptr},
    {Pascal,                  VS("Pa"),   1,       DefaultUnit, VD("pascals"),                     VR("%1 pascals"),                       VP("%1 pascal", "%1 pascals"),                                          VN("pascal;pascals;Pa"),                                             nullptr},
    {Decipascal,              VS("dPa"),  0.1,     PlainUnit,   VD("decipascals"),                 VR("%1 decipascals"),                   VP("%1 decipascal", "%1 decipascals"),                                  VN("decipascal;decipascals;dPa"),                                    nullptr},
    {Centipascal,             VS("cPa"),  0.01,    PlainUnit,   VD("centipascals"),                VR("%1 centipascals"),                  VP("%1 centipascal", "%1 centipascals"),                                VN("centipascal;centipascals;cPa"),                                  nullptr},
    {Millipascal,             VS("mPa"),  0.001,   PlainUnit,   VD("millipascals"),                VR("%1 millipascals"),                  VP("%1 millipascal", "%1 millipascals"),                                VN("millipascal;millipascals;mPa"),                                  nullptr},
    {Micropascal,             VS("µPa"),  1e-6,    PlainUnit,   VD("micropascals"),                VR("%1 micropascals"),                  VP("%1 micropascal", "%1 micropascals"),                                VN("micropascal;micropascals;µPa;uPa"),                              nullptr},
    {Nanopascal,              VS("nPa"),  1e-9,    PlainUnit,   VD("nanopascals"),                 VR("%1 nanopascals"),                   VP("%1 nanopascal", "%1 nanopascals"),                                  VN("nanopascal;nanopascals;nPa"),                                    nullptr},
    {Picopascal,              VS("pPa"),  1e-12,   PlainUnit,   VD("picopascals"),                 VR("%1 picopascals"),                   VP("%1 picopascal", "%1 picopascals"),                                  VN("picopascal;picopascals;pPa"),                                    nullptr},
    {Femtopascal,             VS("fPa"),  1e-15,   PlainUnit,   VD("femtopascals"),                VR("%1 femtopascals"),                  VP("%1 femtopascal", "%1 femtopascals"),                                VN("femtopascal;femtopascals;fPa"),                                  nullptr},
    {Attopascal,              VS("aPa"),  1e-18,   PlainUnit,   VD("attopascals"),                 VR("%1 attopascals"),                   VP("%1 attopascal", "%1 attopascals"),                                  VN("attopascal;attopascals;aPa"),                                    nullptr},
    {Zeptopascal,             VS("zPa"),  1e-21,   PlainUnit,   VD("zeptopascals"),                VR("%1 zeptopascals"),                  VP("%1 zeptopascal", "%1 zeptopascals"),                                VN("zeptopascal;zeptopascals;zPa"),                                  nullptr},
    {Yoctopascal,             VS("yPa"),  1e-24,   PlainUnit,   VD("yoctopascals"),                VR("%1 yoctopascals"),                  VP("%1 yoctopascal", "%1 yoctopascals"),                                VN("yoctopascal;yoctopascals;yPa"),                                  nullptr},
    {Bar,                     VS("bar"),  100000,  CommonUnit,  VD("bars"),                        VR("%1 bars"),                          VP("%1 bar", "%1 bars"),                                                VN("bar;bars;bar"),                                                  nullptr},
    {Millibar,                VS("mbar"), 100,     PlainUnit,   VD("millibars"),                   VR("%1 millibars"),                     VP("%1 millibar", "%1 millibars"),                                      VN("millibar;millibars;mbar;mb"),                                    nullptr},
    {Decibar,                 VS("dbar"), 10000,   PlainUnit,   VD("decibars"),                    VR("%1 decibars"),                      VP("%1 decibar", "%1 decibars"),                                        VN("decibar;decibars;dbar"),                                         nullptr},
    {Torr,                    VS("Torr"), 133.322, PlainUnit,   VD("Torr"),                        VR("%1 torr"),                          VP("%1 torr", "%1 torr"),                                               VN("Torr"),                                                          nullptr},
    {TechnicalAtmosphere,     VS("at"),   98066.5, PlainUnit,   VD("technical atmospheres"),       VR("%1 technical atmospheres"),         VP("%1 technical atmosphere", "%1 technical atmospheres"),              VN("technical atmosphere;technical atmospheres;at"),                 nullptr},
    {Atmosphere,              VS("atm"),  101325,  CommonUnit,  VD("atmospheres"),                 VR("%1 atmospheres"),                   VP("%1 atmosphere", "%1 atmospheres"),                                  VN("atmosphere;atmospheres;atm"),                                    nullptr},
    {PoundForcePerSquareInch, VS("psi"),  6894.76, CommonUnit,  VD("pound-force per square inch"), VR("%1 pound-force per square inches"), VP("%1 pound-force per square inch", "%1 pound-force per square inch"), VN("pound-force per square inch;pound-force per square inches;psi"), nullptr},
    {InchesOfMercury,         VS("inHg"), 3386.39, CommonUnit,  VD("inches of mercury"),           VR("%1 inches of mercury"),             VP("%1 inches of mercury", "%1 inches of mercury"),                     VN("inch of mercury;inches of mercury;inHg;in\""),                   nullptr},
    {MillimetersOfMercury,    VS("mmHg"), 133.322, PlainUnit,   VD("millimeters of mercury"),      VR("%1 millimeters of mercury"),        VP("%1 millimeters of mercury", "%1 millimeters of mercury"),           VN("millimeter of mercury;millimeters of mercury;mmHg"),             nullptr},
};
// clang-format on
constexpr auto pressureNames = VELMORA_PREPARED_NAMES(pressureUnits);

} // namespace

// The one function here with external linkage. The descriptor, the table and the names sit in the
// unnamed namespace, which lets other category sources reuse a name such as symbolContext without
// a clash at link time. The table's third column gives the pascals in one unit, so Pascal, the
// DefaultUnit row, must keep the factor 1, and changing the default would mean rescaling all the
// other rows. Symbols and names depend on letter case: mPa stands for 0.001 and MPa for 1000000,
// and the same holds for pPa and PPa, zPa and ZPa, yPa and YPa.
UnitCategory makePressureCategory()
{
    // The names are prepared from pressureUnits itself, so a new row reaches both arguments
    // without a second list to maintain; keep the table and its names paired. Every row ends in a
    // null creator, so pressure has no conversion class of its own and rests on the factors alone.
    // For example, 1 atm is 101325 Pa, and dividing by the 100 of hPa gives 1013.25 hPa. Some
    // factors are rounded: 101325 / 133.322 gives about 760.002 Torr rather than 760. Units may
    // share a factor, as hPa and mbar do with 100, so a factor does not identify a unit.
    return buildCategory(pressureCategory, pressureUnits, pressureNames);
}

} // namespace Velmora
