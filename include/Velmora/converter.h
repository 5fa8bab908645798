#pragma once

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>
#include <Velmora/velmora_export.h>

namespace Velmora
{

class ConverterPrivate;

/**
 * The entry point: finds categories and units and converts values.
 *
 * Every converter shares one process-wide registry of categories, built
 * completely by the first converter made and never changed afterwards (apart
 * from currency rates). Converters are cheap to make and copy.
 *
 * Threads: any thread may make converters and look up, convert and render at
 * the same time without locks; a thread that makes the first converter while
 * another builds the registry waits for it. The registry is never released,
 * so a converter, also a moved-from one, keeps working in static destructors
 * at exit.
 *
 * Currencies too may be converted on any thread: a rate refresh, delivered on
 * the event loop of the thread that asked for it, changes each currency's
 * factor as one atomic word, so each conversion uses the old or the new rate
 * of each currency. Call UnitCategory::syncConversionTable() from one thread.
 */
class VELMORA_EXPORT Converter
{
public:
    /// A handle to the registry, which the first converter builds.
    Converter();
    /// Another handle to the registry.
    Converter(const Converter &other);
    /// Shares the registry with @p other, which goes on working as before.
    Converter(Converter &&other) noexcept;
    /// Releases this handle; the registry lives until the process exits.
    ~Converter();
    /// Makes this another handle to the registry.
    Converter &operator=(const Converter &other);
    /// Exchanges the handles of this converter and @p other.
    Converter &operator=(Converter &&other) noexcept;
    /// Exchanges the handles of this converter and @p other.
    void swap(Converter &other) noexcept { d.swap(other.d); }

    /// Converts @p value within the category of its unit; the target is
    /// looked up in that category only. A null value when that fails.
    Value convert(const Value &value, const QString &toUnit) const;
    /// Converts @p value into the unit of its category with the identifier
    /// @p toUnit; a null value when that fails.
    Value convert(const Value &value, UnitId toUnit) const;
    /// Converts @p value into @p toUnit, which must belong to the category of
    /// its unit; a null value when that fails.
    Value convert(const Value &value, const Unit &toUnit) const;

    /// The first category, in ascending identifier, that knows @p unit.
    UnitCategory categoryForUnit(const QString &unit) const;
    /// Every category in ascending identifier.
    QList<UnitCategory> categories() const;
    /// The first unit called @p unit, categories taken in ascending identifier.
    Unit unit(const QString &unit) const;
    /// The unit with the identifier @p unitId; a null unit when none has it.
    Unit unit(UnitId unitId) const;
    /// The first category whose name is exactly @p category.
    UnitCategory category(const QString &category) const;
    /// The category with the identifier @p categoryId; a null category for
    /// InvalidCategory or an identifier that no category has.
    UnitCategory category(CategoryId categoryId) const;

private:
    QExplicitlySharedDataPointer<ConverterPrivate> d;
};

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::Converter)
Q_DECLARE_METATYPE(Velmora::Converter)
