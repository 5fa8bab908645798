// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

namespace Velmora
{

namespace
{

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("time unit symbol");

// Holds the identifier, the texts and the symbol context for time. The pairs per line are layout
// only: the values are matched in sequence, so removing a null entry would shift the texts after
// it. The pattern "%1 %2" turns 5 and min into "5 min"; the longer string next to it explains the
// placeholders to translators and is not the pattern.
const CategoryDescription timeCategory{
    TimeCategory,         nullptr,
    VELMORA_I18N("Time"), nullptr,
    VELMORA_I18N("Time"), VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (time)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow timeUnits[] = {
    {Yottasecond, VS("Ys"),  1e24,     PlainUnit,   VD("yottaseconds"), VR("%1 yottaseconds"), VP("%1 yottasecond", "%1 yottaseconds"), VN("yottasecond;yottaseconds;Ys"),    nullptr},
    {Zettasecond, VS("Zs"),  1e21,     PlainUnit,   VD("zettaseconds"), VR("%1 zettaseconds"), VP("%1 zettasecond", "%1 zettaseconds"), VN("zettasecond;zettaseconds;Zs"),    nullptr},
    {Exasecond,   VS("Es"),  1e18,     PlainUnit,   VD("exaseconds"),   VR("%1 exaseconds"),   VP("%1 exasecond", "%1 exaseconds"),     VN("exasecond;exaseconds;Es"),        nullptr},
    {Petasecond,  VS("Ps"),  1e15,     PlainUnit,   VD("petaseconds"),  VR("%1 petaseconds"),  VP("%1 petasecond", "%1 petaseconds"),   VN("petasecond;petaseconds;Ps"),      nullptr},
    {Terasecond,  VS("Ts"),  1e12,     PlainUnit,   VD("teraseconds"),  VR("%1 teraseconds"),  VP("%1 terasecond", "%1 teraseconds"),   VN("terasecond;teraseconds;Ts"),      nullptr},
    {Gigasecond,  VS("Gs"),  1e9,      PlainUnit,   VD("gigaseconds"),  VR("%1 gigaseconds"),  VP("%1 gigasecond", "%1 gigaseconds"),   VN("gigasecond;gigaseconds;Gs"),      nullptr},
    {Megasecond,  VS("Ms"),  1000000,  PlainUnit,   VD("megaseconds"),  VR("%1 megaseconds"),  VP("%1 megasecond", "%1 megaseconds"),   VN("megasecond;megaseconds;Ms"),      nullptr},
    {Kilosecond,  VS("ks"),  1000,     PlainUnit,   VD("kiloseconds"),  VR("%1 kiloseconds"),  VP("%1 kilosecond", "%1 kiloseconds"),   VN("kilosecond;kiloseconds;ks"),      nullptr},
    {Hectosecond, VS("hs"),  100,      PlainUnit,   VD("hectoseconds"), VR("%1 hectoseconds"), VP("%1 hectosecond", "%1 hectoseconds"), VN("hectosecond;hectoseconds;hs"),    nullptr},
    {Decasecond,  VS("das"), 10,       PlainUnit,   VD("decaseconds"),  VR("%1 decaseconds"),  VP("%1 decasecond", "%1 decaseconds"),   VN("decasecond;decaseconds;das"),     nullptr},
    {Second,      VS("s"),   1,        DefaultUnit, VD("seconds"),      VR("%1 seconds"),      VP("%1 second", "%1 seconds"),           VN("second;seconds;s"),               nullptr},
    {Decisecond,  VS("ds"),  0.1,      PlainUnit,   VD("deciseconds"),  VR("%1 deciseconds"),  VP("%1 decisecond", "%1 deciseconds"),   VN("decisecond;deciseconds;ds"),      nullptr},
    {Centisecond, VS("cs"),  0.01,     PlainUnit,   VD("centiseconds"), VR("%1 centiseconds"), VP("%1 centisecond", "%1 centiseconds"), VN("centisecond;centiseconds;cs"),    nullptr},
    {Millisecond, VS("ms"),  0.001,    PlainUnit,   VD("milliseconds"), VR("%1 milliseconds"), VP("%1 millisecond", "%1 milliseconds"), VN("millisecond;milliseconds;ms"),    nullptr},
    {Microsecond, VS("µs"),  1e-6,     PlainUnit,   VD("microseconds"), VR("%1 microseconds"), VP("%1 microsecond", "%1 microseconds"), VN("microsecond;microseconds;µs;us"), nullptr},
    {Nanosecond,  VS("ns"),  1e-9,     PlainUnit,   VD("nanoseconds"),  VR("%1 nanoseconds"),  VP("%1 nanosecond", "%1 nanoseconds"),   VN("nanosecond;nanoseconds;ns"),      nullptr},
    {Picosecond,  VS("ps"),  1e-12,    PlainUnit,   VD("picoseconds"),  VR("%1 picoseconds"),  VP("%1 picosecond", "%1 picoseconds"),   VN("picosecond;picoseconds;ps"),      nullptr},
    {Femtosecond, VS("fs"),  1e-15,    PlainUnit,   VD("femtoseconds"), VR("%1 femtoseconds"), VP("%1 femtosecond", "%1 femtoseconds"), VN("femtosecond;femtoseconds;fs"),    nullptr},
    {Attosecond,  VS("as"),  1e-18,    PlainUnit,   VD("attoseconds"),  VR("%1 attoseconds"),  VP("%1 attosecond", "%1 attoseconds"),   VN("attosecond;attoseconds;as"),      nullptr},
    {Zeptosecond, VS("zs"),  1e-21,    PlainUnit,   VD("zeptoseconds"), VR("%1 zeptoseconds"), VP("%1 zeptosecond", "%1 zeptoseconds"), VN("zeptosecond;zeptoseconds;zs"),    nullptr},
    {Yoctosecond, VS("ys"),  1e-24,    PlainUnit,   VD("yoctoseconds"), VR("%1 yoctoseconds"), VP("%1 yoctosecond", "%1 yoctoseconds"), VN("yoctosecond;yoctoseconds;ys"),    nullptr},
    {Minute,      VS("min"), 60,       CommonUnit,  VD("minutes"),      VR("%1 minutes"),      VP("%1 minute", "%1 minutes"),           VN("minute;minutes;min"),             nullptr},
    {Hour,        VS("h"),   3600,     CommonUnit,  VD("hours"),        VR("%1 hours"),        VP("%1 hour", "%1 hours"),               VN("hour;hours;h"),                   nullptr},
    {Day,         VS("d"),   86400,    CommonUnit,  VD("days"),         VR("%1 days"),         VP("%1 day", "%1 days"),                 VN("day;days;d"),                     nullptr},
    {Week,        VS("w"),   604800,   CommonUnit,  VD("weeks"),        VR("%1 weeks"),        VP("%1 week", "%1 weeks"),               VN("week;weeks"),                     nullptr},
    {JulianYear,  VS("a"),   31557600, PlainUnit,   VD("Julian years"), VR("%1 Julian years"), VP("%1 Julian year", "%1 Julian years"), VN("Julian year;Julian years;a"),     nullptr},
    {LeapYear,    VS("lpy"), 31622400, PlainUnit,   VD("leap years"),   VR("%1 leap years"),   VP("%1 leap year", "%1 leap years"),     VN("leap year;leap years"),           nullptr},
    {Year,        VS("y"),   31536000, CommonUnit,  VD("year"),         VR("%1 year"),         VP("%1 year", "%1 years"),               VN("year;years;y"),                   nullptr},
};
// clang-format on
constexpr auto timeNames = VELMORA_PREPARED_NAMES(timeUnits);

} // namespace

UnitCategory makeTimeCategory()
{
    // Conversion needs only the factors, as every creator is null: 2 weeks are 2 * 604800 =
    // 1209600 s, and dividing by 86400 gives 14 days. One Year is 31536000 / 604800, about 52.14
    // weeks. The prepared names come from the names column and not from the symbol column, so a
    // symbol counts as a name only where a row repeats it: min, h and d are listed there, while w
    // and lpy are not. Microsecond adds us for input without the µ sign.
    return buildCategory(timeCategory, timeUnits, timeNames);
}

} // namespace Velmora
