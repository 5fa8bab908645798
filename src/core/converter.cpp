#include <Velmora/converter.h>

#include "categories_p.h"
#include "converter_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

namespace Velmora
{

namespace
{

// The definitions in the order they are built; each is filed under its own id.
using CategoryDefinition = UnitCategory (*)();
const CategoryDefinition categoryDefinitions[] = {
    makeLengthCategory,
    makeAreaCategory,
    makeVolumeCategory,
    makeTemperatureCategory,
    makeSpeedCategory,
    makeMassCategory,
    makePressureCategory,
    makeEnergyCategory,
    makeCurrencyCategory,
    makePowerCategory,
    makeTimeCategory,
    makeFuelEfficiencyCategory,
    makeDensityCategory,
    makeWeightPerAreaCategory,
    makeAccelerationCategory,
    makeForceCategory,
    makeAngleCategory,
    makeFrequencyCategory,
    makeThermalConductivityCategory,
    makeThermalFluxDensityCategory,
    makeThermalGenerationCategory,
    makeVoltageCategory,
    makeElectricalCurrentCategory,
    makeResistanceCategory,
    makePermeabilityCategory,
    makeBinaryDataCategory,
};

ConverterPrivate *buildRegistry()
{
    auto *registry = new ConverterPrivate;
    for (const CategoryDefinition define : categoryDefinitions) {
        const UnitCategory category = define();
        registry->m_categories.insert(category.id(), category);
    }
    return registry;
}

// The process-wide registry, built once and thread-safely on first use and
// released at exit by this handle.
const QExplicitlySharedDataPointer<ConverterPrivate> &registry()
{
    static const QExplicitlySharedDataPointer<ConverterPrivate> instance(buildRegistry());
    return instance;
}

} // namespace

Converter::Converter()
    : d(registry())
{
}

Converter::Converter(const Converter &other) = default;
Converter::Converter(Converter &&other) noexcept = default;
Converter::~Converter() = default;
Converter &Converter::operator=(const Converter &other) = default;

Converter &Converter::operator=(Converter &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

Value Converter::convert(const Value &value, const QString &toUnit) const
{
    const Unit unit = value.unit();
    if (!unit.isValid())
        return Value();
    return unit.category().convert(value, toUnit);
}

Value Converter::convert(const Value &value, UnitId toUnit) const
{
    const Unit unit = value.unit();
    if (!unit.isValid())
        return Value();
    return unit.category().convert(value, toUnit);
}

Value Converter::convert(const Value &value, const Unit &toUnit) const
{
    if (!toUnit.isValid())
        return Value();
    const Unit unit = value.unit();
    if (!unit.isValid())
        return Value();
    return unit.category().convert(value, toUnit);
}

UnitCategory Converter::categoryForUnit(const QString &unit) const
{
    for (const UnitCategory &category : d->m_categories) {
        if (category.hasUnit(unit))
            return category;
    }
    return UnitCategory();
}

QList<UnitCategory> Converter::categories() const
{
    return d->m_categories.values();
}

Unit Converter::unit(const QString &unit) const
{
    for (const UnitCategory &category : d->m_categories) {
        const Unit found = category.unit(unit);
        if (found.isValid())
            return found;
    }
    return Unit();
}

Unit Converter::unit(UnitId unitId) const
{
    for (const UnitCategory &category : d->m_categories) {
        const Unit found = category.unit(unitId);
        if (found.isValid())
            return found;
    }
    return Unit();
}

UnitCategory Converter::category(const QString &category) const
{
    for (const UnitCategory &candidate : d->m_categories) {
        if (candidate.name() == category)
            return candidate;
    }
    return UnitCategory();
}

UnitCategory Converter::category(CategoryId categoryId) const
{
    return d->m_categories.value(categoryId);
}

} // namespace Velmora
