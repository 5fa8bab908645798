// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The silk unit is translated apart from the fabric weights, in contexts of
// its own; its row's markers repeat them for the pot target.
const UnitContexts mommeContexts{
    "area unit symbol for silk fabric weight",
    "unit description for silk fabric weight in lists",
    "unit synonyms for silk fabric weight or matching user input",
    "amount of silk fabric weight in units (real)",
    "amount of silk fabric weight in units (integer)",
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("area unit symbol");

// The symbol context given here serves the rows whose contexts pointer is null. Momme points to
// mommeContexts, which replaces all five contexts at once, so its symbol is never looked up under
// this one. The symbol format still comes from here for every row, Momme included.
const CategoryDescription weightPerAreaCategory{
    WeightPerAreaCategory,
    nullptr,
    VELMORA_I18N("Weight per Area"),
    nullptr,
    VELMORA_I18N("Weight per Area"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (weight per area)", "%1 %2"),
    symbolContext,
};

// clang-format off
const UnitRow weightPerAreaUnits[] = {
    {GramsPerSquareMeter, VS("g/m²"),                                                        1,      CommonUnit, VD("grams per square meter"),                                               VR("%1 grams per square meter"),                                           VP("%1 grams per square meter", "%1 grams per square meter"),                              VN("gsm;g/m;g/m²;g/m2;g/m^2;gm2;grams per meter;grams per square meter;grams per meter²;grams per meter^2"),            nullptr},
    {OuncesPerSquareYard, VS("oz/yd²"),                                                      33.906, CommonUnit, VD("ounces per square yard"),                                               VR("%1 ounces per square yard"),                                           VP("%1 ounces per square yard", "%1 ounces per square yard"),                              VN("ozyd;ozyd2;oz/yd;oz/yd²;oz/yd2;oz/yd^2;ounces per yard;ounces per square yard;ounces per yard²;ounces per yard^2"), nullptr},
    {Momme,               VELMORA_I18NC("area unit symbol for silk fabric weight", "momme"), 4.34,   PlainUnit,  VELMORA_I18NC("unit description for silk fabric weight in lists", "momme"), VELMORA_I18NC("amount of silk fabric weight in units (real)", "%1 momme"), VELMORA_I18NCP("amount of silk fabric weight in units (integer)", "%1 momme", "%1 momme"), VELMORA_I18NC("unit synonyms for silk fabric weight or matching user input", "momme"),                                  nullptr, &mommeContexts},
};
// clang-format on

} // namespace

// Factors are in grams per square meter, the row with factor 1: 10 momme stand for 10 * 4.34 =
// 43.4 g/m², and 2 oz/yd² for 67.812 g/m².
UnitCategory makeWeightPerAreaCategory()
{
    // No prepared names are passed, so the count is zero. With a catalogue, buildCategory() splits
    // every row's synonyms itself, translated or not: "gsm;g/m;g/m²" gives names at 0, 4 and 8.
    // Without one, addUnits() receives the units alone.
    return buildCategory(weightPerAreaCategory, weightPerAreaUnits);
}

} // namespace Velmora
