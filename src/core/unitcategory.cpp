#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "unit_p.h"
#include "unitcategory_p.h"
#include "value_p.h"

namespace Velmora
{

UnitCategoryPrivate::UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : m_id(id)
    , m_name(name)
    , m_description(description)
{
}

UnitCategoryPrivate::~UnitCategoryPrivate() = default;

namespace
{

bool hasValidUnit(const Value &value)
{
    const ValuePrivate *v = ValuePrivate::get(value);
    return v && v->m_unit && v->m_unit->isValid();
}

} // namespace

Value UnitCategoryPrivate::convert(const Value &value, const Unit &toUnit) const
{
    const ValuePrivate *v = ValuePrivate::get(value);
    const double inBase = v && v->m_unit ? v->m_unit->toDefault(v->m_number) : 0.0;
    return Value(toUnit.d ? toUnit.d->fromDefault(inBase) : 0.0, toUnit);
}

bool UnitCategoryPrivate::hasEqualUnit(const Unit &unit) const
{
    // A unit added here is in m_units; only others need the scan.
    return (unit.d && unit.d->m_category == this) || m_units.contains(unit);
}

Value UnitCategoryPrivate::convertTo(const Value &value, const Unit &toUnit) const
{
    if (!hasValidUnit(value) || !hasEqualUnit(toUnit))
        return Value();
    return convert(value, toUnit);
}

Value UnitCategoryPrivate::convertTo(const Value &value, const QString &toUnit) const
{
    if (toUnit.isEmpty())
        return hasValidUnit(value) ? convertTo(value, m_defaultUnit) : Value();
    const auto found = m_unitsByName.constFind(toUnit);
    if (found == m_unitsByName.cend() || !hasValidUnit(value))
        return Value();
    return convertTo(value, found.value());
}

Value UnitCategoryPrivate::convertTo(const Value &value, UnitId toUnit) const
{
    const auto found = m_unitsById.constFind(toUnit);
    if (found == m_unitsById.cend() || !hasValidUnit(value))
        return Value();
    return convertTo(value, found.value());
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
        if (end > start) {
            // Most units list their symbol or description among their names:
            // those keys share the unit's text instead of a copy of their own.
            const QStringView name = QStringView(synonyms).sliced(start, end - start);
            if (name == unit.d->m_symbol)
                m_unitsByName.insert(unit.d->m_symbol, unit);
            else if (name == unit.d->m_description)
                m_unitsByName.insert(unit.d->m_description, unit);
            else
                m_unitsByName.insert(synonyms.mid(start, end - start), unit);
        }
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
    return d ? d->convertTo(value, toUnit) : Value();
}

Value UnitCategory::convert(const Value &value, const QString &toUnit) const
{
    return d ? d->convertTo(value, toUnit) : Value();
}

Value UnitCategory::convert(const Value &value, UnitId toUnit) const
{
    return d ? d->convertTo(value, toUnit) : Value();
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
