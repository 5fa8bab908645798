// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "unit_p.h"
#include "unitcategory_p.h"
#include "utf16text_p.h"
#include "utf16words_p.h"
#include "value_p.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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
    return v && v->hasValidUnit();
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
    Value result = convert(value, toUnit);
    if (conversionOverflowed(value.number(), result.number()))
        return Value(qQNaN(), toUnit);
    return result;
}

Value UnitCategoryPrivate::convertTo(const Value &value, QStringView toUnit) const
{
    if (toUnit.isEmpty())
        return hasValidUnit(value) ? convertTo(value, m_defaultUnit) : Value();
    UnitPrivate *const found = m_unitsByName.find(toUnit);
    if (!found || !hasValidUnit(value))
        return Value();
    return convertTo(value, Unit(found));
}

Value UnitCategoryPrivate::convertTo(const Value &value, UnitId toUnit) const
{
    UnitPrivate *const found = m_unitsById.find(toUnit);
    if (!found || !hasValidUnit(value))
        return Value();
    return convertTo(value, Unit(found));
}

UpdateJob *UnitCategoryPrivate::syncConversionTable(std::chrono::seconds)
{
    return nullptr;
}

namespace
{

struct NameOfUnit {
    // The first four code units, most significant first: orders most pairs
    // of names as QString's operator< does, with one integer comparison.
    quint64 prefix;
    const char16_t *text;
    quint32 length;
    quint32 added; // the index into the added names
};

// QString's order (code units, then length), then the order of addition.
// A function object, so that the sort inlines it.
struct LessName {
    bool operator()(const NameOfUnit &a, const NameOfUnit &b) const;
};

inline bool LessName::operator()(const NameOfUnit &a, const NameOfUnit &b) const
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    const quint32 n = std::min(a.length, b.length);
    for (quint32 i = 4; i < n; ++i) {
        if (a.text[i] != b.text[i])
            return a.text[i] < b.text[i];
    }
    if (a.length != b.length)
        return a.length < b.length;
    return a.added < b.added;
}

// Merges two sorted runs without equal entries inside either; of equal
// entries the one of @p later is kept.
template<typename Entry, typename Less>
std::vector<Entry> mergeReplacing(std::vector<Entry> earlier, std::vector<Entry> later, Less less)
{
    if (earlier.empty())
        return later;
    std::vector<Entry> merged;
    merged.reserve(earlier.size() + later.size());
    auto a = earlier.begin();
    auto b = later.begin();
    while (a != earlier.end() || b != later.end()) {
        if (b == later.end() || (a != earlier.end() && less(*a, *b))) {
            merged.push_back(std::move(*a++));
        } else {
            if (a != earlier.end() && !less(*b, *a))
                ++a;
            merged.push_back(std::move(*b++));
        }
    }
    return merged;
}

} // namespace

void UnitCategoryPrivate::addUnits(const UnitWithRole *units, std::size_t count)
{
    addUnits(units, count, nullptr, nullptr, 0);
}

void UnitCategoryPrivate::addUnits(const UnitWithRole *units, std::size_t count, const UnitsByName::AddedName *names,
                                   const quint32 *hashes, std::size_t nameCount)
{
    std::vector<UnitsById::Entry> byId;
    byId.reserve(count);
    const qsizetype firstUnit = m_units.size();
    // Sized once and filled in place: appending one by one cost more than
    // the rest of the loop.
    m_units.resize(firstUnit + qsizetype(count));
    Unit *const added = m_units.data() + firstUnit;
    m_mostCommonUnits.reserve(m_mostCommonUnits.size()
                              + qsizetype(std::count_if(units, units + count, [](const UnitWithRole &unit) {
                                    return unit.role != PlainUnit;
                                })));
    for (std::size_t i = 0; i < count; ++i) {
        const Unit &unit = units[i].unit;
        UnitPrivate *const d = unit.d.data();
        d->m_category = this;
        d->m_staticSynonyms = units[i].staticSynonyms;
        byId.push_back({d->m_id, d});
        // The handle's pointer, assigned inline.
        added[i].d = unit.d;
        if (units[i].role != PlainUnit)
            m_mostCommonUnits.append(unit);
        if (units[i].role == DefaultUnit)
            m_defaultUnit = unit;
    }
    // The hashes stay true only while they cover every name.
    m_nameHashes = names && m_unitsByName.isEmpty() ? hashes : nullptr;
    if (names)
        m_unitsByName.addSplitNames(firstUnit, names, nameCount, hashes != nullptr);
    else
        m_unitsByName.addNamesOf(firstUnit);

    // A later equal identifier replaces, as the names do. Tables list their
    // units in ascending identifier, so the sort is mostly skipped.
    const auto lessId = [](const UnitsById::Entry &a, const UnitsById::Entry &b) { return a.id < b.id; };
    const auto notAscending = [](const UnitsById::Entry &a, const UnitsById::Entry &b) { return !(a.id < b.id); };
    // Strictly ascending, the common case: nothing to sort or drop.
    if (std::adjacent_find(byId.begin(), byId.end(), notAscending) != byId.end()) {
        std::stable_sort(byId.begin(), byId.end(), lessId);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < byId.size(); ++i) {
            if (i + 1 < byId.size() && byId[i].id == byId[i + 1].id)
                continue;
            byId[kept++] = byId[i];
        }
        byId.resize(kept);
    }

    m_unitsById.m_entries = mergeReplacing(std::move(m_unitsById.m_entries), std::move(byId),
                                           [](const UnitsById::Entry &a, const UnitsById::Entry &b) {
                                               return a.id < b.id;
                                           });
}

void UnitsByName::ownNames()
{
    if (m_added.m_first != m_ownNames.data())
        m_ownNames.assign(m_added.begin(), m_added.end());
}

void UnitsByName::addSplitNames(qsizetype firstUnit, const AddedName *names, std::size_t count, bool staticNames)
{
    if (staticNames && firstUnit == 0 && m_added.empty()) {
        // The prepared tables live as long as the process: viewed, not copied.
        m_added.m_first = names;
        m_added.m_count = count;
    } else {
        ownNames();
        const std::size_t first = m_ownNames.size();
        // Copied as one block: one push_back per name showed in a translated
        // start-up.
        m_ownNames.insert(m_ownNames.end(), names, names + count);
        if (firstUnit != 0) {
            for (std::size_t i = first; i < m_ownNames.size(); ++i)
                m_ownNames[i].unit += quint32(firstUnit);
        }
        m_added.m_first = m_ownNames.data();
        m_added.m_count = m_ownNames.size();
    }
    m_entries.clear();
    m_sorted.store(false, std::memory_order_relaxed);
}

void UnitsByName::addNamesOf(qsizetype firstUnit)
{
    ownNames();
    // About four names a unit; one reservation instead of several growths.
    m_ownNames.reserve(m_ownNames.size() + 4 * std::size_t(m_units.size() - firstUnit));
    for (qsizetype u = firstUnit; u < m_units.size(); ++u) {
        // Split at every ';', empty parts dropped. Positions fit 32 bits: a
        // list that long is no list of names, and is not searched.
        const QStringView synonyms = UnitPrivate::get(m_units[u])->m_synonyms;
        if (synonyms.size() > std::numeric_limits<quint32>::max())
            continue;
        const char16_t *const text = synonyms.utf16();
        const qsizetype length = synonyms.size();
        for (qsizetype start = 0; start <= length;) {
            const qsizetype end = Utf16Words::nextSeparator(text, start, length);
            if (end > start)
                m_ownNames.push_back({quint32(u), quint32(start), quint32(end - start)});
            start = end + 1;
        }
    }
    m_added.m_first = m_ownNames.data();
    m_added.m_count = m_ownNames.size();
    m_entries.clear();
    m_sorted.store(false, std::memory_order_relaxed);
}

const std::vector<UnitsByName::Entry> &UnitsByName::entries() const
{
    if (!m_sorted.load(std::memory_order_acquire))
        sortNames();
    return m_entries;
}

void UnitsByName::sortNames() const
{
    const std::lock_guard<std::mutex> lock(m_sortLock);
    if (m_sorted.load(std::memory_order_relaxed))
        return;
    // The added names come unit by unit: each unit's list is looked up once.
    std::vector<NameOfUnit> names(m_added.size());
    const char16_t *synonyms = nullptr;
    quint32 unitOfSynonyms = std::numeric_limits<quint32>::max();
    for (std::size_t i = 0; i < m_added.size(); ++i) {
        const AddedName &added = m_added[i];
        if (added.unit != unitOfSynonyms) {
            unitOfSynonyms = added.unit;
            synonyms = reinterpret_cast<const char16_t *>(
                UnitPrivate::get(m_units[qsizetype(added.unit)])->m_synonyms.constData());
        }
        const char16_t *const text = synonyms + added.start;
        names[i] = {Utf16Words::prefixOf(QStringView(text, qsizetype(added.length))), text, added.length, quint32(i)};
    }
    std::sort(names.begin(), names.end(), LessName());

    // Of equal names, now next to each other, the unit added last wins.
    std::vector<Entry> byName;
    byName.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const NameOfUnit &name = names[i];
        if (i + 1 < names.size()) {
            const NameOfUnit &next = names[i + 1];
            if (next.prefix == name.prefix && next.length == name.length
                && std::equal(name.text + std::min<quint32>(4, name.length), name.text + name.length,
                              next.text + std::min<quint32>(4, name.length)))
                continue;
        }
        byName.push_back({name.text, name.length, m_added[name.added].unit});
    }
    m_entries = std::move(byName);
    m_sorted.store(true, std::memory_order_release);
}

UnitPrivate *UnitsByName::find(QStringView name) const
{
    const std::vector<Entry> &sorted = entries();
    const auto found = std::lower_bound(sorted.cbegin(), sorted.cend(), name,
                                        [](const Entry &entry, QStringView key) { return entry.name() < key; });
    return found != sorted.cend() && found->name() == name ? unitOf(*found) : nullptr;
}

QStringList UnitsByName::keys() const
{
    QStringList keys;
    keys.reserve(size());
    // A key views its unit's list: one of static data may be handed out as
    // it is, others are copied, since the list may outlive the category.
    for (const Entry &entry : entries())
        keys.append(unitOf(entry)->m_staticSynonyms
                        ? QString::fromRawData(reinterpret_cast<const QChar *>(entry.text), qsizetype(entry.length))
                        : entry.name().toString());
    return keys;
}

UnitPrivate *UnitsById::find(UnitId id) const
{
    const auto found = std::lower_bound(m_entries.cbegin(), m_entries.cend(), id,
                                        [](const Entry &entry, UnitId key) { return entry.id < key; });
    return found != m_entries.cend() && found->id == id ? found->unit : nullptr;
}

const UnitCategoryPrivate *UnitCategoryPrivate::get(const UnitCategory &category)
{
    return category.d.data();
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

bool UnitCategory::hasUnit(QAnyStringView name) const
{
    return d && d->m_unitsByName.contains(Utf16Text(name));
}

Unit UnitCategory::unit(QAnyStringView name) const
{
    return d ? d->m_unitsByName.value(Utf16Text(name)) : Unit();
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

Value UnitCategory::convert(const Value &value, QAnyStringView toUnit) const
{
    return d ? d->convertTo(value, Utf16Text(toUnit)) : Value();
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
