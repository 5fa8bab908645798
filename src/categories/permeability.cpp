// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("volume unit symbol");

// Factors are in darcys. The square micrometre is written as a quotient because one darcy is
// 0.9869233 µm², so one µm² is 1.0 / 0.9869233, about 1.01325 darcys. Using 0.9869233 itself would
// invert the conversion.
const CategoryDescription permeabilityCategory{
    PermeabilityCategory,
    nullptr,
    VELMORA_I18N("Permeability"),
    nullptr,
    VELMORA_I18N("Permeability"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (permeability)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow permeabilityUnits[] = {
    {Darcy,       VS("Darcy"),  1,               DefaultUnit, VD("Darcy"),             VR("%1 Darcy"),        VP("%1 Darcy", "%1 Darcys"),             VN("Darcy;Darcys;Dar;Darc"),                                     nullptr},
    {MilliDarcy,  VS("mDarcy"), 0.001,           CommonUnit,  VD("Milli-Darcy"),       VR("%1 Milli-Darcy"),  VP("%1 Milli-Darcy", "%1 Milli-Darcys"), VN("Milli-Darcy;MilliDarcy;MilliDar;mDarcy;mDar;mDarc"),         nullptr},
    {Micrometer2, VS("µm²"),    1.0 / 0.9869233, CommonUnit,  VD("squaremicrometers"), VR("%1 micrometers²"), VP("%1 micrometer²", "%1 micrometers²"), VN("Permeability;Pµm²;Pµm^2;Pµm2;PSquare µm;squaremicrometers"), nullptr},
};
// clang-format on
constexpr auto permeabilityNames = VELMORA_PREPARED_NAMES(permeabilityUnits);

} // namespace

// Everything else in this translation unit has internal linkage, which lets the sibling categories
// reuse names such as symbolContext without clashing.
UnitCategory makePermeabilityCategory()
{
    // The names come from the same rows at compile time, so a changed row updates them with the
    // next build.
    return buildCategory(permeabilityCategory, permeabilityUnits, permeabilityNames);
}

} // namespace Velmora
