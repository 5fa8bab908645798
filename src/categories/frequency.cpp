// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("frequency unit symbol");

// Hertz is the base with factor 1, and 21 of the 22 rows are decimal steps from 1e24 to 1e-24. The
// last row, revolutions per minute, is 1.0 / 60, because one turn a minute is a sixtieth of a turn
// a second. The 1.0 matters: written as 1 / 60, the expression would be an integer division with
// the result 0, and the unit would lose its scale. In the symbols, mHz and MHz differ by case
// alone but by 1e9 in size; pHz and PHz, zHz and ZHz, yHz and YHz are such pairs too.
const CategoryDescription frequencyCategory{
    FrequencyCategory,
    nullptr,
    VELMORA_I18N("Frequency"),
    nullptr,
    VELMORA_I18N("Frequency"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (frequency", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow frequencyUnits[] = {
    {Yottahertz,          VS("YHz"),  1e24,     PlainUnit,   VD("yottahertzs"),            VR("%1 yottahertzs"),            VP("%1 yottahertz", "%1 yottahertzs"),                       VN("yottahertz;yottahertzs;YHz"),                       nullptr},
    {Zettahertz,          VS("ZHz"),  1e21,     PlainUnit,   VD("zettahertzs"),            VR("%1 zettahertzs"),            VP("%1 zettahertz", "%1 zettahertzs"),                       VN("zettahertz;zettahertzs;ZHz"),                       nullptr},
    {Exahertz,            VS("EHz"),  1e18,     PlainUnit,   VD("exahertzs"),              VR("%1 exahertzs"),              VP("%1 exahertz", "%1 exahertzs"),                           VN("exahertz;exahertzs;EHz"),                           nullptr},
    {Petahertz,           VS("PHz"),  1e15,     PlainUnit,   VD("petahertzs"),             VR("%1 petahertzs"),             VP("%1 petahertz", "%1 petahertzs"),                         VN("petahertz;petahertzs;PHz"),                         nullptr},
    {Terahertz,           VS("THz"),  1e12,     PlainUnit,   VD("terahertzs"),             VR("%1 terahertzs"),             VP("%1 terahertz", "%1 terahertzs"),                         VN("terahertz;terahertzs;THz"),                         nullptr},
    {Gigahertz,           VS("GHz"),  1e9,      CommonUnit,  VD("gigahertzs"),             VR("%1 gigahertzs"),             VP("%1 gigahertz", "%1 gigahertzs"),                         VN("gigahertz;gigahertzs;GHz"),                         nullptr},
    {Megahertz,           VS("MHz"),  1000000,  CommonUnit,  VD("megahertzs"),             VR("%1 megahertzs"),             VP("%1 megahertz", "%1 megahertzs"),                         VN("megahertz;megahertzs;MHz"),                         nullptr},
    {Kilohertz,           VS("kHz"),  1000,     CommonUnit,  VD("kilohertzs"),             VR("%1 kilohertzs"),             VP("%1 kilohertz", "%1 kilohertzs"),                         VN("kilohertz;kilohertzs;kHz"),                         nullptr},
    {Hectohertz,          VS("hHz"),  100,      PlainUnit,   VD("hectohertzs"),            VR("%1 hectohertzs"),            VP("%1 hectohertz", "%1 hectohertzs"),                       VN("hectohertz;hectohertzs;hHz"),                       nullptr},
    {Decahertz,           VS("daHz"), 10,       PlainUnit,   VD("decahertzs"),             VR("%1 decahertzs"),             VP("%1 decahertz", "%1 decahertzs"),                         VN("decahertz;decahertzs;daHz"),                        nullptr},
    {Hertz,               VS("Hz"),   1,        DefaultUnit, VD("hertzs"),                 VR("%1 hertzs"),                 VP("%1 hertz", "%1 hertzs"),                                 VN("hertz;hertzs;Hz"),                                  nullptr},
    {Decihertz,           VS("dHz"),  0.1,      PlainUnit,   VD("decihertzs"),             VR("%1 decihertzs"),             VP("%1 decihertz", "%1 decihertzs"),                         VN("decihertz;decihertzs;dHz"),                         nullptr},
    {Centihertz,          VS("cHz"),  0.01,     PlainUnit,   VD("centihertzs"),            VR("%1 centihertzs"),            VP("%1 centihertz", "%1 centihertzs"),                       VN("centihertz;centihertzs;cHz"),                       nullptr},
    {Millihertz,          VS("mHz"),  0.001,    PlainUnit,   VD("millihertzs"),            VR("%1 millihertzs"),            VP("%1 millihertz", "%1 millihertzs"),                       VN("millihertz;millihertzs;mHz"),                       nullptr},
    {Microhertz,          VS("µHz"),  1e-6,     PlainUnit,   VD("microhertzs"),            VR("%1 microhertzs"),            VP("%1 microhertz", "%1 microhertzs"),                       VN("microhertz;microhertzs;µHz;uHz"),                   nullptr},
    {Nanohertz,           VS("nHz"),  1e-9,     PlainUnit,   VD("nanohertzs"),             VR("%1 nanohertzs"),             VP("%1 nanohertz", "%1 nanohertzs"),                         VN("nanohertz;nanohertzs;nHz"),                         nullptr},
    {Picohertz,           VS("pHz"),  1e-12,    PlainUnit,   VD("picohertzs"),             VR("%1 picohertzs"),             VP("%1 picohertz", "%1 picohertzs"),                         VN("picohertz;picohertzs;pHz"),                         nullptr},
    {Femtohertz,          VS("fHz"),  1e-15,    PlainUnit,   VD("femtohertzs"),            VR("%1 femtohertzs"),            VP("%1 femtohertz", "%1 femtohertzs"),                       VN("femtohertz;femtohertzs;fHz"),                       nullptr},
    {Attohertz,           VS("aHz"),  1e-18,    PlainUnit,   VD("attohertzs"),             VR("%1 attohertzs"),             VP("%1 attohertz", "%1 attohertzs"),                         VN("attohertz;attohertzs;aHz"),                         nullptr},
    {Zeptohertz,          VS("zHz"),  1e-21,    PlainUnit,   VD("zeptohertzs"),            VR("%1 zeptohertzs"),            VP("%1 zeptohertz", "%1 zeptohertzs"),                       VN("zeptohertz;zeptohertzs;zHz"),                       nullptr},
    {Yoctohertz,          VS("yHz"),  1e-24,    PlainUnit,   VD("yoctohertzs"),            VR("%1 yoctohertzs"),            VP("%1 yoctohertz", "%1 yoctohertzs"),                       VN("yoctohertz;yoctohertzs;yHz"),                       nullptr},
    {RevolutionPerMinute, VS("RPM"),  1.0 / 60, CommonUnit,  VD("revolutions per minute"), VR("%1 revolutions per minute"), VP("%1 revolution per minute", "%1 revolutions per minute"), VN("revolutions per minute;revolution per minute;RPM"), nullptr},
};
// clang-format on
constexpr auto frequencyNames = VELMORA_PREPARED_NAMES(frequencyUnits);

} // namespace

// Rotational speed is treated as a frequency here, with one revolution counted as one cycle. So
// 3000 RPM is 3000 * (1.0 / 60) = 50 Hz, and 2 kHz is 2000 Hz or 2000 / (1.0 / 60) = 120000 RPM.
// Since 1.0 / 60 has no exact binary form, such results may differ from the whole number in the
// last digits, and a test for equality should allow for that. Angular frequency in radians would
// need a factor of its own, as a full turn is 2π radians and not 1.
UnitCategory makeFrequencyCategory()
{
    // The rows and the names are constexpr, while the description is merely const, so the language
    // requires compile-time values for the first two but not for the third. Should the description
    // be initialized at run time, a static initializer in another translation unit that calls this
    // function might run before it is filled in. Calls made after static initialization has
    // finished do not depend on that order. The returned category is a value, so the caller has
    // nothing to delete.
    return buildCategory(frequencyCategory, frequencyUnits, frequencyNames);
}

} // namespace Velmora
