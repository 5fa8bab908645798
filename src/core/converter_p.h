// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QMap>
#include <QSharedData>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include "stringindex_p.h"
#include "unitcategory_p.h"

#include <atomic>
#include <mutex>

namespace Velmora
{

class UnitPrivate;
class UnitCategoryPrivate;

class ConverterPrivate : public QSharedData
{
public:
    // What a search over the categories in ascending identifier finds for a
    // name: the first category that knows it, and the first valid unit under
    // it (possibly in a later category).
    struct NameEntry {
        UnitCategoryPrivate *category = nullptr;
        UnitPrivate *unit = nullptr;
    };

    /// The process-wide registry, built on first use and never released.
    static ConverterPrivate *instance();
    /// A little more than the number of units the tables hold (a test keeps
    /// it so): room for them all is reserved in one block.
    static constexpr std::size_t expectedUnitCount = 544;

    /// The first valid unit of that name or identifier; null when none.
    UnitPrivate *unit(QStringView name) const;
    UnitPrivate *unit(UnitId id) const;

    // Converter::convert, for callers without a handle.
    static Value convert(const Value &value, const Unit &toUnit);
    static Value convert(const Value &value, QStringView toUnit);
    static Value convert(const Value &value, UnitId toUnit);

    /// Marks every unit as the registry's and prepares the search by
    /// identifier over m_categories; called once, when the registry is built.
    void finish();

    QMap<CategoryId, UnitCategory> m_categories;
    // Not owning: the categories own their units, and the indexes are never
    // changed after the registry is built.
    // Every name of the registry once: open addressing over a power-of-two
    // table of positions in one array, filled in one pass (a
    // QHash spent more on its bookkeeping than the rest of the index cost).
    // Names view the categories' names, which live as long as the registry.
    class NameIndex
    {
    public:
        void reserve(qsizetype names);
        /// The position of @p name, added with an empty entry when new.
        int positionOf(QStringView name) { return positionOf(name, StringIndex::hashOf(name)); }
        /// The same, with @p hash being StringIndex::hashOf(name).
        int positionOf(QStringView name, quint32 hash);
        NameEntry &at(int position) { return m_entries[std::size_t(position)].second; }
        const NameEntry *find(QStringView name) const;

    private:
        StringIndex m_slots;
        std::vector<std::pair<QStringView, NameEntry>> m_entries;
    };
    /// The index of every name, built by the first search by name: most
    /// processes never search the registry by name (the reading layer keeps
    /// an index of its own), and building it was a third of a start-up.
    const NameIndex &byName() const
    {
        if (!m_byNameBuilt.load(std::memory_order_acquire))
            buildNameIndex();
        return m_byName;
    }
    /// Whether a search by name has built the index yet.
    bool hasNameIndex() const { return m_byNameBuilt.load(std::memory_order_acquire); }

    // The categories' ranges of identifiers, by ascending first identifier,
    // where no two overlap; empty otherwise.
    struct IdRange {
        UnitId first;
        UnitId last;
        const UnitCategoryPrivate *category;
    };
    std::vector<IdRange> m_rangesById;
    // Where ranges overlap: the first valid unit of each identifier, in
    // ascending identifier.
    UnitsById m_byId;

private:
    void buildNameIndex() const;
    void fillNameIndex() const;

    // Filled once, under m_byNameLock, before m_byNameBuilt is set; read
    // without the lock after that.
    mutable NameIndex m_byName;
    mutable std::atomic<bool> m_byNameBuilt{false};
    mutable std::mutex m_byNameLock;
};

} // namespace Velmora
