#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "unit_p.h"
#include "unitcategory_p.h"

namespace Velmora
{

UnitCategoryPrivate::UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : m_id(id)
    , m_name(name)
    , m_description(description)
{
}

UnitCategoryPrivate::~UnitCategoryPrivate() = default;

Value UnitCategoryPrivate::convert(const Value &value, const Unit &toUnit) const
{
    const double inBase = value.unit().toDefault(value.number());
    return Value(toUnit.fromDefault(inBase), toUnit);
}

UpdateJob *UnitCategoryPrivate::syncConversionTable(std::chrono::seconds)
{
    return nullptr;
}

void UnitCategoryPrivate::addUnit(const Unit &unit)
{
    unit.d->m_category = this;
    const QString &synonyms = unit.d->m_synonyms;
    qsizetype start = 0;
    while (start <= synonyms.size()) {
        qsizetype end = synonyms.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = synonyms.size();
        if (end > start)
            m_unitsByName.insert(synonyms.mid(start, end - start), unit);
        start = end + 1;
    }
    m_unitsById.insert(unit.id(), unit);
    m_units.append(unit);
}

void UnitCategoryPrivate::addCommonUnit(const Unit &unit)
{
    addUnit(unit);
    m_mostCommonUnits.append(unit);
}

void UnitCategoryPrivate::addDefaultUnit(const Unit &unit)
{
    addCommonUnit(unit);
    m_defaultUnit = unit;
}

UnitCategory::UnitCategory() = default;
UnitCategory::UnitCategory(const UnitCategory &other) = default;
UnitCategory::UnitCategory(UnitCategory &&other) noexcept = default;
UnitCategory::~UnitCategory() = default;
UnitCategory &UnitCategory::operator=(const UnitCategory &other) = default;

UnitCategory &UnitCategory::operator=(UnitCategory &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

UnitCategory::UnitCategory(UnitCategoryPrivate *dd)
    : d(dd)
{
}

bool UnitCategory::isNull() const
{
    return !d;
}

CategoryId UnitCategory::id() const
{
    return d ? d->m_id : InvalidCategory;
}

QString UnitCategory::name() const
{
    return d ? d->m_name : QString();
}

QString UnitCategory::description() const
{
    return d ? d->m_description : QString();
}

QList<Unit> UnitCategory::units() const
{
    return d ? d->m_units : QList<Unit>();
}

QList<Unit> UnitCategory::mostCommonUnits() const
{
    return d ? d->m_mostCommonUnits : QList<Unit>();
}

QStringList UnitCategory::allUnits() const
{
    return d ? d->m_unitsByName.keys() : QStringList();
}

bool UnitCategory::hasUnit(const QString &name) const
{
    return d && d->m_unitsByName.contains(name);
}

Unit UnitCategory::unit(const QString &name) const
{
    return d ? d->m_unitsByName.value(name) : Unit();
}

Unit UnitCategory::unit(UnitId id) const
{
    return d ? d->m_unitsById.value(id) : Unit();
}

Unit UnitCategory::defaultUnit() const
{
    return d ? d->m_defaultUnit : Unit();
}

Value UnitCategory::convert(const Value &value, const Unit &toUnit) const
{
    if (!d || !value.unit().isValid())
        return Value();
    if (!d->m_units.contains(toUnit))
        return Value();
    return d->convert(value, toUnit);
}

Value UnitCategory::convert(const Value &value, const QString &toUnit) const
{
    if (!d)
        return Value();
    const auto found = toUnit.isEmpty() ? d->m_unitsByName.cend() : d->m_unitsByName.constFind(toUnit);
    if (!toUnit.isEmpty() && found == d->m_unitsByName.cend())
        return Value();
    if (!value.unit().isValid())
        return Value();
    return convert(value, toUnit.isEmpty() ? d->m_defaultUnit : found.value());
}

Value UnitCategory::convert(const Value &value, UnitId toUnit) const
{
    if (!d)
        return Value();
    const auto found = d->m_unitsById.constFind(toUnit);
    if (found == d->m_unitsById.cend() || !value.unit().isValid())
        return Value();
    return convert(value, found.value());
}

bool UnitCategory::hasOnlineConversionTable() const
{
    return d && d->hasOnlineConversionTable();
}

UpdateJob *UnitCategory::syncConversionTable(std::chrono::seconds updateSkipPeriod) const
{
    return d ? d->syncConversionTable(updateSkipPeriod) : nullptr;
}

bool UnitCategory::operator==(const UnitCategory &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    return *d == *other.d;
}

bool UnitCategory::operator!=(const UnitCategory &other) const
{
    return !(*this == other);
}

} // namespace Velmora
