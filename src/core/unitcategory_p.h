#pragma once

#include <QList>
#include <QMap>
#include <QSharedData>
#include <QString>

#include <chrono>
#include <cstddef>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/value.h>

namespace Velmora
{

class UpdateJob;

enum UnitRole { PlainUnit, CommonUnit, DefaultUnit };

struct UnitWithRole {
    Unit unit;
    UnitRole role;
};

class UnitCategoryPrivate : public QSharedData
{
public:
    UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    virtual ~UnitCategoryPrivate();

    virtual Value convert(const Value &value, const Unit &toUnit) const;
    virtual bool hasOnlineConversionTable() const { return false; }
    virtual UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod);

    // The three forms of UnitCategory::convert on a non-null category.
    Value convertTo(const Value &value, const Unit &toUnit) const;
    Value convertTo(const Value &value, const QString &toUnit) const;
    Value convertTo(const Value &value, UnitId toUnit) const;
    /// True when a unit equal to @p unit is one of m_units.
    bool hasEqualUnit(const Unit &unit) const;

    /// Adds units in order: each links to this category and enters its
    /// names (a later unit takes a shared name) and identifier; common and
    /// default units also join the common list, a default unit becomes the
    /// default.
    void addUnits(const UnitWithRole *units, std::size_t count);

    bool operator==(const UnitCategoryPrivate &other) const { return m_id == other.m_id; }

    CategoryId m_id;
    QString m_name;
    QString m_description;
    Unit m_defaultUnit;
    QMap<QString, Unit> m_unitsByName;
    QMap<UnitId, Unit> m_unitsById;
    QList<Unit> m_units;
    QList<Unit> m_mostCommonUnits;
};

} // namespace Velmora
