// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QSharedData>

#include <cstddef>

#include <Velmora/unit.h>
#include <Velmora/value.h>

#include "unit_p.h"

namespace Velmora
{

class ValuePrivate : public QSharedData
{
public:
    ValuePrivate(double number, UnitPrivate *unit)
        : m_number(number)
        , m_unit(unit)
    {
        retainUnit();
    }
    ValuePrivate(const ValuePrivate &other)
        : QSharedData(other)
        , m_number(other.m_number)
        , m_unit(other.m_unit)
    {
        retainUnit();
    }
    ValuePrivate &operator=(const ValuePrivate &) = delete;
    virtual ~ValuePrivate();

    static const ValuePrivate *get(const Value &value) { return value.d.constData(); }

    // Every conversion makes and drops values: a thread reuses the blocks of
    // the values it freed before going back to the general allocator.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);

    Unit unit() const { return UnitPrivate::handle(m_unit); }
    bool hasValidUnit() const { return m_unit && m_unit->isValid(); }

    double m_number = 0.0;
    // The registry's units live as long as the registry, so a value counts a
    // reference only to a unit from outside it: threads converting the same
    // units would otherwise all write to the same few counters.
    UnitPrivate *m_unit = nullptr;

private:
    void retainUnit()
    {
        if (m_unit && !m_unit->m_ownedByRegistry)
            m_unit->ref.ref();
    }
};

// Lets QVariant render values; called once, when the registry is built.
void registerValueConverters();

} // namespace Velmora
