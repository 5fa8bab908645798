// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <vector>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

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
class UnitsByName
{
public:
    struct Entry {
        QStringView name;
        UnitPrivate *unit;
    };

    UnitPrivate *find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    Unit value(QStringView name) const { return Unit(find(name)); }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QStringList keys() const;
    std::vector<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.cend(); }

    std::vector<Entry> m_entries;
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

    bool operator==(const UnitCategoryPrivate &other) const { return m_id == other.m_id; }

    static const UnitCategoryPrivate *get(const UnitCategory &category);

    CategoryId m_id;
    QString m_name;
    QString m_description;
    Unit m_defaultUnit;
    UnitsByName m_unitsByName;
    UnitsById m_unitsById;
    QList<Unit> m_units;
    QList<Unit> m_mostCommonUnits;
};

} // namespace Velmora
