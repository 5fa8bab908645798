// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QSharedDataPointer>
#include <QtGlobal>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/velmora_export.h>

namespace Velmora
{

class ConversionPrivate;

/**
 * A conversion between two units of one category, prepared once and then
 * applied to single numbers or to whole arrays of them: series for plots,
 * tables and sensor streams. Every result is, bit for bit, the number that
 * Value::convertTo() gives for the same number and units.
 *
 * Currencies: the rates in force when the conversion is prepared are kept
 * (the rate table is read first if nothing has read it yet), so that one
 * series is converted at one rate even if a refresh lands meanwhile.
 * Prepare the conversion again after UpdateJob::finished() for new rates.
 *
 * Copies share the prepared data, which never changes: any thread may use a
 * conversion, also the same one at once.
 */
class VELMORA_EXPORT Conversion
{
public:
    /// A conversion that is not valid: it converts nothing.
    Conversion();
    /// From @p from into @p to; valid when both units are valid and belong
    /// to the same category, as Value::convertTo() requires.
    Conversion(const Unit &from, const Unit &to);
    /// The same, with the units looked up by identifier.
    Conversion(UnitId from, UnitId to);
    /// Shares the prepared data of @p other.
    Conversion(const Conversion &other);
    /// Takes over the prepared data of @p other, which becomes not valid.
    Conversion(Conversion &&other) noexcept;
    ~Conversion();
    /// Makes this conversion share the prepared data of @p other.
    Conversion &operator=(const Conversion &other);
    /// Exchanges the prepared data of this conversion and @p other.
    Conversion &operator=(Conversion &&other) noexcept;
    /// Exchanges the prepared data of this conversion and @p other.
    void swap(Conversion &other) noexcept { d.swap(other.d); }

    /// True when the two units could be converted between.
    bool isValid() const;
    /// The unit numbers are converted from; null when not valid.
    Unit from() const;
    /// The unit numbers are converted into; null when not valid.
    Unit to() const;

    /// @p number converted; NaN when the conversion is not valid.
    double convert(double number) const;
    /**
     * Converts the @p count numbers at @p numbers into @p results, which is
     * either @p numbers itself or an array that does not overlap it. Returns
     * false, and writes nothing, when the conversion is not valid.
     */
    bool convert(const double *numbers, double *results, qsizetype count) const;
    /// Converts the @p count numbers at @p numbers in place; as convert().
    bool convertInPlace(double *numbers, qsizetype count) const;

private:
    friend class ConversionPrivate;
    QExplicitlySharedDataPointer<const ConversionPrivate> d;
};

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::Conversion)
