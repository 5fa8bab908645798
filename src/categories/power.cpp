// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

#include <cmath>

namespace Velmora
{

namespace
{

// A level in decibels relative to the reference power in watts, which the
// factor holds. The level is taken from the natural logarithm divided by a
// stored ln 10, so that results match to the last bit.
class DecibelUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    // The inherited constructors are enough because the class adds no data of its own: the
    // reference power sits in the factor that the base class already stores.
    ~DecibelUnitPrivate() override = default;

    // Turns a level into watts. For 30 dBm, with the factor 0.001, the steps give 3 bels, a ratio
    // of 1000 and finally 1 W. A level of 0 yields the reference power itself, and negative levels
    // yield smaller but still positive powers: -10 dBW is 0.1 W.
    double toDefault(double value) const override
    {
        // Ten decibels make one bel, and a bel is one power of ten in the power ratio.
        const double bels = value / 10;
        // The result grows exponentially: levels beyond about 3080 dB exceed the range of a double
        // and overflow to infinity, while extremely low ones underflow to zero.
        const double ratio = std::pow(10.0, bels);
        return ratio * multiplier();
    }

    // The inverse of toDefault: 1 W against the reference 0.001 W is a ratio of 1000, whose
    // natural logarithm is about 6.907755; times 10 and divided by ln 10 this gives 30 dBm.
    double fromDefault(double value) const override
    {
        // Dividing by the reference first makes the argument of the logarithm a pure number. A
        // power equal to the reference gives 1 and thus a level of 0.
        const double ratio = value / multiplier();
        // Zero power has no finite level and gives minus infinity; a negative power gives NaN.
        // Neither is caught here, so both reach the caller as the result.
        const double nepers = std::log(ratio);
        // The product is formed before the division, and this order matters: rearranging the
        // terms, or calling std::log10 instead, can round differently and change the last bit.
        return (nepers * 10) / 2.302585092994046;
    }
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("power unit symbol");

// Factors are in watts, but their meaning depends on the last field of the row. The kilowatt and
// the decibel kilowatt both hold 1000: for the first it is the size of the unit, for the second
// the reference power at 0 dB. A decibel row without createUnit<DecibelUnitPrivate> would lose its
// logarithmic conversion, so 30 dBk would no longer mean 1000 * 1000 = 1000000 W.
const CategoryDescription powerCategory{
    PowerCategory,         nullptr,
    VELMORA_I18N("Power"), nullptr,
    VELMORA_I18N("Power"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (power)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow powerUnits[] = {
    {Yottawatt,        VS("YW"),   1e24,    PlainUnit,   VD("yottawatts"),         VR("%1 yottawatts"),         VP("%1 yottawatt", "%1 yottawatts"),                 VN("yottawatt;yottawatts;YW"),    nullptr},
    {Zettawatt,        VS("ZW"),   1e21,    PlainUnit,   VD("zettawatts"),         VR("%1 zettawatts"),         VP("%1 zettawatt", "%1 zettawatts"),                 VN("zettawatt;zettawatts;ZW"),    nullptr},
    {Exawatt,          VS("EW"),   1e18,    PlainUnit,   VD("exawatts"),           VR("%1 exawatts"),           VP("%1 exawatt", "%1 exawatts"),                     VN("exawatt;exawatts;EW"),        nullptr},
    {Petawatt,         VS("PW"),   1e15,    PlainUnit,   VD("petawatts"),          VR("%1 petawatts"),          VP("%1 petawatt", "%1 petawatts"),                   VN("petawatt;petawatts;PW"),      nullptr},
    {Terawatt,         VS("TW"),   1e12,    PlainUnit,   VD("terawatts"),          VR("%1 terawatts"),          VP("%1 terawatt", "%1 terawatts"),                   VN("terawatt;terawatts;TW"),      nullptr},
    {Gigawatt,         VS("GW"),   1e9,     PlainUnit,   VD("gigawatts"),          VR("%1 gigawatts"),          VP("%1 gigawatt", "%1 gigawatts"),                   VN("gigawatt;gigawatts;GW"),      nullptr},
    {Megawatt,         VS("MW"),   1000000, PlainUnit,   VD("megawatts"),          VR("%1 megawatts"),          VP("%1 megawatt", "%1 megawatts"),                   VN("megawatt;megawatts;MW"),      nullptr},
    {Kilowatt,         VS("kW"),   1000,    CommonUnit,  VD("kilowatts"),          VR("%1 kilowatts"),          VP("%1 kilowatt", "%1 kilowatts"),                   VN("kilowatt;kilowatts;kW"),      nullptr},
    {Hectowatt,        VS("hW"),   100,     PlainUnit,   VD("hectowatts"),         VR("%1 hectowatts"),         VP("%1 hectowatt", "%1 hectowatts"),                 VN("hectowatt;hectowatts;hW"),    nullptr},
    {Decawatt,         VS("daW"),  10,      PlainUnit,   VD("decawatts"),          VR("%1 decawatts"),          VP("%1 decawatt", "%1 decawatts"),                   VN("decawatt;decawatts;daW"),     nullptr},
    {Watt,             VS("W"),    1,       DefaultUnit, VD("watts"),              VR("%1 watts"),              VP("%1 watt", "%1 watts"),                           VN("watt;watts;W"),               nullptr},
    {Deciwatt,         VS("dW"),   0.1,     PlainUnit,   VD("deciwatts"),          VR("%1 deciwatts"),          VP("%1 deciwatt", "%1 deciwatts"),                   VN("deciwatt;deciwatts;dW"),      nullptr},
    {Centiwatt,        VS("cW"),   0.01,    PlainUnit,   VD("centiwatts"),         VR("%1 centiwatts"),         VP("%1 centiwatt", "%1 centiwatts"),                 VN("centiwatt;centiwatts;cW"),    nullptr},
    {Milliwatt,        VS("mW"),   0.001,   PlainUnit,   VD("milliwatts"),         VR("%1 milliwatts"),         VP("%1 milliwatt", "%1 milliwatts"),                 VN("milliwatt;milliwatts;mW"),    nullptr},
    {Microwatt,        VS("µW"),   1e-6,    PlainUnit,   VD("microwatts"),         VR("%1 microwatts"),         VP("%1 microwatt", "%1 microwatts"),                 VN("microwatt;microwatts;µW;uW"), nullptr},
    {Nanowatt,         VS("nW"),   1e-9,    PlainUnit,   VD("nanowatts"),          VR("%1 nanowatts"),          VP("%1 nanowatt", "%1 nanowatts"),                   VN("nanowatt;nanowatts;nW"),      nullptr},
    {Picowatt,         VS("pW"),   1e-12,   PlainUnit,   VD("picowatts"),          VR("%1 picowatts"),          VP("%1 picowatt", "%1 picowatts"),                   VN("picowatt;picowatts;pW"),      nullptr},
    {Femtowatt,        VS("fW"),   1e-15,   PlainUnit,   VD("femtowatts"),         VR("%1 femtowatts"),         VP("%1 femtowatt", "%1 femtowatts"),                 VN("femtowatt;femtowatts;fW"),    nullptr},
    {Attowatt,         VS("aW"),   1e-18,   PlainUnit,   VD("attowatts"),          VR("%1 attowatts"),          VP("%1 attowatt", "%1 attowatts"),                   VN("attowatt;attowatts;aW"),      nullptr},
    {Zeptowatt,        VS("zW"),   1e-21,   PlainUnit,   VD("zeptowatts"),         VR("%1 zeptowatts"),         VP("%1 zeptowatt", "%1 zeptowatts"),                 VN("zeptowatt;zeptowatts;zW"),    nullptr},
    {Yoctowatt,        VS("yW"),   1e-24,   PlainUnit,   VD("yoctowatts"),         VR("%1 yoctowatts"),         VP("%1 yoctowatt", "%1 yoctowatts"),                 VN("yoctowatt;yoctowatts;yW"),    nullptr},
    {Horsepower,       VS("hp"),   735.499, CommonUnit,  VD("horsepowers"),        VR("%1 horsepowers"),        VP("%1 horsepower", "%1 horsepowers"),               VN("horsepower;horsepowers;hp"),  nullptr},
    {DecibelKilowatt,  VS("dBk"),  1000,    PlainUnit,   VD("decibel kilowatts"),  VR("%1 decibel kilowatts"),  VP("%1 decibel kilowatt", "%1 decibel kilowatts"),   VN("dBk;dBkW;dB(kW)"),            &createUnit<DecibelUnitPrivate>},
    {DecibelWatt,      VS("dBW"),  1,       PlainUnit,   VD("decibel watts"),      VR("%1 decibel watts"),      VP("%1 decibel watt", "%1 decibel watts"),           VN("dBW;dB(W)"),                  &createUnit<DecibelUnitPrivate>},
    {DecibelMilliwatt, VS("dBm"),  0.001,   CommonUnit,  VD("decibel milliwatts"), VR("%1 decibel milliwatts"), VP("%1 decibel milliwatt", "%1 decibel milliwatts"), VN("dBm;dBmW;dB(mW)"),            &createUnit<DecibelUnitPrivate>},
    {DecibelMicrowatt, VS("dBµW"), 1e-6,    PlainUnit,   VD("decibel microwatts"), VR("%1 decibel microwatts"), VP("%1 decibel microwatt", "%1 decibel microwatts"), VN("dBuW;dBµW;dB(uW);dB(µW)"),    &createUnit<DecibelUnitPrivate>},
};
// clang-format on
constexpr auto powerNames = VELMORA_PREPARED_NAMES(powerUnits);

} // namespace

// Linear and logarithmic units share one category because both kinds convert through watts. A
// horsepower, at 735.499 W, thus becomes a level in dBW by taking ten times the decimal logarithm
// of 735.499, about 28.67.
UnitCategory makePowerCategory()
{
    // The rows and the names prepared from them have to be passed as a pair. Names are
    // case-sensitive in meaning, since MW is 1000000 W and mW is 0.001 W, and the decibel rows
    // list spellings such as dBm, dBmW and dB(mW) for the same reference.
    return buildCategory(powerCategory, powerUnits, powerNames);
}

} // namespace Velmora
