// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("electrical resistance unit symbol");

// Binds the resistance identifier to its texts and to the symbol context declared above, which is
// the same context the table's symbols use. The entries are positional, and the null ones hold
// places that must not be dropped. The pattern "%1 %2" puts the value before the symbol, so 5 with
// kΩ reads "5 kΩ".
const CategoryDescription resistanceCategory{
    ResistanceCategory,
    nullptr,
    VELMORA_I18N("Resistance"),
    nullptr,
    VELMORA_I18N("Resistance"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (electrical resistance", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow resistanceUnits[] = {
    {Yottaohm, VS("YΩ"),  1e24,    PlainUnit,   VD("yottaohms"), VR("%1 yottaohms"), VP("%1 yottaohm", "%1 yottaohms"), VN("yottaohm;yottaohms;YΩ"),    nullptr},
    {Zettaohm, VS("ZΩ"),  1e21,    PlainUnit,   VD("zettaohms"), VR("%1 zettaohms"), VP("%1 zettaohm", "%1 zettaohms"), VN("zettaohm;zettaohms;ZΩ"),    nullptr},
    {Exaohm,   VS("EΩ"),  1e18,    PlainUnit,   VD("exaohms"),   VR("%1 exaohms"),   VP("%1 exaohm", "%1 exaohms"),     VN("exaohm;exaohms;EΩ"),        nullptr},
    {Petaohm,  VS("PΩ"),  1e15,    PlainUnit,   VD("petaohms"),  VR("%1 petaohms"),  VP("%1 petaohm", "%1 petaohms"),   VN("petaohm;petaohms;PΩ"),      nullptr},
    {Teraohm,  VS("TΩ"),  1e12,    PlainUnit,   VD("teraohms"),  VR("%1 teraohms"),  VP("%1 teraohm", "%1 teraohms"),   VN("teraohm;teraohms;TΩ"),      nullptr},
    {Gigaohm,  VS("GΩ"),  1e9,     CommonUnit,  VD("gigaohms"),  VR("%1 gigaohms"),  VP("%1 gigaohm", "%1 gigaohms"),   VN("gigaohm;gigaohms;GΩ"),      nullptr},
    {Megaohm,  VS("MΩ"),  1000000, CommonUnit,  VD("megaohms"),  VR("%1 megaohms"),  VP("%1 megaohm", "%1 megaohms"),   VN("megaohm;megaohms;MΩ"),      nullptr},
    {Kiloohm,  VS("kΩ"),  1000,    CommonUnit,  VD("kiloohms"),  VR("%1 kiloohms"),  VP("%1 kiloohm", "%1 kiloohms"),   VN("kiloohm;kiloohms;kΩ"),      nullptr},
    {Hectoohm, VS("hΩ"),  100,     PlainUnit,   VD("hectoohms"), VR("%1 hectoohms"), VP("%1 hectoohm", "%1 hectoohms"), VN("hectoohm;hectoohms;hΩ"),    nullptr},
    {Decaohm,  VS("daΩ"), 10,      PlainUnit,   VD("decaohms"),  VR("%1 decaohms"),  VP("%1 decaohm", "%1 decaohms"),   VN("decaohm;decaohms;daΩ"),     nullptr},
    {Ohm,      VS("Ω"),   1,       DefaultUnit, VD("ohms"),      VR("%1 ohms"),      VP("%1 ohm", "%1 ohms"),           VN("ohm;ohms;Ω"),               nullptr},
    {Deciohm,  VS("dΩ"),  0.1,     PlainUnit,   VD("deciohms"),  VR("%1 deciohms"),  VP("%1 deciohm", "%1 deciohms"),   VN("deciohm;deciohms;dΩ"),      nullptr},
    {Centiohm, VS("cΩ"),  0.01,    PlainUnit,   VD("centiohms"), VR("%1 centiohms"), VP("%1 centiohm", "%1 centiohms"), VN("centiohm;centiohms;cΩ"),    nullptr},
    {Milliohm, VS("mΩ"),  0.001,   PlainUnit,   VD("milliohms"), VR("%1 milliohms"), VP("%1 milliohm", "%1 milliohms"), VN("milliohm;milliohms;mΩ"),    nullptr},
    {Microohm, VS("µΩ"),  1e-6,    PlainUnit,   VD("microohms"), VR("%1 microohms"), VP("%1 microohm", "%1 microohms"), VN("microohm;microohms;µΩ;uΩ"), nullptr},
    {Nanoohm,  VS("nΩ"),  1e-9,    PlainUnit,   VD("nanoohms"),  VR("%1 nanoohms"),  VP("%1 nanoohm", "%1 nanoohms"),   VN("nanoohm;nanoohms;nΩ"),      nullptr},
    {Picoohm,  VS("pΩ"),  1e-12,   PlainUnit,   VD("picoohms"),  VR("%1 picoohms"),  VP("%1 picoohm", "%1 picoohms"),   VN("picoohm;picoohms;pΩ"),      nullptr},
    {Femtoohm, VS("fΩ"),  1e-15,   PlainUnit,   VD("femtoohms"), VR("%1 femtoohms"), VP("%1 femtoohm", "%1 femtoohms"), VN("femtoohm;femtoohms;fΩ"),    nullptr},
    {Attoohm,  VS("aΩ"),  1e-18,   PlainUnit,   VD("attoohms"),  VR("%1 attoohms"),  VP("%1 attoohm", "%1 attoohms"),   VN("attoohm;attoohms;aΩ"),      nullptr},
    {Zeptoohm, VS("zΩ"),  1e-21,   PlainUnit,   VD("zeptoohms"), VR("%1 zeptoohms"), VP("%1 zeptoohm", "%1 zeptoohms"), VN("zeptoohm;zeptoohms;zΩ"),    nullptr},
    {Yoctoohm, VS("yΩ"),  1e-24,   PlainUnit,   VD("yoctoohms"), VR("%1 yoctoohms"), VP("%1 yoctoohm", "%1 yoctoohms"), VN("yoctoohm;yoctoohms;yΩ"),    nullptr},
};
// clang-format on
constexpr auto resistanceNames = VELMORA_PREPARED_NAMES(resistanceUnits);

} // namespace

// Makes the resistance category reachable from other sources, while the data behind it stays
// private to this one. Factors are ohms per unit, with Ohm as the DefaultUnit row at 1. Letter
// case carries meaning in the symbols and names: mΩ is 0.001 and MΩ is 1000000, a ratio of 1e9, so
// case must survive any edit. Microohm also lists uΩ, a spelling for input without the µ sign.
UnitCategory makeResistanceCategory()
{
    // Descriptor, rows and prepared names must describe the same category, and the names come from
    // resistanceUnits, so they follow any change to its rows. No row names a creator, which leaves
    // the whole conversion to the factor column: 4.7 kΩ is 4.7 * 1000 = 4700 Ω, and dividing by
    // 1000000 gives 0.0047 MΩ.
    return buildCategory(resistanceCategory, resistanceUnits, resistanceNames);
}

} // namespace Velmora
