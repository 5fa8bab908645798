// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/converter.h>

#include "categories_p.h"
#include "categorybuilder_p.h"
#include "converter_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"
#include "utf16text_p.h"
#include "value_p.h"

#include <algorithm>
#include <utility>

namespace Velmora
{

namespace
{

ConverterPrivate *buildRegistry()
{
    // Every text rendered now is in the language in force now.
    const CatalogueScope catalogue(translationDomain);
    // The registry's units are never deleted.
    UnitBlocks blocks;
    blocks.reserve(ConverterPrivate::expectedUnitCount, sizeof(UnitPrivate));
    auto *registry = new ConverterPrivate;
    for (const CategoryDefinition define : categoryDefinitions) {
        const UnitCategory category = define();
        registry->m_categories.insert(category.id(), category);
    }
    registry->finish();
    return registry;
}

// The process-wide registry, built once and thread-safely on first use and
// never released: a handle in static storage may still look up and convert
// while the program exits, after every other static is gone. The pointer
// keeps it reachable, so leak checkers do not count it.
ConverterPrivate *registry()
{
    static ConverterPrivate *const instance = [] {
        ConverterPrivate *built = buildRegistry();
        built->ref.ref();
        // A value that is not null needs the registry, so this comes first.
        registerValueConverters();
        return built;
    }();
    return instance;
}

} // namespace

ConverterPrivate *ConverterPrivate::instance()
{
    return registry();
}

UnitPrivate *ConverterPrivate::unit(QStringView name) const
{
    const NameEntry *found = byName().find(name);
    return found ? found->unit : nullptr;
}

UnitPrivate *ConverterPrivate::unit(UnitId id) const
{
    if (m_rangesById.empty())
        return m_byId.find(id);
    // The one category whose range can hold the identifier.
    auto range = std::upper_bound(m_rangesById.cbegin(), m_rangesById.cend(), id,
                                  [](UnitId key, const IdRange &r) { return key < r.first; });
    if (range == m_rangesById.cbegin() || id > (--range)->last)
        return nullptr;
    UnitPrivate *const found = range->category->m_unitsById.find(id);
    return found && found->isValid() ? found : nullptr;
}

namespace
{

// The category of the value's unit, when that unit is valid.
const UnitCategoryPrivate *sourceCategory(const Value &value)
{
    const ValuePrivate *v = ValuePrivate::get(value);
    return v && v->hasValidUnit() ? v->m_unit->m_category : nullptr;
}

} // namespace

Value ConverterPrivate::convert(const Value &value, const Unit &toUnit)
{
    if (!toUnit.isValid())
        return Value();
    const UnitCategoryPrivate *category = sourceCategory(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

Value ConverterPrivate::convert(const Value &value, QStringView toUnit)
{
    const UnitCategoryPrivate *category = sourceCategory(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

Value ConverterPrivate::convert(const Value &value, UnitId toUnit)
{
    const UnitCategoryPrivate *category = sourceCategory(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

void ConverterPrivate::NameIndex::reserve(qsizetype names)
{
    m_slots.reserve(std::size_t(names));
    m_entries.reserve(std::size_t(names));
}

// Inline into fillNameIndex(), its only caller: the call's own cost was a
// fifth of the function's.
inline int ConverterPrivate::NameIndex::positionOf(QStringView name, quint32 hash)
{
    const auto keyAt = [this](int position) { return m_entries[std::size_t(position)].first; };
    // reserve() made room for every name, so an empty slot is always found.
    int &position = m_slots.positionAt(m_slots.slotOf(name, hash, keyAt));
    if (position == StringIndex::empty) {
        position = int(m_entries.size());
        m_entries.push_back({name, NameEntry()});
    }
    return position;
}

const ConverterPrivate::NameEntry *ConverterPrivate::NameIndex::find(QStringView name) const
{
    const int position = m_slots.find(name, [this](int p) { return m_entries[std::size_t(p)].first; });
    return position == StringIndex::empty ? nullptr : &m_entries[std::size_t(position)].second;
}

void ConverterPrivate::buildNameIndex() const
{
    const std::lock_guard<std::mutex> lock(m_byNameLock);
    if (m_byNameBuilt.load(std::memory_order_relaxed))
        return;
    fillNameIndex();
    m_byNameBuilt.store(true, std::memory_order_release);
}

void ConverterPrivate::fillNameIndex() const
{
    qsizetype names = 0;
    for (const UnitCategory &category : std::as_const(m_categories))
        names += qsizetype(category.d->m_unitsByName.addedNames().size());
    // At most that many: growing step by step would rehash several times.
    m_byName.reserve(names);

    // Ascending identifier, as the searches go: the first category that
    // knows a name stays. Within a category a later unit takes a shared
    // name, so its names are walked backwards and only the first sight of a
    // name there counts; no category's names need sorting for this.
    std::vector<quint16> decidedBy(std::size_t(names), 0);
    quint16 ordinal = 0;
    for (const UnitCategory &category : std::as_const(m_categories)) {
        UnitCategoryPrivate *const c = category.d.data();
        ++ordinal;
        const UnitsByName &byName = c->m_unitsByName;
        const UnitsByName::AddedNames &added = byName.addedNames();
        // Hashed by the compiler where the names are the tables' own.
        const quint32 *const hashes = c->m_nameHashes;
        const Unit *const units = c->m_units.constData();
        for (std::size_t i = added.size(); i-- > 0;) {
            // What byName.nameOf() and unitOf() give, without clamping a
            // range that addNamesOf() made inside the list.
            UnitPrivate *const unit = UnitPrivate::get(units[added[i].unit]);
            const QStringView name = QStringView(unit->m_synonyms).sliced(added[i].start, added[i].length);
            const int position = hashes ? m_byName.positionOf(name, hashes[i]) : m_byName.positionOf(name);
            if (decidedBy[std::size_t(position)] == ordinal)
                continue;
            decidedBy[std::size_t(position)] = ordinal;
            NameEntry &entry = m_byName.at(position);
            if (!entry.category)
                entry.category = c;
            if (!entry.unit && unit->isValid())
                entry.unit = unit;
        }
    }
}

void ConverterPrivate::finish()
{
    for (const UnitCategory &category : std::as_const(m_categories)) {
        for (const Unit &unit : std::as_const(category.d->m_units))
            unit.d->m_ownedByRegistry = true;
    }

    // Each category's identifiers ascend, and categories usually hold
    // ranges of their own: taken by their first identifier, the categories'
    // own indexes answer for the registry, and no list of every unit is
    // needed.
    m_rangesById.reserve(std::size_t(m_categories.size()));
    for (const UnitCategory &category : std::as_const(m_categories)) {
        const std::vector<UnitsById::Entry> &entries = category.d->m_unitsById.m_entries;
        if (!entries.empty())
            m_rangesById.push_back({entries.front().id, entries.back().id, category.d.data()});
    }
    std::sort(m_rangesById.begin(), m_rangesById.end(),
              [](const IdRange &a, const IdRange &b) { return a.first < b.first; });
    const auto overlapping = [](const IdRange &a, const IdRange &b) { return a.last >= b.first; };
    if (std::adjacent_find(m_rangesById.begin(), m_rangesById.end(), overlapping) == m_rangesById.end())
        return;

    // Overlapping ranges: one list of the valid units, by ascending category
    // and a stable sort, so that of equal identifiers the first category's
    // comes first.
    m_rangesById.clear();
    std::vector<UnitsById::Entry> &byId = m_byId.m_entries;
    for (const UnitCategory &category : std::as_const(m_categories)) {
        for (const UnitsById::Entry &identified : category.d->m_unitsById) {
            if (identified.unit->isValid())
                byId.push_back(identified);
        }
    }
    std::stable_sort(byId.begin(), byId.end(),
                     [](const UnitsById::Entry &a, const UnitsById::Entry &b) { return a.id < b.id; });
    byId.erase(std::unique(byId.begin(), byId.end(),
                           [](const UnitsById::Entry &a, const UnitsById::Entry &b) { return a.id == b.id; }),
               byId.end());
}

Converter::Converter()
    : d(registry())
{
}

Converter::Converter(const Converter &other) = default;
// Every converter shares the one registry, so the moved-from one keeps it too.
Converter::Converter(Converter &&other) noexcept
    : d(other.d)
{
}
Converter::~Converter() = default;
Converter &Converter::operator=(const Converter &other) = default;

Converter &Converter::operator=(Converter &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

Value Converter::convert(const Value &value, QAnyStringView toUnit) const
{
    return ConverterPrivate::convert(value, Utf16Text(toUnit));
}

Value Converter::convert(const Value &value, UnitId toUnit) const
{
    return ConverterPrivate::convert(value, toUnit);
}

Value Converter::convert(const Value &value, const Unit &toUnit) const
{
    return ConverterPrivate::convert(value, toUnit);
}

UnitCategory Converter::categoryForUnit(QAnyStringView unit) const
{
    const ConverterPrivate::NameEntry *found = d->byName().find(Utf16Text(unit));
    return found ? UnitCategory(found->category) : UnitCategory();
}

QList<UnitCategory> Converter::categories() const
{
    return d->m_categories.values();
}

Unit Converter::unit(QAnyStringView unit) const
{
    return Unit(d->unit(Utf16Text(unit)));
}

Unit Converter::unit(UnitId unitId) const
{
    return Unit(d->unit(unitId));
}

UnitCategory Converter::category(QAnyStringView category) const
{
    for (const UnitCategory &candidate : d->m_categories) {
        if (QAnyStringView::equal(candidate.name(), category))
            return candidate;
    }
    return UnitCategory();
}

UnitCategory Converter::category(CategoryId categoryId) const
{
    return d->m_categories.value(categoryId);
}

} // namespace Velmora
