// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAnyStringView>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <chrono>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/velmora_export.h>

QT_FORWARD_DECLARE_CLASS(QDebug)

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
    /// The null category, which is also what a failed lookup returns.
    UnitCategory();
    /// Another handle to the category of @p other.
    UnitCategory(const UnitCategory &other);
    /// Takes over the category of @p other, which becomes null.
    UnitCategory(UnitCategory &&other) noexcept;
    /// Releases this handle; the category lives on in the registry.
    ~UnitCategory();
    /// Makes this a handle to the category of @p other.
    UnitCategory &operator=(const UnitCategory &other);
    /// Exchanges the categories of this handle and @p other.
    UnitCategory &operator=(UnitCategory &&other) noexcept;
    /// Exchanges the categories of this handle and @p other.
    void swap(UnitCategory &other) noexcept { d.swap(other.d); }

    /// True for the null category, which stands for no category at all.
    bool isNull() const;
    /// The category's identifier; InvalidCategory for a null category.
    CategoryId id() const;
    /// The name, such as "Length", in the language of the registry; empty for
    /// a null category.
    QString name() const;
    /// A longer description of the category; empty for a null category.
    QString description() const;

    /// Every unit in the order of declaration.
    QList<Unit> units() const;
    /// The common units and the default unit, in the order of declaration.
    QList<Unit> mostCommonUnits() const;
    /// Every name that finds a unit, ordered by UTF-16 code unit.
    QStringList allUnits() const;
    /// Exact, case-sensitive test of @p name against every unit's synonyms.
    bool hasUnit(QAnyStringView name) const;
#ifdef VELMORA_BUILD_REMOVED_API
    bool hasUnit(const QString &name) const;
#endif
    /// The unit of this category that @p name finds exactly (one of its
    /// synonyms); a null unit when none does.
    Unit unit(QAnyStringView name) const;
#ifdef VELMORA_BUILD_REMOVED_API
    Unit unit(const QString &name) const;
#endif
    /// The unit of this category with the identifier @p id; a null unit when
    /// it has none.
    Unit unit(UnitId id) const;
    /// The declared default unit; null when the category has none.
    Unit defaultUnit() const;

    /// Converts @p value into the unit named @p toUnit of this category, or
    /// into the default unit when @p toUnit is empty. A null value when the
    /// conversion cannot be made.
    Value convert(const Value &value, QAnyStringView toUnit) const;
#ifdef VELMORA_BUILD_REMOVED_API
    Value convert(const Value &value, const QString &toUnit) const;
#endif
    /// Converts @p value into the unit of this category with the identifier
    /// @p toUnit; a null value when the conversion cannot be made.
    Value convert(const Value &value, UnitId toUnit) const;
    /// Converts @p value into @p toUnit, which must be a unit of this
    /// category; a null value when the conversion cannot be made.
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
     * The download runs on the event loop of the thread that made the first
     * download's network access manager (the first caller's); the call
     * needs a QCoreApplication and returns null without one. Call this from
     * that one thread. Currency conversions may run on any thread meanwhile:
     * each currency's factor changes as one atomic word, so a conversion
     * uses the old or the new rate of each currency, and the first reading
     * of the table is made by one thread while the others wait for it.
     */
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod = std::chrono::hours(24)) const;

    /// True when both are null, or both are not and have the same identifier.
    bool operator==(const UnitCategory &other) const;
    /// The negation of operator==().
    bool operator!=(const UnitCategory &other) const;

private:
    // Categories come from the registry only.
    explicit UnitCategory(UnitCategoryPrivate *dd);

    friend class Unit;
    friend class UnitCategoryPrivate;
    friend class Converter;
    friend class ConverterPrivate;
    friend class UnitCategoryPrivate;
    QExplicitlySharedDataPointer<UnitCategoryPrivate> d;
};

/// Hashes @p category by its identifier, so that categories key a QHash or
/// a QSet; equal categories hash alike.
inline size_t qHash(const UnitCategory &category, size_t seed = 0) noexcept
{
    return QT_PREPEND_NAMESPACE(qHash)(int(category.id()), seed);
}

#ifndef QT_NO_DEBUG_STREAM
/// Writes @p category as Velmora::UnitCategory(Velmora::LengthCategory,
/// "Length"), or as Velmora::UnitCategory() for the null category.
VELMORA_EXPORT QDebug operator<<(QDebug debug, const UnitCategory &category);
#endif

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::UnitCategory)
Q_DECLARE_METATYPE(Velmora::UnitCategory)
