// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <vector>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "unit_p.h"

namespace Velmora
{

class UpdateJob;

enum UnitRole { PlainUnit, CommonUnit, DefaultUnit };

struct UnitWithRole {
    Unit unit;
    UnitRole role;
    // The unit's synonyms are static data that outlives every category.
    bool staticSynonyms = false;
};

class UnitPrivate;
class UnitCategory;

// A category's names, sorted as QString orders them (code units, then
// length), each with the unit it finds: one flat array instead of a map node
// per name. A name views its unit's synonym list; the category owns the units
// through its unit list.
//
// The names are split from the synonym lists when units are added, but
// sorted only when the category is first searched by name: most categories of
// a process never are, and the registry's own index is built from the names
// as they were added. The first search sorts under a lock; later ones read
// the sorted array without one.
class UnitsByName
{
public:
    // A name views its unit's synonyms; the unit is the one at @c position
    // in the owner's list. Sixteen bytes: the whole array is read in order.
    struct Entry {
        const char16_t *text;
        quint32 length;
        quint32 position;
        QStringView name() const { return QStringView(text, qsizetype(length)); }
    };
    // A name as added: the unit's position in the owner's list and the
    // name's place in that unit's synonyms.
    struct AddedName {
        quint32 unit;
        quint32 start;
        quint32 length;
    };
    // The names as added: a prepared table's own static array while a
    // category has only those, else a list of the category's own.
    class AddedNames
    {
    public:
        const AddedName *begin() const { return m_first; }
        const AddedName *end() const { return m_first + m_count; }
        std::size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        const AddedName &operator[](std::size_t i) const { return m_first[i]; }

    private:
        friend class UnitsByName;
        const AddedName *m_first = nullptr;
        std::size_t m_count = 0;
    };

    explicit UnitsByName(const QList<Unit> &units)
        : m_units(units)
    {
    }
    UnitsByName(const UnitsByName &) = delete;
    UnitsByName &operator=(const UnitsByName &) = delete;

    /// Splits the synonyms of the owner's units from @p firstUnit on; not
    /// while other threads search.
    void addNamesOf(qsizetype firstUnit);
    /// Takes the names of the owner's units from @p firstUnit on as
    /// addNamesOf() would split them, split beforehand; each name's unit
    /// counts from @p firstUnit. Names in static storage (@p staticNames),
    /// the first a list takes, are viewed instead of copied.
    void addSplitNames(qsizetype firstUnit, const AddedName *names, std::size_t count, bool staticNames = false);

    UnitPrivate *find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    Unit value(QStringView name) const { return Unit(find(name)); }
    qsizetype size() const { return qsizetype(entries().size()); }
    bool isEmpty() const { return m_added.empty(); }
    QStringList keys() const;
    std::vector<Entry>::const_iterator begin() const { return entries().cbegin(); }
    std::vector<Entry>::const_iterator end() const { return entries().cend(); }

    /// Every name in the order of addition, duplicates included.
    const AddedNames &addedNames() const { return m_added; }
    QStringView nameOf(const AddedName &added) const;
    UnitPrivate *unitOf(const AddedName &added) const { return UnitPrivate::get(m_units[added.unit]); }
    UnitPrivate *unitOf(const Entry &entry) const { return UnitPrivate::get(m_units[entry.position]); }

private:
    const std::vector<Entry> &entries() const;
    void sortNames() const;

    // Copies the viewed names into m_ownNames, to append to them.
    void ownNames();

    const QList<Unit> &m_units;
    AddedNames m_added;
    std::vector<AddedName> m_ownNames;
    mutable std::vector<Entry> m_entries;
    mutable std::atomic<bool> m_sorted{false};
    mutable std::mutex m_sortLock;
};

// A category's units by identifier, in ascending identifier.
class UnitsById
{
public:
    struct Entry {
        UnitId id;
        UnitPrivate *unit;
    };

    UnitPrivate *find(UnitId id) const;
    bool contains(UnitId id) const { return find(id) != nullptr; }
    Unit value(UnitId id) const { return Unit(find(id)); }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.cend(); }

    std::vector<Entry> m_entries;
};

inline QStringView UnitsByName::nameOf(const AddedName &added) const
{
    return QStringView(UnitPrivate::get(m_units[added.unit])->m_synonyms).mid(added.start, added.length);
}

// Whether converting @p number to @p result overflowed: a finite amount whose
// conversion overflows has no amount to give, and every conversion gives NaN
// then. Zero is the pole of the reciprocal and logarithmic units, whose
// infinite result is exact.
inline bool conversionOverflowed(double number, double result)
{
    return std::isinf(result) && std::isfinite(number) && number != 0;
}

class UnitCategoryPrivate : public QSharedData
{
public:
    // The handle of a category: UnitCategory's own constructor is private.
    static UnitCategory handle(UnitCategoryPrivate *category) { return UnitCategory(category); }

    UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    virtual ~UnitCategoryPrivate();

    virtual Value convert(const Value &value, const Unit &toUnit) const;
    virtual bool hasOnlineConversionTable() const { return false; }
    virtual UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod);

    // The three forms of UnitCategory::convert on a non-null category.
    Value convertTo(const Value &value, const Unit &toUnit) const;
    Value convertTo(const Value &value, QStringView toUnit) const;
    Value convertTo(const Value &value, UnitId toUnit) const;
    /// True when a unit equal to @p unit is one of m_units.
    bool hasEqualUnit(const Unit &unit) const;

    /// Adds units in order: each links to this category and enters its
    /// names (a later unit takes a shared name) and identifier; common and
    /// default units also join the common list, a default unit becomes the
    /// default.
    void addUnits(const UnitWithRole *units, std::size_t count);
    /// The same, with the units' names split and hashed beforehand
    /// (UnitsByName::addSplitNames()); @p hashes, given only with names in
    /// static storage, are kept for the registry, as are those names.
    void addUnits(const UnitWithRole *units, std::size_t count, const UnitsByName::AddedName *names,
                  const quint32 *hashes, std::size_t nameCount);

    bool operator==(const UnitCategoryPrivate &other) const { return m_id == other.m_id; }

    static const UnitCategoryPrivate *get(const UnitCategory &category);

    CategoryId m_id;
    QString m_name;
    QString m_description;
    Unit m_defaultUnit;
    QList<Unit> m_units;
    QList<Unit> m_mostCommonUnits;
    UnitsByName m_unitsByName{m_units};
    UnitsById m_unitsById;
    // StringIndex::hashOf() of each name of m_unitsByName.addedNames(), in
    // order, where the compiler computed them all; null otherwise.
    const quint32 *m_nameHashes = nullptr;
};

} // namespace Velmora
