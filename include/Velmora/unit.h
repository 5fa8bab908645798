// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QExplicitlySharedDataPointer>
#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/velmora_export.h>

QT_FORWARD_DECLARE_CLASS(QDebug)

namespace Velmora
{

class UnitPrivate;
class UnitCategory;

/**
 * A unit of measurement: its identifiers, its texts and its conversion to
 * and from the base unit of its category.
 *
 * Units are made by the category definitions while the registry is built and
 * are shared explicitly: every copy of a handle sees the same unit.
 *
 * Threads: a unit is only read once the registry is built, so any thread may
 * use, copy and render it at the same time; nothing public changes its
 * factor. A unit of the registry stays valid until the process ends.
 */
class VELMORA_EXPORT Unit
{
public:
    /// The null unit, which is also what a failed lookup returns.
    Unit();
    /// Another handle to the unit of @p other.
    Unit(const Unit &other);
    /// Takes over the unit of @p other, which becomes null.
    Unit(Unit &&other) noexcept;
    /// Releases this handle; the unit lives on in its category.
    ~Unit();
    /// Makes this a handle to the unit of @p other.
    Unit &operator=(const Unit &other);
    /// Exchanges the units of this handle and @p other.
    Unit &operator=(Unit &&other) noexcept;
    /// Exchanges the units of this handle and @p other.
    void swap(Unit &other) noexcept { d.swap(other.d); }

    /// True for the null unit, which stands for no unit at all.
    bool isNull() const;
    /// Not null and with a non-empty symbol.
    bool isValid() const;

    /// The unit's identifier; InvalidUnit for a null unit.
    UnitId id() const;
    /// The identifier of the unit's category; InvalidCategory for a null unit.
    CategoryId categoryId() const;
    /// The category this unit was added to; null for a null unit.
    UnitCategory category() const;

    /// The symbol, such as "km", in the language of the registry; empty for
    /// a null unit.
    QString symbol() const;
    /// The description used in lists, such as "kilometers"; empty for a null
    /// unit.
    QString description() const;

    /// @p value in this unit expressed in the category's base unit.
    double toDefault(double value) const;
    /// @p value in the category's base unit expressed in this unit.
    double fromDefault(double value) const;

    /// Renders an amount with the unit's integer format, in the plural form
    /// for that count, when it is a whole number below 2^64 in magnitude and
    /// @p precision is 0 or less. Otherwise the number is written first and
    /// the language's plural rule for it as written picks the form: the
    /// integer format's singular where the rule says "one" (French
    /// "1,5 mile"), the real format where it says "other". Field widths
    /// beyond ±4096 and precisions above 1074 are clamped to those bounds:
    /// past them only padding or zeros would be added, at a cost of up to
    /// gigabytes.
    QString toString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                     const QChar &fillChar = QLatin1Char(' ')) const;
    /// Renders an amount as number and symbol ("12.5 km"); width and
    /// precision are clamped as for toString().
    QString toSymbolString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                           const QChar &fillChar = QLatin1Char(' ')) const;

    /// True when both are null, or both are not and have the same identifier
    /// and symbol; the category is not compared.
    bool operator==(const Unit &other) const;
    /// The negation of operator==().
    bool operator!=(const Unit &other) const;

private:
    // Units come from the registry only.
    explicit Unit(UnitPrivate *dd);

    friend class UnitCategory;
    friend class UnitCategoryPrivate;
    friend class UnitPrivate;
    friend class UnitsById;
    friend class UnitsByName;
    friend class Value;
    friend class Converter;
    friend class ConverterPrivate;
    QExplicitlySharedDataPointer<UnitPrivate> d;
};

/// Hashes @p unit by its identifier, so that units key a QHash or a QSet;
/// equal units hash alike.
inline size_t qHash(const Unit &unit, size_t seed = 0) noexcept
{
    return QT_PREPEND_NAMESPACE(qHash)(int(unit.id()), seed);
}

#ifndef QT_NO_DEBUG_STREAM
/// Writes @p unit as Velmora::Unit(Velmora::Kilometer, "km"), or as
/// Velmora::Unit() for the null unit.
VELMORA_EXPORT QDebug operator<<(QDebug debug, const Unit &unit);
#endif

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::Unit)
Q_DECLARE_METATYPE(Velmora::Unit)
