// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// A photon's wavelength in nanometers stands for its energy E = hc / λ;
// the declared factor of 1 is not used.
class PhotoUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    // The override compiles only if the destructor of UnitPrivate is virtual, which is what makes
    // deleting such an object through a base pointer well defined. The class adds nothing but
    // static constants, so there is nothing of its own to release.
    ~PhotoUnitPrivate() override = default;

    // Turns a wavelength in nanometers into joules. The relation is a reciprocal and not a factor:
    // twice the wavelength means half the energy. For 500 nm the result is about 1.98645e-25 /
    // 5e-7 = 3.973e-19 J. A value of 0 has no finite energy; with IEEE doubles the division yields
    // infinity, and a negative wavelength yields a negative energy.
    double toDefault(double value) const override
    {
        // The constant below is in joule meters, so the wavelength has to be in meters before the
        // division: 500 nm becomes 5e-7 m. Without this step the energy would be too small by a
        // factor of 1e9.
        const double meters = value * metersPerNanometer;
        // Joule meters divided by meters leave joules, the default unit of the energy table.
        return planckTimesLightSpeed / meters;
    }

    // Inverse of toDefault: solves E = hc / λ for λ and returns nanometers. One electronvolt,
    // 1.60218e-19 J, gives about 1.23984e-6 m and so 1239.84 nm. Both methods must keep using the
    // same two constants, or a value converted there and back would no longer return to its start,
    // apart from rounding. An energy of 0 gives infinity with IEEE doubles.
    double fromDefault(double value) const override
    {
        // The same constant is divided again, this time by the energy, because wavelength and
        // energy are each the constant divided by the other.
        const double meters = planckTimesLightSpeed / value;
        // Undoes the scaling in toDefault, so the step from meters back to nanometers is a
        // division by 1e-9.
        return meters / metersPerNanometer;
    }

private:
    // Planck's constant in joule seconds times the speed of light in meters per second, about
    // 1.98645e-25 J·m. The first operand is a double, so the integer literal is converted and the
    // product is a floating-point one, evaluated at compile time. The methods above may use it
    // before its declaration because member function bodies are compiled as if the class were
    // already complete.
    static constexpr double planckTimesLightSpeed = 6.62606896e-34 * 299792458;
    // Shared by both directions: toDefault multiplies by it and fromDefault divides by it.
    static constexpr double metersPerNanometer = 1e-9;
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("energy unit symbol");

// Joule is the base with factor 1. Some factors are tied to one another and must change together:
// the guideline daily amount, 8373600, is 2000 times the kilocalorie's 4186.8, kJ/mol is 1000
// times J/mol, and the watt-hour rows are decimal multiples of 3600. EnergyNanometer is the
// exception to the factor rule: its last column names createUnit<PhotoUnitPrivate>, which supplies
// the reciprocal conversion. Setting that entry to nullptr would leave the row with its factor of
// 1 and make a nanometer look like a joule.
const CategoryDescription energyCategory{
    EnergyCategory,         nullptr,
    VELMORA_I18N("Energy"), nullptr,
    VELMORA_I18N("Energy"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (energy)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow energyUnits[] = {
    {Yottajoule,           VS("YJ"),     1e24,              PlainUnit,   VD("yottajoules"),                     VR("%1 yottajoules"),            VP("%1 yottajoule", "%1 yottajoules"),                        VN("yottajoule;yottajoules;YJ"),                                                        nullptr},
    {Zettajoule,           VS("ZJ"),     1e21,              PlainUnit,   VD("zettajoules"),                     VR("%1 zettajoules"),            VP("%1 zettajoule", "%1 zettajoules"),                        VN("zettajoule;zettajoules;ZJ"),                                                        nullptr},
    {Exajoule,             VS("EJ"),     1e18,              PlainUnit,   VD("exajoules"),                       VR("%1 exajoules"),              VP("%1 exajoule", "%1 exajoules"),                            VN("exajoule;exajoules;EJ"),                                                            nullptr},
    {Petajoule,            VS("PJ"),     1e15,              PlainUnit,   VD("petajoules"),                      VR("%1 petajoules"),             VP("%1 petajoule", "%1 petajoules"),                          VN("petajoule;petajoules;PJ"),                                                          nullptr},
    {Terajoule,            VS("TJ"),     1e12,              PlainUnit,   VD("terajoules"),                      VR("%1 terajoules"),             VP("%1 terajoule", "%1 terajoules"),                          VN("terajoule;terajoules;TJ"),                                                          nullptr},
    {Gigajoule,            VS("GJ"),     1e9,               PlainUnit,   VD("gigajoules"),                      VR("%1 gigajoules"),             VP("%1 gigajoule", "%1 gigajoules"),                          VN("gigajoule;gigajoules;GJ"),                                                          nullptr},
    {Megajoule,            VS("MJ"),     1000000,           PlainUnit,   VD("megajoules"),                      VR("%1 megajoules"),             VP("%1 megajoule", "%1 megajoules"),                          VN("megajoule;megajoules;MJ"),                                                          nullptr},
    {Kilojoule,            VS("kJ"),     1000,              CommonUnit,  VD("kilojoules"),                      VR("%1 kilojoules"),             VP("%1 kilojoule", "%1 kilojoules"),                          VN("kilojoule;kilojoules;kJ"),                                                          nullptr},
    {Hectojoule,           VS("hJ"),     100,               PlainUnit,   VD("hectojoules"),                     VR("%1 hectojoules"),            VP("%1 hectojoule", "%1 hectojoules"),                        VN("hectojoule;hectojoules;hJ"),                                                        nullptr},
    {Decajoule,            VS("daJ"),    10,                PlainUnit,   VD("decajoules"),                      VR("%1 decajoules"),             VP("%1 decajoule", "%1 decajoules"),                          VN("decajoule;decajoules;daJ"),                                                         nullptr},
    {Joule,                VS("J"),      1,                 DefaultUnit, VD("joules"),                          VR("%1 joules"),                 VP("%1 joule", "%1 joules"),                                  VN("joule;joules;J"),                                                                   nullptr},
    {Decijoule,            VS("dJ"),     0.1,               PlainUnit,   VD("decijoules"),                      VR("%1 decijoules"),             VP("%1 decijoule", "%1 decijoules"),                          VN("decijoule;decijoules;dJ"),                                                          nullptr},
    {Centijoule,           VS("cJ"),     0.01,              PlainUnit,   VD("centijoules"),                     VR("%1 centijoules"),            VP("%1 centijoule", "%1 centijoules"),                        VN("centijoule;centijoules;cJ"),                                                        nullptr},
    {Millijoule,           VS("mJ"),     0.001,             PlainUnit,   VD("millijoules"),                     VR("%1 millijoules"),            VP("%1 millijoule", "%1 millijoules"),                        VN("millijoule;millijoules;mJ"),                                                        nullptr},
    {Microjoule,           VS("µJ"),     1e-6,              PlainUnit,   VD("microjoules"),                     VR("%1 microjoules"),            VP("%1 microjoule", "%1 microjoules"),                        VN("microjoule;microjoules;µJ;uJ"),                                                     nullptr},
    {Nanojoule,            VS("nJ"),     1e-9,              PlainUnit,   VD("nanojoules"),                      VR("%1 nanojoules"),             VP("%1 nanojoule", "%1 nanojoules"),                          VN("nanojoule;nanojoules;nJ"),                                                          nullptr},
    {Picojoule,            VS("pJ"),     1e-12,             PlainUnit,   VD("picojoules"),                      VR("%1 picojoules"),             VP("%1 picojoule", "%1 picojoules"),                          VN("picojoule;picojoules;pJ"),                                                          nullptr},
    {Femtojoule,           VS("fJ"),     1e-15,             PlainUnit,   VD("femtojoules"),                     VR("%1 femtojoules"),            VP("%1 femtojoule", "%1 femtojoules"),                        VN("femtojoule;femtojoules;fJ"),                                                        nullptr},
    {Attojoule,            VS("aJ"),     1e-18,             PlainUnit,   VD("attojoules"),                      VR("%1 attojoules"),             VP("%1 attojoule", "%1 attojoules"),                          VN("attojoule;attojoules;aJ"),                                                          nullptr},
    {Zeptojoule,           VS("zJ"),     1e-21,             PlainUnit,   VD("zeptojoules"),                     VR("%1 zeptojoules"),            VP("%1 zeptojoule", "%1 zeptojoules"),                        VN("zeptojoule;zeptojoules;zJ"),                                                        nullptr},
    {Yoctojoule,           VS("yJ"),     1e-24,             PlainUnit,   VD("yoctojoules"),                     VR("%1 yoctojoules"),            VP("%1 yoctojoule", "%1 yoctojoules"),                        VN("yoctojoule;yoctojoules;yJ"),                                                        nullptr},
    {GuidelineDailyAmount, VS("GDA"),    8373600,           CommonUnit,  VD("guideline daily amount"),          VR("%1 guideline daily amount"), VP("%1 guideline daily amount", "%1 guideline daily amount"), VN("guideline daily amount;guideline daily amount;GDA"),                                nullptr},
    {Electronvolt,         VS("eV"),     1.60218e-19,       PlainUnit,   VD("electronvolts"),                   VR("%1 electronvolts"),          VP("%1 electronvolt", "%1 electronvolts"),                    VN("electronvolt;electronvolts;eV"),                                                    nullptr},
    {JoulePerMole,         VS("J/mol"),  1.66054238581e-24, PlainUnit,   VD("joule per mole"),                  VR("%1 joules per mole"),        VP("%1 joule per mole", "%1 joules per mole"),                VN("joule per mole;joulepermole;joulemol;jmol;j/mol"),                                  nullptr},
    {KilojoulePerMole,     VS("kJ/mol"), 1.66054238581e-21, PlainUnit,   VD("kilojoule per mole"),              VR("%1 kilojoules per mole"),    VP("%1 kilojoule per mole", "%1 kilojoules per mole"),        VN("kilojoule per mole;kilojoulepermole;kilojoule per mole;kilojoulemol;kjmol;kj/mol"), nullptr},
    {Rydberg,              VS("Ry"),     2.17987e-18,       PlainUnit,   VD("rydbergs"),                        VR("%1 rydbergs"),               VP("%1 rydberg", "%1 rydbergs"),                              VN("rydberg;rydbergs;Ry"),                                                              nullptr},
    {Kilocalorie,          VS("kcal"),   4186.8,            CommonUnit,  VD("kilocalories"),                    VR("%1 kilocalories"),           VP("%1 kilocalorie", "%1 kilocalories"),                      VN("kilocalorie;kilocalories;kcal"),                                                    nullptr},
    {BTU,                  VS("BTU"),    1055.05585,        CommonUnit,  VD("British Thermal Unit"),            VR("%1 BTU"),                    VP("%1 BTU", "%1 BTU"),                                       VN("Btu;BTU;Btus;BTUs"),                                                                nullptr},
    {Erg,                  VS("Erg"),    1e-7,              CommonUnit,  VD("ergs"),                            VR("%1 ergs"),                   VP("%1 erg", "%1 erg"),                                       VN("Erg;erg;Ergs;ergs"),                                                                nullptr},
    {EnergyNanometer,      VS("nm"),     1,                 PlainUnit,   VD("photon wavelength in nanometers"), VR("%1 nanometers"),             VP("%1 nanometer", "%1 nanometers"),                          VN("nm;photon wavelength"),                                                             &createUnit<PhotoUnitPrivate>},
    {TerawattHour,         VS("TW⋅h"),   3.6e15,            PlainUnit,   VD("terawatt-hours"),                  VR("%1 terawatt-hours"),         VP("%1 terawatt-hour", "%1 terawatt-hours"),                  VN("terawattHours;terawatt Hours;TWh;Twh;TW⋅h"),                                        nullptr},
    {GigawattHour,         VS("GW⋅h"),   3.6e12,            PlainUnit,   VD("gigawatt-hours"),                  VR("%1 gigawatt-hours"),         VP("%1 gigawatt-hour", "%1 gigawatt-hours"),                  VN("gigawattHours;gigawatt Hours;GWh;Gwh;GW⋅h"),                                        nullptr},
    {MegawattHour,         VS("MW⋅h"),   3.6e9,             PlainUnit,   VD("megawatt-hours"),                  VR("%1 megawatt-hours"),         VP("%1 megawatt-hour", "%1 megawatt-hours"),                  VN("megawattHours;megawatt Hours;MWh;Mwh;MW⋅h"),                                        nullptr},
    {KilowattHour,         VS("kW⋅h"),   3600000,           PlainUnit,   VD("kilowatt-hours"),                  VR("%1 kilowatt-hours"),         VP("%1 kilowatt-hour", "%1 kilowatt-hours"),                  VN("kilowattHours;kilowatt Hours;kWh;kwh;kW⋅h"),                                        nullptr},
    {WattHour,             VS("W⋅h"),    3600,              PlainUnit,   VD("watt-hours"),                      VR("%1 watt-hours"),             VP("%1 watt-hour", "%1 watt-hours"),                          VN("wattHours;watt Hours;Wh;wh;W⋅h"),                                                   nullptr},
};
// clang-format on
constexpr auto energyNames = VELMORA_PREPARED_NAMES(energyUnits);

} // namespace

// Gathers linear units and the photon wavelength in one category, which works because both kinds
// convert to and from joules. Between linear units the factors are enough: 1 kWh is 3600000 J, and
// 3600000 / 4186.8 is about 859.85 kcal. To reach the wavelength, the joules go through
// PhotoUnitPrivate::fromDefault instead, so 2 eV, or 3.20436e-19 J, comes out as about 619.92 nm.
// A larger energy thus gives a smaller number of nanometers, and code that assumes that order is
// kept between units does not hold for this row.
UnitCategory makeEnergyCategory()
{
    // The special unit class needs no mention here, as its creation function travels inside
    // energyUnits. A further unit with a nonlinear conversion can be added the same way: derive a
    // class, override both conversion directions and name it in the last column of its row.
    return buildCategory(energyCategory, energyUnits, energyNames);
}

} // namespace Velmora
