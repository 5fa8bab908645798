// SPDX-License-Identifier: LGPL-2.1-or-later
// Rendering and rounding with arbitrary doubles, decimals, widths,
// precisions, format characters and fill characters.
//
// Input: a double, the decimals (32 bits), the field width and precision
// (32 bits each), the format character, the fill character (16 bits) and a
// byte choosing the unit.
#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <limits>

#include "fuzzcheck.h"

using namespace Velmora;

namespace
{

QList<Unit> &allUnits()
{
    static QList<Unit> units;
    return units;
}

// No rendering grows without bound with the width or the precision asked for.
constexpr qsizetype longestRendering = 16384;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    makeApplication(argc, argv);
    for (const UnitCategory &category : Converter().categories())
        allUnits().append(category.units());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const double number = take<double>(data, size);
    const unsigned decimals = take<uint32_t>(data, size);
    const int fieldWidth = take<int32_t>(data, size);
    const int precision = take<int32_t>(data, size);
    const char format = take<char>(data, size);
    const QChar fill(take<uint16_t>(data, size));
    const unsigned pick = take<uint8_t>(data, size);
    if (allUnits().isEmpty())
        return 0;
    const Unit unit = allUnits().at(pick % allUnits().size());

    const QString text = unit.toString(number, fieldWidth, format, precision, fill);
    const QString symbolText = unit.toSymbolString(number, fieldWidth, format, precision, fill);
    FUZZ_CHECK(!text.isEmpty() && text.size() <= longestRendering);
    FUZZ_CHECK(!symbolText.isEmpty() && symbolText.size() <= longestRendering);
    FUZZ_CHECK(symbolText.contains(unit.symbol()));

    Value value(number, unit);
    const Value before = value;
    FUZZ_CHECK(value.toString(fieldWidth, format, precision, fill) == (value.isValid() ? text : QString()));
    FUZZ_CHECK(value.toSymbolString(fieldWidth, format, precision, fill)
               == (value.isValid() ? symbolText : QString()));

    value.round(decimals);
    // The copy taken before keeps its number.
    FUZZ_CHECK(sameDouble(before.number(), number));
    const double rounded = value.number();
    if (std::isnan(number) || std::isinf(number)) {
        FUZZ_CHECK(sameDouble(rounded, number));
    } else {
        FUZZ_CHECK(std::isfinite(rounded));
        FUZZ_CHECK(rounded == 0.0 || std::signbit(rounded) == std::signbit(number));
        // Never more than one step of the last decimal away, give or take the
        // double's own spacing.
        const double step = decimals <= 400 ? std::pow(10.0, -double(decimals)) : 0.0;
        FUZZ_CHECK(std::fabs(rounded - number) <= step * (1 + 1e-9) + std::fabs(number) * 1e-15);
        // A number rounded once stays as it is when rounded again.
        if (decimals == 0) {
            Value again = value;
            FUZZ_CHECK(sameDouble(again.round(decimals).number(), rounded));
        }
    }
    const QString roundedText = value.toString(fieldWidth, format, precision, fill);
    FUZZ_CHECK(roundedText.isEmpty() == !value.isValid() && roundedText.size() <= longestRendering);
    return 0;
}
