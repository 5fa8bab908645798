// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("voltage unit symbol");

// The initialisers are positional, in the field order of CategoryDescription: each null stands for
// a context the following text does not have, so the name and the description are looked up
// without one, while the symbol format brings its own. The last field has to be the same array
// that VS() keys the symbols with, because translatedTableText() compares the two by address. A
// second literal with equal wording could miss that test, and each symbol would then be looked up
// without its precomputed hash.
const CategoryDescription voltageCategory{
    VoltageCategory,         nullptr,
    VELMORA_I18N("Voltage"), nullptr,
    VELMORA_I18N("Voltage"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (voltage", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow voltageUnits[] = {
    {Yottavolt, VS("YV"),  1e24,       PlainUnit,   VD("yottavolts"), VR("%1 yottavolts"), VP("%1 yottavolt", "%1 yottavolts"), VN("yottavolt;yottavolts;YV"),    nullptr},
    {Zettavolt, VS("ZV"),  1e21,       PlainUnit,   VD("zettavolts"), VR("%1 zettavolts"), VP("%1 zettavolt", "%1 zettavolts"), VN("zettavolt;zettavolts;ZV"),    nullptr},
    {Exavolt,   VS("EV"),  1e18,       PlainUnit,   VD("exavolts"),   VR("%1 exavolts"),   VP("%1 exavolt", "%1 exavolts"),     VN("exavolt;exavolts;EV"),        nullptr},
    {Petavolt,  VS("PV"),  1e15,       PlainUnit,   VD("petavolts"),  VR("%1 petavolts"),  VP("%1 petavolt", "%1 petavolts"),   VN("petavolt;petavolts;PV"),      nullptr},
    {Teravolt,  VS("TV"),  1e12,       PlainUnit,   VD("teravolts"),  VR("%1 teravolts"),  VP("%1 teravolt", "%1 teravolts"),   VN("teravolt;teravolts;TV"),      nullptr},
    {Gigavolt,  VS("GV"),  1e9,        CommonUnit,  VD("gigavolts"),  VR("%1 gigavolts"),  VP("%1 gigavolt", "%1 gigavolts"),   VN("gigavolt;gigavolts;GV"),      nullptr},
    {Megavolt,  VS("MV"),  1000000,    CommonUnit,  VD("megavolts"),  VR("%1 megavolts"),  VP("%1 megavolt", "%1 megavolts"),   VN("megavolt;megavolts;MV"),      nullptr},
    {Kilovolt,  VS("kV"),  1000,       CommonUnit,  VD("kilovolts"),  VR("%1 kilovolts"),  VP("%1 kilovolt", "%1 kilovolts"),   VN("kilovolt;kilovolts;kV"),      nullptr},
    {Hectovolt, VS("hV"),  100,        PlainUnit,   VD("hectovolts"), VR("%1 hectovolts"), VP("%1 hectovolt", "%1 hectovolts"), VN("hectovolt;hectovolts;hV"),    nullptr},
    {Decavolt,  VS("daV"), 10,         PlainUnit,   VD("decavolts"),  VR("%1 decavolts"),  VP("%1 decavolt", "%1 decavolts"),   VN("decavolt;decavolts;daV"),     nullptr},
    {Volt,      VS("V"),   1,          DefaultUnit, VD("volts"),      VR("%1 volts"),      VP("%1 volt", "%1 volts"),           VN("volt;volts;V"),               nullptr},
    {Decivolt,  VS("dV"),  0.1,        PlainUnit,   VD("decivolts"),  VR("%1 decivolts"),  VP("%1 decivolt", "%1 decivolts"),   VN("decivolt;decivolts;dV"),      nullptr},
    {Centivolt, VS("cV"),  0.01,       PlainUnit,   VD("centivolts"), VR("%1 centivolts"), VP("%1 centivolt", "%1 centivolts"), VN("centivolt;centivolts;cV"),    nullptr},
    {Millivolt, VS("mV"),  0.001,      PlainUnit,   VD("millivolts"), VR("%1 millivolts"), VP("%1 millivolt", "%1 millivolts"), VN("millivolt;millivolts;mV"),    nullptr},
    {Microvolt, VS("µV"),  1e-6,       PlainUnit,   VD("microvolts"), VR("%1 microvolts"), VP("%1 microvolt", "%1 microvolts"), VN("microvolt;microvolts;µV;uV"), nullptr},
    {Nanovolt,  VS("nV"),  1e-9,       PlainUnit,   VD("nanovolts"),  VR("%1 nanovolts"),  VP("%1 nanovolt", "%1 nanovolts"),   VN("nanovolt;nanovolts;nV"),      nullptr},
    {Picovolt,  VS("pV"),  1e-12,      PlainUnit,   VD("picovolts"),  VR("%1 picovolts"),  VP("%1 picovolt", "%1 picovolts"),   VN("picovolt;picovolts;pV"),      nullptr},
    {Femtovolt, VS("fV"),  1e-15,      PlainUnit,   VD("femtovolts"), VR("%1 femtovolts"), VP("%1 femtovolt", "%1 femtovolts"), VN("femtovolt;femtovolts;fV"),    nullptr},
    {Attovolt,  VS("aV"),  1e-18,      PlainUnit,   VD("attovolts"),  VR("%1 attovolts"),  VP("%1 attovolt", "%1 attovolts"),   VN("attovolt;attovolts;aV"),      nullptr},
    {Zeptovolt, VS("zV"),  1e-21,      PlainUnit,   VD("zeptovolts"), VR("%1 zeptovolts"), VP("%1 zeptovolt", "%1 zeptovolts"), VN("zeptovolt;zeptovolts;zV"),    nullptr},
    {Yoctovolt, VS("yV"),  1e-24,      PlainUnit,   VD("yoctovolts"), VR("%1 yoctovolts"), VP("%1 yoctovolt", "%1 yoctovolts"), VN("yoctovolt;yoctovolts;yV"),    nullptr},
    {Statvolt,  VS("stV"), 299.792458, PlainUnit,   VD("statvolts"),  VR("%1 statvolts"),  VP("%1 statvolt", "%1 statvolts"),   VN("statvolt;statvolts;stV"),     nullptr},
};
// clang-format on
constexpr auto voltageNames = VELMORA_PREPARED_NAMES(voltageUnits);

} // namespace

// A row's factor is the size of its unit in volts: Volt has 1 and the default role, Kilovolt 1000,
// Millivolt 0.001, so 5 kV stands for 5000 V. Case carries meaning in the symbols and synonyms, as
// MV and mV lie nine powers of ten apart. Rows with a null factory become plain UnitPrivate
// objects, and with no category factory passed the category itself is a plain UnitCategoryPrivate.
UnitCategory makeVoltageCategory()
{
    // The names hold row indexes and UTF-16 offsets, not text, so they fit only the table they
    // were computed from: "uV" in the Microvolt row is {14, 24, 2}. They are handed on with their
    // hashes while no synonym list has a translation that differs from its source. One differing
    // list is enough to drop the hashes for the whole table; the rows left untranslated still
    // reuse their prepared splits.
    return buildCategory(voltageCategory, voltageUnits, voltageNames);
}

} // namespace Velmora
