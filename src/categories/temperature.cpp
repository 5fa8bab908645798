// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The scales whose zero is not absolute zero convert through kelvins by an
// offset formula; their declared factor of 1 is not used.

class CelsiusUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    ~CelsiusUnitPrivate() override = default;
    double toDefault(double value) const override { return value + 273.15; }
    double fromDefault(double value) const override { return value - 273.15; }
};

class FahrenheitUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    ~FahrenheitUnitPrivate() override = default;
    double toDefault(double value) const override { return ((value + 459.67) * 5) / 9; }
    double fromDefault(double value) const override { return ((value * 9) / 5) - 459.67; }
};

class DelisleUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    ~DelisleUnitPrivate() override = default;
    double toDefault(double value) const override { return ((value + value) / (-3)) + 373.15; }
    double fromDefault(double value) const override { return ((373.15 - value) * 3) * 0.5; }
};

class NewtonUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    ~NewtonUnitPrivate() override = default;
    double toDefault(double value) const override { return ((value * 100) / 33) + 273.15; }
    double fromDefault(double value) const override { return ((value - 273.15) * 33) / 100; }
};

class ReaumurUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    ~ReaumurUnitPrivate() override = default;
    double toDefault(double value) const override { return ((value * 5) * 0.25) + 273.15; }
    double fromDefault(double value) const override { return ((value - 273.15) * 4) / 5; }
};

class RomerUnitPrivate : public UnitPrivate
{
public:
    // An offset or a scale of its own: amounts do not add up.
    static constexpr bool addable = false;
    using UnitPrivate::UnitPrivate;
    ~RomerUnitPrivate() override = default;
    double toDefault(double value) const override { return (((value - 7.5) * 40) / 21) + 273.15; }
    double fromDefault(double value) const override { return (((value - 273.15) * 21) / 40) + 7.5; }
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("temperature unit symbol");

const CategoryDescription temperatureCategory{
    TemperatureCategory,
    nullptr,
    VELMORA_I18N("Temperature"),
    nullptr,
    VELMORA_I18N("Temperature"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (temperature)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow temperatureUnits[] = {
    {Kelvin,     VS("K"),   1,        DefaultUnit, VD("kelvins"),    VR("%1 kelvins"),            VP("%1 kelvin", "%1 kelvins"),                       VN("kelvin;kelvins;K"),              nullptr},
    {Celsius,    VS("°C"),  1,        CommonUnit,  VD("Celsius"),    VR("%1 degrees Celsius"),    VP("%1 degree Celsius", "%1 degrees Celsius"),       VN("Celsius;°C;C"),                  &createUnit<CelsiusUnitPrivate>},
    {Fahrenheit, VS("°F"),  1,        CommonUnit,  VD("Fahrenheit"), VR("%1 degrees Fahrenheit"), VP("%1 degree Fahrenheit", "%1 degrees Fahrenheit"), VN("Fahrenheit;°F;F"),               &createUnit<FahrenheitUnitPrivate>},
    {Rankine,    VS("R"),   0.555556, PlainUnit,   VD("Rankine"),    VR("%1 Rankine"),            VP("%1 Rankine", "%1 Rankine"),                      VN("Rankine;°R;R;Ra"),               nullptr},
    {Delisle,    VS("°De"), 1,        PlainUnit,   VD("Delisle"),    VR("%1 degrees Delisle"),    VP("%1 degree Delisle", "%1 degrees Delisle"),       VN("Delisle;°De;De"),                &createUnit<DelisleUnitPrivate>},
    {Newton,     VS("°N"),  1,        PlainUnit,   VD("Newton"),     VR("%1 degrees Newton"),     VP("%1 degree Newton", "%1 degrees Newton"),         VN("Newton;°N;N"),                   &createUnit<NewtonUnitPrivate>},
    {Reaumur,    VS("°Ré"), 1,        PlainUnit,   VD("Réaumur"),    VR("%1 degrees Réaumur"),    VP("%1 degree Réaumur", "%1 degrees Réaumur"),       VN("Réaumur;°Ré;Ré;Reaumur;°Re;Re"), &createUnit<ReaumurUnitPrivate>},
    {Romer,      VS("°Rø"), 1,        PlainUnit,   VD("Rømer"),      VR("%1 degrees Rømer"),      VP("%1 degree Rømer", "%1 degrees Rømer"),           VN("Rømer;°Rø;Rø;Romer;°Ro;Ro"),     &createUnit<RomerUnitPrivate>},
};
// clang-format on
constexpr auto temperatureNames = VELMORA_PREPARED_NAMES(temperatureUnits);

} // namespace

UnitCategory makeTemperatureCategory()
{
    return buildCategory(temperatureCategory, temperatureUnits, temperatureNames);
}

} // namespace Velmora
