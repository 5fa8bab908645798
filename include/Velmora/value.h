// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAnyStringView>
#include <QLocale>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/velmora_export.h>

QT_FORWARD_DECLARE_CLASS(QDataStream)
QT_FORWARD_DECLARE_CLASS(QDebug)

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
 *
 * Failures: check isValid(), which is false for every one of them.
 * - The null value (isNull()): a conversion that cannot be made. The source
 *   is null or its unit is not valid; the target unit is null, or unknown to
 *   the source's category, or belongs to another category.
 * - A value that is not null, with a valid unit and a NaN number: a
 *   conversion that can be made but has no number to give. A currency whose
 *   rate is not known (no rate table yet, or the table lacks that currency)
 *   on either side, a source number that is NaN, or a finite source number
 *   whose result overflows (1e308 km in millimeters).
 * - A value that is not null without a unit: made from a name or identifier
 *   that no category knows.
 * An infinite number is valid where it is exact: 0 miles per US gallon are +infinity l/100 km.
 */
class VELMORA_EXPORT Value
{
public:
    /// The null value, which is also what a failed conversion returns.
    Value();
    /// @p number in @p unit; not valid when @p unit is not.
    Value(double number, const Unit &unit);
    /// The unit is looked up across all categories; an unknown name gives a
    /// value that is not null but not valid. Takes any string: u"km", "km"
    /// (UTF-8, also with QT_NO_CAST_FROM_ASCII), a QString or a view.
    Value(double number, QAnyStringView unitName);
#ifdef VELMORA_BUILD_REMOVED_API
    Value(double number, const QString &unitName);
#endif
    /// @p number in the unit with the identifier @p unitId; an unknown
    /// identifier gives a value that is not null but not valid.
    Value(double number, UnitId unitId);
    /// The number is QVariant::toReal() of @p number (0 when it does not convert).
    Value(const QVariant &number, QAnyStringView unitName);
#ifdef VELMORA_BUILD_REMOVED_API
    Value(const QVariant &number, const QString &unitName);
#endif
    /// Shares the data of @p other until one of them is rounded.
    Value(const Value &other);
    /// Takes over the data of @p other, which becomes null.
    Value(Value &&other) noexcept;
    /// Releases this value's share of its data.
    ~Value();
    /// Makes this value share the data of @p other.
    Value &operator=(const Value &other);
    /// Exchanges the data of this value and @p other.
    Value &operator=(Value &&other) noexcept;
    /// Exchanges the data of this value and @p other.
    void swap(Value &other) noexcept { d.swap(other.d); }

    /// True for the null value, made by the default constructor or by a
    /// conversion that failed.
    bool isNull() const;
    /// Not null, with a valid unit and a number that is not NaN.
    bool isValid() const;
    /// The amount; 0 for a null value.
    double number() const;
    /// The unit of the amount; a null unit for a null value.
    Unit unit() const;

    /// Renders through the unit (Unit::toString(), which bounds the width
    /// and precision); an empty string when the value is not valid.
    QString toString(int fieldWidth = 0, char format = 'g', int precision = -1,
                     const QChar &fillChar = QLatin1Char(' ')) const;
    /// Renders as number and symbol ("62.1 mph") through
    /// Unit::toSymbolString(); an empty string when the value is not valid.
    QString toSymbolString(int fieldWidth = 0, char format = 'g', int precision = -1,
                           const QChar &fillChar = QLatin1Char(' ')) const;

    /// Renders as toString() does, with the numbers in @p locale
    /// ("1.234,5 Meter" for German) whatever the default locale is; the
    /// words stay in the language in force. The C locale writes no group
    /// separator.
    QString toString(const QLocale &locale, int fieldWidth = 0, char format = 'g', int precision = -1,
                     const QChar &fillChar = QLatin1Char(' ')) const;
    /// The numbers in the locale of @p language: toString(QLocale::German)
    /// would otherwise be taken for a field width.
    QString toString(QLocale::Language language, int fieldWidth = 0, char format = 'g', int precision = -1,
                     const QChar &fillChar = QLatin1Char(' ')) const
    {
        return toString(QLocale(language), fieldWidth, format, precision, fillChar);
    }
    /// The numbers in the locale of @p language in @p territory.
    QString toString(QLocale::Language language, QLocale::Territory territory, int fieldWidth = 0, char format = 'g',
                     int precision = -1, const QChar &fillChar = QLatin1Char(' ')) const
    {
        return toString(QLocale(language, territory), fieldWidth, format, precision, fillChar);
    }
    /// A territory alone names no locale's numbers.
    QString toString(QLocale::Territory, int = 0, char = 'g', int = -1,
                     const QChar & = QLatin1Char(' ')) const = delete;
    /// Renders as toSymbolString() does, with the number in @p locale.
    QString toSymbolString(const QLocale &locale, int fieldWidth = 0, char format = 'g', int precision = -1,
                           const QChar &fillChar = QLatin1Char(' ')) const;
    /// The number in the locale of @p language.
    QString toSymbolString(QLocale::Language language, int fieldWidth = 0, char format = 'g', int precision = -1,
                           const QChar &fillChar = QLatin1Char(' ')) const
    {
        return toSymbolString(QLocale(language), fieldWidth, format, precision, fillChar);
    }
    /// The number in the locale of @p language in @p territory.
    QString toSymbolString(QLocale::Language language, QLocale::Territory territory, int fieldWidth = 0,
                           char format = 'g', int precision = -1, const QChar &fillChar = QLatin1Char(' ')) const
    {
        return toSymbolString(QLocale(language, territory), fieldWidth, format, precision, fillChar);
    }
    /// A territory alone names no locale's numbers.
    QString toSymbolString(QLocale::Territory, int = 0, char = 'g', int = -1,
                           const QChar & = QLatin1Char(' ')) const = delete;

    /// Rounds half away from zero to @p decimals decimal places, in place.
    Value &round(unsigned int decimals);

    /// Converts into another unit of the same category; a null value when
    /// that cannot be done.
    Value convertTo(const Unit &unit) const;
    /// Converts into the unit of the same category with the identifier
    /// @p unitId; a null value when that cannot be done.
    Value convertTo(UnitId unitId) const;
    /// Converts into the unit of the same category that @p unitName finds,
    /// or into its default unit when the name is empty; a null value when
    /// that cannot be done.
    Value convertTo(QAnyStringView unitName) const;
#ifdef VELMORA_BUILD_REMOVED_API
    Value convertTo(const QString &unitName) const;
#endif

    /// True when both are null, or both are not and their numbers and units
    /// are equal; nothing is converted, so 1 km is not equal to 1000 m, and a
    /// NaN number is equal to nothing.
    bool operator==(const Value &other) const;
    /// The negation of operator==().
    bool operator!=(const Value &other) const;

private:
    friend class ValuePrivate;
    QSharedDataPointer<ValuePrivate> d;
};

#ifndef QT_NO_DATASTREAM
/**
 * Writes @p value for operator>>(): a format version, whether the value is
 * null, the unit's identifier (never its translated symbol) and the number
 * as a 64-bit double whatever the stream's floating-point precision, so
 * values go into QSettings and across processes and come back to the bit.
 */
VELMORA_EXPORT QDataStream &operator<<(QDataStream &stream, const Value &value);
/**
 * Reads a value that operator<<() wrote. A unit identifier that this build
 * does not know gives a value that is not null but not valid, as
 * Value(double, UnitId) does; a format this build cannot read, or a stream
 * that ends early, gives the null value and sets the stream's status to
 * QDataStream::ReadCorruptData or QDataStream::ReadPastEnd.
 */
VELMORA_EXPORT QDataStream &operator>>(QDataStream &stream, Value &value);
#endif

#ifndef QT_NO_DEBUG_STREAM
/// Writes @p value as Velmora::Value(62.1372, "mph"), the number as the
/// stream formats doubles. The null value is Velmora::Value(), and a value
/// whose unit is null shows Velmora::Unit() in place of the symbol.
VELMORA_EXPORT QDebug operator<<(QDebug debug, const Value &value);
#endif

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::Value)
Q_DECLARE_METATYPE(Velmora::Value)
