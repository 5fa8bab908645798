// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("electrical current unit symbol");

// Ampere is the base with factor 1, and the remaining rows are decimal multiples of it from 1e24
// down to 1e-24. Several symbols differ in letter case alone: mA is 0.001 but MA is 1000000, and
// the same holds for pA and PA, zA and ZA, yA and YA. Folding the case of symbols would therefore
// mix up units that lie at least nine powers of ten apart. The micro row lists both µA and uA, so
// that the unit can also be typed without the Greek letter.
const CategoryDescription electricalCurrentCategory{
    ElectricalCurrentCategory,
    nullptr,
    VELMORA_I18N("ElectricalCurrent"),
    nullptr,
    VELMORA_I18N("ElectricalCurrent"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (electrical current", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow electricalCurrentUnits[] = {
    {Yottaampere, VS("YA"),  1e24,    PlainUnit,   VD("yottaamperes"), VR("%1 yottaamperes"), VP("%1 yottaampere", "%1 yottaamperes"), VN("yottaampere;yottaamperes;YA"),                       nullptr},
    {Zettaampere, VS("ZA"),  1e21,    PlainUnit,   VD("zettaamperes"), VR("%1 zettaamperes"), VP("%1 zettaampere", "%1 zettaamperes"), VN("zettaampere;zettaamperes;ZA"),                       nullptr},
    {Exaampere,   VS("EA"),  1e18,    PlainUnit,   VD("exaamperes"),   VR("%1 exaamperes"),   VP("%1 exaampere", "%1 exaamperes"),     VN("exaampere;exaamperes;EA"),                           nullptr},
    {Petaampere,  VS("PA"),  1e15,    PlainUnit,   VD("petaamperes"),  VR("%1 petaamperes"),  VP("%1 petaampere", "%1 petaamperes"),   VN("petaampere;petaamperes;PA"),                         nullptr},
    {Teraampere,  VS("TA"),  1e12,    PlainUnit,   VD("teraamperes"),  VR("%1 teraamperes"),  VP("%1 teraampere", "%1 teraamperes"),   VN("teraampere;teraamperes;TA"),                         nullptr},
    {Gigaampere,  VS("GA"),  1e9,     CommonUnit,  VD("gigaamperes"),  VR("%1 gigaamperes"),  VP("%1 gigaampere", "%1 gigaamperes"),   VN("gigaampere;gigaamperes;GA"),                         nullptr},
    {Megaampere,  VS("MA"),  1000000, CommonUnit,  VD("megaamperes"),  VR("%1 megaamperes"),  VP("%1 megaampere", "%1 megaamperes"),   VN("megaampere;megaamperes;MA"),                         nullptr},
    {Kiloampere,  VS("kA"),  1000,    CommonUnit,  VD("kiloamperes"),  VR("%1 kiloamperes"),  VP("%1 kiloampere", "%1 kiloamperes"),   VN("kiloampere;kiloamperes;kA"),                         nullptr},
    {Hectoampere, VS("hA"),  100,     PlainUnit,   VD("hectoamperes"), VR("%1 hectoamperes"), VP("%1 hectoampere", "%1 hectoamperes"), VN("hectoampere;hectoamperes;hA"),                       nullptr},
    {Decaampere,  VS("daA"), 10,      PlainUnit,   VD("decaamperes"),  VR("%1 decaamperes"),  VP("%1 decaampere", "%1 decaamperes"),   VN("decaampere;decaamperes;daA"),                        nullptr},
    {Ampere,      VS("A"),   1,       DefaultUnit, VD("amperes"),      VR("%1 amperes"),      VP("%1 ampere", "%1 amperes"),           VN("amp;amps;ampere;amperes;A"),                         nullptr},
    {Deciampere,  VS("dA"),  0.1,     PlainUnit,   VD("deciamperes"),  VR("%1 deciamperes"),  VP("%1 deciampere", "%1 deciamperes"),   VN("deciampere;deciamperes;dA"),                         nullptr},
    {Centiampere, VS("cA"),  0.01,    PlainUnit,   VD("centiamperes"), VR("%1 centiamperes"), VP("%1 centiampere", "%1 centiamperes"), VN("centiampere;centiamperes;cA"),                       nullptr},
    {Milliampere, VS("mA"),  0.001,   PlainUnit,   VD("milliamperes"), VR("%1 milliamperes"), VP("%1 milliampere", "%1 milliamperes"), VN("milliamp;milliamps;milliampere;milliamperes;mA"),    nullptr},
    {Microampere, VS("µA"),  1e-6,    PlainUnit,   VD("microamperes"), VR("%1 microamperes"), VP("%1 microampere", "%1 microamperes"), VN("microamp;microamps;microampere;microamperes;µA;uA"), nullptr},
    {Nanoampere,  VS("nA"),  1e-9,    PlainUnit,   VD("nanoamperes"),  VR("%1 nanoamperes"),  VP("%1 nanoampere", "%1 nanoamperes"),   VN("nanoamp;nanoamps;nanoampere;nanoamperes;nA"),        nullptr},
    {Picoampere,  VS("pA"),  1e-12,   PlainUnit,   VD("picoamperes"),  VR("%1 picoamperes"),  VP("%1 picoampere", "%1 picoamperes"),   VN("picoamp;picoamps;picoampere;picoamperes;pA"),        nullptr},
    {Femtoampere, VS("fA"),  1e-15,   PlainUnit,   VD("femtoamperes"), VR("%1 femtoamperes"), VP("%1 femtoampere", "%1 femtoamperes"), VN("femtoampere;femtoamperes;fA"),                       nullptr},
    {Attoampere,  VS("aA"),  1e-18,   PlainUnit,   VD("attoamperes"),  VR("%1 attoamperes"),  VP("%1 attoampere", "%1 attoamperes"),   VN("attoampere;attoamperes;aA"),                         nullptr},
    {Zeptoampere, VS("zA"),  1e-21,   PlainUnit,   VD("zeptoamperes"), VR("%1 zeptoamperes"), VP("%1 zeptoampere", "%1 zeptoamperes"), VN("zeptoampere;zeptoamperes;zA"),                       nullptr},
    {Yoctoampere, VS("yA"),  1e-24,   PlainUnit,   VD("yoctoamperes"), VR("%1 yoctoamperes"), VP("%1 yoctoampere", "%1 yoctoamperes"), VN("yoctoampere;yoctoamperes;yA"),                       nullptr},
};
// clang-format on
constexpr auto electricalCurrentNames = VELMORA_PREPARED_NAMES(electricalCurrentUnits);

} // namespace

// This is the one name here with external linkage; the description, table and prepared names sit
// in the unnamed namespace. That is why symbolContext can be defined again, with another text, in
// the other category sources. Compiling two of them as a single translation unit would make the
// definitions collide, since unnamed namespaces within one unit are the same namespace.
UnitCategory makeElectricalCurrentCategory()
{
    // A value passes through amperes on its way between two units: 250 mA is 250 * 0.001 = 0.25 A,
    // and 0.25 / 1e-6 gives 250000 µA. Factors such as 0.001 have no exact binary form, so a
    // result can be off in its last digits and should be compared with a tolerance. The three
    // arguments have static storage duration, so pointers to them stay valid after this call
    // returns.
    return buildCategory(electricalCurrentCategory, electricalCurrentUnits, electricalCurrentNames);
}

} // namespace Velmora
