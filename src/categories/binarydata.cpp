// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categories_p.h"
#include "categorybuilder_p.h"

#include <cmath>

namespace Velmora
{

namespace
{

// The large binary prefixes keep their size as an exponent of two in the
// factor, so that whole amounts convert to exact powers of two.
class BinaryPowerOfTwoUnitPrivate : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
    ~BinaryPowerOfTwoUnitPrivate() override = default;
    // For these units multiplier() holds an exponent, not a factor. A gibibyte is 2^30 bytes of
    // 2^3 bits, so its row says 33 and 1 GiB becomes 2^33 = 8589934592 bits. Scaling a double by a
    // power of two changes its exponent and leaves its digits alone, so no rounding creeps in
    // within the normal range. A row with a plain factor must not use this class: 8192 taken as an
    // exponent would overflow to infinity.
    double toDefault(double value) const override { return value * std::exp2(multiplier()); }
    // Divides by the very power that toDefault multiplies by, so a round trip gives back the same
    // value. From 1 TiB to GiB the path is 2^43 / 2^33 = 1024 exactly. Decimal units mix in
    // through bits as well: 1 GB is 8e9 bits, and 8e9 / 2^33 is about 0.9313 GiB.
    double fromDefault(double value) const override { return value / std::exp2(multiplier()); }
};

// The context of every symbol of the table (VS).
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("binary data unit symbol");

// The two texts differ here, "Binary Data" and "Binary Data Size", so they are translated
// separately; each has a nullptr before it in place of a context. The symbols in this category
// come from symbolContext, which must match the context used by VS in the table, or their
// translations would not be found.
const CategoryDescription binaryDataCategory{
    BinaryDataCategory,
    nullptr,
    VELMORA_I18N("Binary Data"),
    nullptr,
    VELMORA_I18N("Binary Data Size"),
    VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (binary data)", "%1 %2"),
    symbolContext,
};

// clang-format off
constexpr UnitRow binaryDataUnits[] = {
    {Yobibyte,  VS("YiB"), 83,      PlainUnit,   VD("yobibytes"),  VR("%1 yobibytes"),  VP("%1 yobibyte", "%1 yobibytes"),   VN("YiB;yobibyte;yobibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Yobibit,   VS("Yib"), 80,      PlainUnit,   VD("yobibits"),   VR("%1 yobibits"),   VP("%1 yobibit", "%1 yobibits"),     VN("Yib;yobibit;yobibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Yottabyte, VS("YB"),  8e24,    PlainUnit,   VD("yottabytes"), VR("%1 yottabytes"), VP("%1 yottabyte", "%1 yottabytes"), VN("YB;yottabyte;yottabytes"),    nullptr},
    {Yottabit,  VS("Yb"),  1e24,    PlainUnit,   VD("yottabits"),  VR("%1 yottabits"),  VP("%1 yottabit", "%1 yottabits"),   VN("Yb;yottabit;yottabits"),      nullptr},
    {Zebibyte,  VS("ZiB"), 73,      PlainUnit,   VD("zebibytes"),  VR("%1 zebibytes"),  VP("%1 zebibyte", "%1 zebibytes"),   VN("ZiB;zebibyte;zebibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Zebibit,   VS("Zib"), 70,      PlainUnit,   VD("zebibits"),   VR("%1 zebibits"),   VP("%1 zebibit", "%1 zebibits"),     VN("Zib;zebibit;zebibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Zettabyte, VS("ZB"),  8e21,    PlainUnit,   VD("zettabytes"), VR("%1 zettabytes"), VP("%1 zettabyte", "%1 zettabytes"), VN("ZB;zettabyte;zettabytes"),    nullptr},
    {Zettabit,  VS("Zb"),  1e21,    PlainUnit,   VD("zettabits"),  VR("%1 zettabits"),  VP("%1 zettabit", "%1 zettabits"),   VN("Zb;zettabit;zettabits"),      nullptr},
    {Exbibyte,  VS("EiB"), 63,      PlainUnit,   VD("exbibytes"),  VR("%1 exbibytes"),  VP("%1 exbibyte", "%1 exbibytes"),   VN("EiB;exbibyte;exbibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Exbibit,   VS("Eib"), 60,      PlainUnit,   VD("exbibits"),   VR("%1 exbibits"),   VP("%1 exbibit", "%1 exbibits"),     VN("Eib;exbibit;exbibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Exabyte,   VS("EB"),  8e18,    PlainUnit,   VD("exabytes"),   VR("%1 exabytes"),   VP("%1 exabyte", "%1 exabytes"),     VN("EB;exabyte;exabytes"),        nullptr},
    {Exabit,    VS("Eb"),  1e18,    PlainUnit,   VD("exabits"),    VR("%1 exabits"),    VP("%1 exabit", "%1 exabits"),       VN("Eb;exabit;exabits"),          nullptr},
    {Pebibyte,  VS("PiB"), 53,      PlainUnit,   VD("pebibytes"),  VR("%1 pebibytes"),  VP("%1 pebibyte", "%1 pebibytes"),   VN("PiB;pebibyte;pebibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Pebibit,   VS("Pib"), 50,      PlainUnit,   VD("pebibits"),   VR("%1 pebibits"),   VP("%1 pebibit", "%1 pebibits"),     VN("Pib;pebibit;pebibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Petabyte,  VS("PB"),  8e15,    PlainUnit,   VD("petabytes"),  VR("%1 petabytes"),  VP("%1 petabyte", "%1 petabytes"),   VN("PB;petabyte;petabytes"),      nullptr},
    {Petabit,   VS("Pb"),  1e15,    PlainUnit,   VD("petabits"),   VR("%1 petabits"),   VP("%1 petabit", "%1 petabits"),     VN("Pb;petabit;petabits"),        nullptr},
    {Tebibyte,  VS("TiB"), 43,      CommonUnit,  VD("tebibytes"),  VR("%1 tebibytes"),  VP("%1 tebibyte", "%1 tebibytes"),   VN("TiB;tebibyte;tebibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Tebibit,   VS("Tib"), 40,      PlainUnit,   VD("tebibits"),   VR("%1 tebibits"),   VP("%1 tebibit", "%1 tebibits"),     VN("Tib;tebibit;tebibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Terabyte,  VS("TB"),  8e12,    CommonUnit,  VD("terabytes"),  VR("%1 terabytes"),  VP("%1 terabyte", "%1 terabytes"),   VN("TB;terabyte;terabytes"),      nullptr},
    {Terabit,   VS("Tb"),  1e12,    CommonUnit,  VD("terabits"),   VR("%1 terabits"),   VP("%1 terabit", "%1 terabits"),     VN("Tb;terabit;terabits"),        nullptr},
    {Gibibyte,  VS("GiB"), 33,      CommonUnit,  VD("gibibytes"),  VR("%1 gibibytes"),  VP("%1 gibibyte", "%1 gibibytes"),   VN("GiB;gibibyte;gibibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Gibibit,   VS("Gib"), 30,      PlainUnit,   VD("gibibits"),   VR("%1 gibibits"),   VP("%1 gibibit", "%1 gibibits"),     VN("Gib;gibibit;gibibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Gigabyte,  VS("GB"),  8e9,     CommonUnit,  VD("gigabytes"),  VR("%1 gigabytes"),  VP("%1 gigabyte", "%1 gigabytes"),   VN("GB;gigabyte;gigabytes"),      nullptr},
    {Gigabit,   VS("Gb"),  1e9,     CommonUnit,  VD("gigabits"),   VR("%1 gigabits"),   VP("%1 gigabit", "%1 gigabits"),     VN("Gb;gigabit;gigabits"),        nullptr},
    {Mebibyte,  VS("MiB"), 23,      CommonUnit,  VD("mebibytes"),  VR("%1 mebibytes"),  VP("%1 mebibyte", "%1 mebibytes"),   VN("MiB;mebibyte;mebibytes"),     &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Mebibit,   VS("Mib"), 20,      PlainUnit,   VD("mebibits"),   VR("%1 mebibits"),   VP("%1 mebibit", "%1 mebibits"),     VN("Mib;mebibit;mebibits"),       &createUnit<BinaryPowerOfTwoUnitPrivate>},
    {Megabyte,  VS("MB"),  8000000, CommonUnit,  VD("megabytes"),  VR("%1 megabytes"),  VP("%1 megabyte", "%1 megabytes"),   VN("MB;megabyte;megabytes"),      nullptr},
    {Megabit,   VS("Mb"),  1000000, CommonUnit,  VD("megabits"),   VR("%1 megabits"),   VP("%1 megabit", "%1 megabits"),     VN("Mb;megabit;megabits"),        nullptr},
    {Kibibyte,  VS("KiB"), 8192,    CommonUnit,  VD("kibibytes"),  VR("%1 kibibytes"),  VP("%1 kibibyte", "%1 kibibytes"),   VN("KiB;kiB;kibibyte;kibibytes"), nullptr},
    {Kibibit,   VS("Kib"), 1024,    PlainUnit,   VD("kibibits"),   VR("%1 kibibits"),   VP("%1 kibibit", "%1 kibibits"),     VN("Kib;kib;kibibit;kibibits"),   nullptr},
    {Kilobyte,  VS("kB"),  8000,    CommonUnit,  VD("kilobytes"),  VR("%1 kilobytes"),  VP("%1 kilobyte", "%1 kilobytes"),   VN("kB;KB;kilobyte;kilobytes"),   nullptr},
    {Kilobit,   VS("kb"),  1000,    CommonUnit,  VD("kilobits"),   VR("%1 kilobits"),   VP("%1 kilobit", "%1 kilobits"),     VN("kb;Kb;kilobit;kilobits"),     nullptr},
    {Byte,      VS("B"),   8,       CommonUnit,  VD("bytes"),      VR("%1 bytes"),      VP("%1 byte", "%1 bytes"),           VN("B;byte;bytes"),               nullptr},
    {Bit,       VS("b"),   1,       DefaultUnit, VD("bits"),       VR("%1 bits"),       VP("%1 bit", "%1 bits"),             VN("b;bit;bits"),                 nullptr},
};
// clang-format on
constexpr auto binaryDataNames = VELMORA_PREPARED_NAMES(binaryDataUnits);

} // namespace

// The bit is the default unit, so sizes count bits and a byte form is 8 times its bit form. In the
// decimal rows that shows as 8e9 against 1e9, in the exponent rows as 3 more, 33 against 30. The
// last column decides how the number is read: with BinaryPowerOfTwoUnitPrivate it is an exponent,
// with nullptr a factor. Kibibyte and Kibibit are binary units too but carry plain factors, 8192 =
// 2^13 and 1024 = 2^10, so changing one column of a row means changing the other.
UnitCategory makeBinaryDataCategory()
{
    // Case separates bits from bytes in the names: "Mb" is 1000000 bits and "MB" 8000000, so
    // folding case would mix up amounts 8 times apart. Where the case of the prefix is harmless,
    // both spellings are listed, such as "kB" and "KB". The prepared names belong to this table
    // and have to be passed along with it.
    return buildCategory(binaryDataCategory, binaryDataUnits, binaryDataNames);
}

} // namespace Velmora
