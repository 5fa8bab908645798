#pragma once

#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/velmora_export.h>

namespace Velmora
{

class ValuePrivate;

/**
 * A number together with its unit. Values are copied on write; round() is the
 * only operation that changes one.
 *
 * Threads: any thread may make, copy, convert and render values at the same
 * time, also copies of one value. Only round() writes: it unshares the data
 * first, so one value object must not be rounded in one thread while another
 * reads that same object. Values keep working at exit, in static destructors.
 */
class VELMORA_EXPORT Value
{
public:
    /// The null value, which is also what a failed conversion returns.
    Value();
    Value(double number, const Unit &unit);
    /// The unit is looked up across all categories; an unknown name gives a
    /// value that is not null but not valid.
    Value(double number, const QString &unitName);
    Value(double number, UnitId unitId);
    /// The number is QVariant::toReal() of @p number (0 when it does not convert).
    Value(const QVariant &number, const QString &unitName);
    Value(const Value &other);
    Value(Value &&other) noexcept;
    ~Value();
    Value &operator=(const Value &other);
    Value &operator=(Value &&other) noexcept;

    bool isNull() const;
    /// Not null, with a valid unit and a number that is not NaN.
    bool isValid() const;
    double number() const;
    Unit unit() const;

    /// Renders through the unit (Unit::toString(), which bounds the width
    /// and precision); an empty string when the value is not valid.
    QString toString(int fieldWidth = 0, char format = 'g', int precision = -1,
                     const QChar &fillChar = QLatin1Char(' ')) const;
    QString toSymbolString(int fieldWidth = 0, char format = 'g', int precision = -1,
                           const QChar &fillChar = QLatin1Char(' ')) const;

    /// Rounds half away from zero to @p decimals decimal places, in place.
    Value &round(unsigned int decimals);

    /// Converts into another unit of the same category; a null value when
    /// that cannot be done.
    Value convertTo(const Unit &unit) const;
    Value convertTo(UnitId unitId) const;
    Value convertTo(const QString &unitName) const;

    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const;

private:
    friend class ValuePrivate;
    QSharedDataPointer<ValuePrivate> d;
};

} // namespace Velmora
