#pragma once

#include <QExplicitlySharedDataPointer>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/velmora_export.h>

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
    Unit();
    Unit(const Unit &other);
    Unit(Unit &&other) noexcept;
    ~Unit();
    Unit &operator=(const Unit &other);
    Unit &operator=(Unit &&other) noexcept;

    /// Takes a reference to @p dd. Used by the category definitions.
    explicit Unit(UnitPrivate *dd);

    bool isNull() const;
    /// Not null and with a non-empty symbol.
    bool isValid() const;

    UnitId id() const;
    CategoryId categoryId() const;
    /// The category this unit was added to; null for a null unit.
    UnitCategory category() const;

    QString symbol() const;
    QString description() const;

    /// @p value in this unit expressed in the category's base unit.
    double toDefault(double value) const;
    /// @p value in the category's base unit expressed in this unit.
    double fromDefault(double value) const;

    /// Renders an amount with the unit's integer format when it is a whole
    /// number in 32-bit range and @p precision is 0 or less, otherwise with
    /// its real format. Field widths beyond ±4096 and precisions above 1074
    /// are clamped to those bounds: past them only padding or zeros would be
    /// added, at a cost of up to gigabytes.
    QString toString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                     const QChar &fillChar = QLatin1Char(' ')) const;
    /// Renders an amount as number and symbol ("12.5 km"); width and
    /// precision are clamped as for toString().
    QString toSymbolString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                           const QChar &fillChar = QLatin1Char(' ')) const;

    bool operator==(const Unit &other) const;
    bool operator!=(const Unit &other) const;

private:
    friend class UnitCategory;
    friend class UnitCategoryPrivate;
    friend class UnitPrivate;
    friend class Value;
    friend class Converter;
    friend class ConverterPrivate;
    QExplicitlySharedDataPointer<UnitPrivate> d;
};

} // namespace Velmora
