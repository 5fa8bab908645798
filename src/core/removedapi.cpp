// SPDX-License-Identifier: LGPL-2.1-or-later
// The const QString & forms that the QAnyStringView overloads replaced in the
// headers. Programs built against the older headers call these symbols; each
// forwards to its successor, so both give the same results.
#define VELMORA_BUILD_REMOVED_API

#include <Velmora/converter.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

namespace Velmora
{

Value::Value(double number, const QString &unitName)
    : Value(number, QAnyStringView(unitName))
{
}

Value::Value(const QVariant &number, const QString &unitName)
    : Value(number, QAnyStringView(unitName))
{
}

Value Value::convertTo(const QString &unitName) const
{
    return convertTo(QAnyStringView(unitName));
}

bool UnitCategory::hasUnit(const QString &name) const
{
    return hasUnit(QAnyStringView(name));
}

Unit UnitCategory::unit(const QString &name) const
{
    return unit(QAnyStringView(name));
}

Value UnitCategory::convert(const Value &value, const QString &toUnit) const
{
    return convert(value, QAnyStringView(toUnit));
}

Value Converter::convert(const Value &value, const QString &toUnit) const
{
    return convert(value, QAnyStringView(toUnit));
}

UnitCategory Converter::categoryForUnit(const QString &unit) const
{
    return categoryForUnit(QAnyStringView(unit));
}

Unit Converter::unit(const QString &unit) const
{
    return this->unit(QAnyStringView(unit));
}

UnitCategory Converter::category(const QString &category) const
{
    return this->category(QAnyStringView(category));
}

ParseResult Converter::parse(const QString &text, const QLocale &locale) const
{
    return parse(QAnyStringView(text), locale);
}

QList<UnitMatch> Converter::matchUnits(const QString &text, CategoryId category, int maximum) const
{
    return matchUnits(QAnyStringView(text), category, maximum);
}

QList<UnitMatch> Converter::completeUnits(const QString &prefix, CategoryId category, int maximum) const
{
    return completeUnits(QAnyStringView(prefix), category, maximum);
}

} // namespace Velmora
