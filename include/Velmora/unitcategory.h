#pragma once

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/velmora_export.h>

namespace Velmora
{

class UnitCategoryPrivate;
class UpdateJob;
class Value;

/**
 * A physical quantity with all its units: finds units by name or identifier,
 * names a default unit and converts values between its units.
 *
 * Categories are shared explicitly: every copy of a handle sees the same data.
 *
 * Threads: a category's names, lists and units are only read once the
 * registry is built, so any thread may look up and convert at the same time.
 * A category of the registry stays valid until the process ends.
 */
class VELMORA_EXPORT UnitCategory
{
public:
    UnitCategory();
    UnitCategory(const UnitCategory &other);
    UnitCategory(UnitCategory &&other) noexcept;
    ~UnitCategory();
    UnitCategory &operator=(const UnitCategory &other);
    UnitCategory &operator=(UnitCategory &&other) noexcept;

    /// Takes a reference to @p dd. Used by the category definitions.
    explicit UnitCategory(UnitCategoryPrivate *dd);

    bool isNull() const;
    CategoryId id() const;
    QString name() const;
    QString description() const;

    /// Every unit in the order of declaration.
    QList<Unit> units() const;
    /// The common units and the default unit, in the order of declaration.
    QList<Unit> mostCommonUnits() const;
    /// Every name that finds a unit, ordered by UTF-16 code unit.
    QStringList allUnits() const;
    /// Exact, case-sensitive test of @p name against every unit's synonyms.
    bool hasUnit(const QString &name) const;
    Unit unit(const QString &name) const;
    Unit unit(UnitId id) const;
    /// The declared default unit; null when the category has none.
    Unit defaultUnit() const;

    /// Converts @p value into the unit named @p toUnit of this category, or
    /// into the default unit when @p toUnit is empty. A null value when the
    /// conversion cannot be made.
    Value convert(const Value &value, const QString &toUnit) const;
    Value convert(const Value &value, UnitId toUnit) const;
    Value convert(const Value &value, const Unit &toUnit) const;

    /// True for categories whose factors come from an online table (currency).
    /// False for a null category.
    bool hasOnlineConversionTable() const;
    /**
     * Asks for a refresh of the online conversion table unless it is younger
     * than @p updateSkipPeriod. Returns a job that emits finished() once the
     * refresh ends, or null when nothing was started (also for a null
     * category and for categories without an online table). The job deletes
     * itself after finished().
     *
     * The refresh rewrites the currency factors, without a lock, in the
     * thread whose event loop delivers the download; currency conversions
     * and refreshes must run on that thread or be serialised by the
     * application. Call this from one thread only.
     */
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod = std::chrono::hours(24)) const;

    bool operator==(const UnitCategory &other) const;
    bool operator!=(const UnitCategory &other) const;

private:
    friend class Unit;
    friend class Converter;
    friend class ConverterPrivate;
    QExplicitlySharedDataPointer<UnitCategoryPrivate> d;
};

} // namespace Velmora
