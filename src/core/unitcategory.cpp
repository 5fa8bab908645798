// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "unit_p.h"
#include "unitcategory_p.h"
#include "value_p.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cmath>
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
    // A finite amount whose conversion overflows has no amount to give.
    if (std::isinf(result.number()) && std::isfinite(value.number()))
        return Value(qQNaN(), toUnit);
    return result;
}

Value UnitCategoryPrivate::convertTo(const Value &value, const QString &toUnit) const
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
    QStringView name;
    std::size_t unit;
};

quint64 prefixOf(QStringView name)
{
    if (name.size() >= 4) {
        // One load; the first code unit goes to the top.
        const quint64 word = qFromLittleEndian<quint64>(name.utf16());
        return (word << 48) | ((word << 16) & 0x0000ffff00000000ull) | ((word >> 16) & 0x00000000ffff0000ull)
            | (word >> 48);
    }
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < name.size() ? name.utf16()[i] : 0u);
    return prefix;
}

// The position of the first ';' at or after @p from, or @p length. Four
// code units per step: a search call per part cost more than the names.
qsizetype nextSeparator(const char16_t *text, qsizetype from, qsizetype length)
{
    constexpr quint64 separators = 0x003b003b003b003bull;
    constexpr quint64 ones = 0x0001000100010001ull;
    constexpr quint64 highs = 0x8000800080008000ull;
    qsizetype i = from;
    for (; i + 4 <= length; i += 4) {
        // Code unit k of the four in lane k, whatever the byte order.
        const quint64 x = qFromLittleEndian<quint64>(text + i) ^ separators;
        // Nonzero when a code unit of x is zero, that is, a ';'; its lowest
        // bit marks the first (a borrow only marks lanes above a zero one).
        const quint64 found = (x - ones) & ~x & highs;
        if (found)
            return i + qsizetype(qCountTrailingZeroBits(found) / 16);
    }
    while (i < length && text[i] != u';')
        ++i;
    return i;
}

// QString's order (code units, then length), then the order of addition.
// A function object, so that the sort inlines it.
struct LessName {
    bool operator()(const NameOfUnit &a, const NameOfUnit &b) const;
};

inline bool LessName::operator()(const NameOfUnit &a, const NameOfUnit &b) const
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    const char16_t *x = a.name.utf16();
    const char16_t *y = b.name.utf16();
    const qsizetype n = std::min(a.name.size(), b.name.size());
    for (qsizetype i = 4; i < n; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i];
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    return a.unit < b.unit;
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
    std::vector<NameOfUnit> names;
    names.reserve(count * 4);
    std::vector<UnitsById::Entry> byId;
    byId.reserve(count);
    m_units.reserve(m_units.size() + qsizetype(count));
    m_mostCommonUnits.reserve(m_mostCommonUnits.size()
                              + qsizetype(std::count_if(units, units + count, [](const UnitWithRole &unit) {
                                    return unit.role != PlainUnit;
                                })));
    for (std::size_t i = 0; i < count; ++i) {
        const Unit &unit = units[i].unit;
        unit.d->m_category = this;
        unit.d->m_staticSynonyms = units[i].staticSynonyms;
        // Split at every ';', empty parts dropped.
        const QStringView synonyms = unit.d->m_synonyms;
        const char16_t *const text = synonyms.utf16();
        const qsizetype length = synonyms.size();
        for (qsizetype start = 0; start <= length;) {
            const qsizetype end = nextSeparator(text, start, length);
            if (end > start) {
                const QStringView name(text + start, end - start);
                names.push_back({prefixOf(name), name, i});
            }
            start = end + 1;
        }
        byId.push_back({unit.id(), unit.d.data()});
        m_units.append(unit);
        if (units[i].role != PlainUnit)
            m_mostCommonUnits.append(unit);
        if (units[i].role == DefaultUnit)
            m_defaultUnit = unit;
    }

    // Of equal names the unit added last wins, also across calls.
    std::sort(names.begin(), names.end(), LessName());
    std::vector<UnitsByName::Entry> byName;
    byName.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool sameAsNext = i + 1 < names.size() && names[i].prefix == names[i + 1].prefix
            && names[i].name == names[i + 1].name;
        if (sameAsNext)
            continue;
        byName.push_back({names[i].name, units[names[i].unit].unit.d.data()});
    }
    // A later equal identifier replaces, as the names do. Tables list their
    // units in ascending identifier, so the sort is mostly skipped.
    const auto lessId = [](const UnitsById::Entry &a, const UnitsById::Entry &b) { return a.id < b.id; };
    if (!std::is_sorted(byId.begin(), byId.end(), lessId))
        std::stable_sort(byId.begin(), byId.end(), lessId);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < byId.size(); ++i) {
        if (i + 1 < byId.size() && byId[i].id == byId[i + 1].id)
            continue;
        byId[kept++] = byId[i];
    }
    byId.resize(kept);

    m_unitsByName.m_entries = mergeReplacing(std::move(m_unitsByName.m_entries), std::move(byName),
                                             [](const UnitsByName::Entry &a, const UnitsByName::Entry &b) {
                                                 return a.name < b.name;
                                             });
    m_unitsById.m_entries = mergeReplacing(std::move(m_unitsById.m_entries), std::move(byId),
                                           [](const UnitsById::Entry &a, const UnitsById::Entry &b) {
                                               return a.id < b.id;
                                           });
}

UnitPrivate *UnitsByName::find(QStringView name) const
{
    const auto found = std::lower_bound(m_entries.cbegin(), m_entries.cend(), name,
                                        [](const Entry &entry, QStringView key) { return entry.name < key; });
    return found != m_entries.cend() && found->name == name ? found->unit : nullptr;
}

QStringList UnitsByName::keys() const
{
    QStringList keys;
    keys.reserve(size());
    // A key views its unit's list: one of static data may be handed out as
    // it is, others are copied, since the list may outlive the category.
    for (const Entry &entry : m_entries)
        keys.append(entry.unit->m_staticSynonyms ? QString::fromRawData(entry.name.data(), entry.name.size())
                                                 : entry.name.toString());
    return keys;
}

UnitPrivate *UnitsById::find(UnitId id) const
{
    const auto found = std::lower_bound(m_entries.cbegin(), m_entries.cend(), id,
                                        [](const Entry &entry, UnitId key) { return entry.id < key; });
    return found != m_entries.cend() && found->id == id ? found->unit : nullptr;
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
