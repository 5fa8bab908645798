// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/splitvalue.h>

#include <cmath>

namespace Velmora
{

namespace
{

// Only units that scale from zero can hold part of an amount: 1 h + 45 min
// is a sum, 20 °C + 5 °C is not.
bool scalesFromZero(const Unit &unit)
{
    return unit.toDefault(0) == 0 && unit.toDefault(2) == 2 * unit.toDefault(1);
}

double rounded(double number, int decimals, const Unit &unit)
{
    if (decimals < 0)
        return number;
    return Value(number, unit).round(unsigned(decimals)).number();
}

} // namespace

QList<Value> splitValue(const Value &value, const QList<Unit> &units, int decimals)
{
    if (!value.isValid() || units.isEmpty() || !std::isfinite(value.number()) || !scalesFromZero(value.unit()))
        return {};
    for (const Unit &unit : units) {
        if (!unit.isValid() || unit.categoryId() != value.unit().categoryId() || !scalesFromZero(unit))
            return {};
    }

    // The magnitude is split and the sign put back on every part, so that
    // the parts still add up to the value.
    const double sign = std::signbit(value.number()) ? -1.0 : 1.0;
    Value rest(std::fabs(value.number()), value.unit());
    QList<double> parts;
    parts.reserve(units.size());
    for (qsizetype i = 0; i + 1 < units.size(); ++i) {
        const Value here = rest.convertTo(units.at(i));
        if (!here.isValid() || !std::isfinite(here.number()))
            return {};
        const double whole = std::floor(here.number());
        parts.append(whole);
        rest = Value(here.number() - whole, units.at(i));
    }
    const Value last = rest.convertTo(units.constLast());
    if (!last.isValid() || !std::isfinite(last.number()))
        return {};
    parts.append(rounded(last.number(), decimals, units.constLast()));

    // A part rounded up to one of the unit before it ("12 in" after feet)
    // moves there; whole parts compare at whole numbers, the last at the
    // decimals it was rounded to, since 1 ft is not exactly 12 in in binary.
    for (qsizetype i = parts.size() - 1; i > 0; --i) {
        const double one = Value(1.0, units.at(i - 1)).convertTo(units.at(i)).number();
        const int places = i == parts.size() - 1 ? decimals : 0;
        if (!(one > 0) || parts.at(i) < rounded(one, places, units.at(i)))
            continue;
        parts[i] = std::fabs(rounded(parts.at(i) - one, places, units.at(i)));
        parts[i - 1] += 1;
    }

    QList<Value> values;
    values.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        values.append(Value(sign * parts.at(i), units.at(i)));
    return values;
}

} // namespace Velmora
