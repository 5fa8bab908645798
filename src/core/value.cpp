#include <Velmora/converter.h>
#include <Velmora/value.h>

#include "converter_p.h"
#include "unit_p.h"
#include "value_p.h"

#include <cmath>

namespace Velmora
{

ValuePrivate::~ValuePrivate()
{
    if (m_unit && !m_unit->m_ownedByRegistry && !m_unit->ref.deref())
        delete m_unit;
}

Value::Value() = default;

// Every non-null value reaches the registry, so each constructor makes sure
// that it exists.
Value::Value(double number, const Unit &unit)
{
    ConverterPrivate::instance();
    d = new ValuePrivate(number, unit.d.data());
}

Value::Value(double number, const QString &unitName)
    : d(new ValuePrivate(number, ConverterPrivate::instance()->unit(unitName)))
{
}

Value::Value(double number, UnitId unitId)
    : d(new ValuePrivate(number, ConverterPrivate::instance()->unit(unitId)))
{
}

Value::Value(const QVariant &number, const QString &unitName)
    : Value(number.toReal(), unitName)
{
}

Value::Value(const Value &other) = default;
Value::Value(Value &&other) noexcept = default;
Value::~Value() = default;
Value &Value::operator=(const Value &other) = default;

Value &Value::operator=(Value &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

bool Value::isNull() const
{
    return !d;
}

bool Value::isValid() const
{
    return d && d->m_unit && d->m_unit->isValid() && !std::isnan(d->m_number);
}

double Value::number() const
{
    return d ? d->m_number : 0.0;
}

Unit Value::unit() const
{
    return d ? d->unit() : Unit();
}

QString Value::toString(int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!isValid())
        return QString();
    return d->m_unit->toString(d->m_number, fieldWidth, format, precision, fillChar);
}

QString Value::toSymbolString(int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!isValid())
        return QString();
    return d->m_unit->toSymbolString(d->m_number, fieldWidth, format, precision, fillChar);
}

namespace
{

// Beyond 2^52 a double has no fractional part left to round.
constexpr double wholeFrom = 4503599627370496.0;

// Rounds a non-negative number half up at 10^decimals. Up to 22 decimals the
// scale is an exact double, and the expression is (x + half) * scale,
// truncated, divided by scale.
double roundPositive(double number, unsigned int decimals)
{
    if (decimals <= 22) {
        const double scale = std::pow(10.0, double(decimals));
        if (number * scale >= wholeFrom)
            return number;
        const double half = 0.5 / scale;
        return std::trunc((number + half) * scale) / scale;
    }
    // A double's last binary digit lies above 10^-400 for every magnitude.
    if (decimals >= 400)
        return number;
    const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
    if (static_cast<long double>(number) * scale >= static_cast<long double>(wholeFrom))
        return number;
    const long double half = 0.5L / scale;
    return static_cast<double>(std::trunc((static_cast<long double>(number) + half) * scale) / scale);
}

} // namespace

Value &Value::round(unsigned int decimals)
{
    if (!isValid())
        return *this;
    const double number = d->m_number;
    const double rounded = number < 0 ? -roundPositive(-number, decimals) : roundPositive(number, decimals);
    // Adding zero turns a rounded -0 into 0.
    d->m_number = rounded + 0.0;
    return *this;
}

Value Value::convertTo(const Unit &unit) const
{
    return d ? ConverterPrivate::convert(*this, unit) : Value();
}

Value Value::convertTo(UnitId unitId) const
{
    return d ? ConverterPrivate::convert(*this, unitId) : Value();
}

Value Value::convertTo(const QString &unitName) const
{
    return d ? ConverterPrivate::convert(*this, unitName) : Value();
}

bool Value::operator==(const Value &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    const UnitPrivate *a = d->m_unit;
    const UnitPrivate *b = other.d->m_unit;
    return d->m_number == other.d->m_number && (a && b ? *a == *b : a == b);
}

bool Value::operator!=(const Value &other) const
{
    return !(*this == other);
}

} // namespace Velmora
