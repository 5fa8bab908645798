// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/parseresult.h>

namespace Velmora
{

UnitMatch::UnitMatch() = default;

UnitMatch::UnitMatch(const Unit &unit, const QString &name, Kind kind, int distance)
    : m_unit(unit)
    , m_name(name)
    , m_kind(kind)
    , m_distance(distance)
{
}

bool UnitMatch::isNull() const
{
    return m_unit.isNull();
}

Unit UnitMatch::unit() const
{
    return m_unit;
}

UnitCategory UnitMatch::category() const
{
    return m_unit.category();
}

QString UnitMatch::name() const
{
    return m_name;
}

UnitMatch::Kind UnitMatch::kind() const
{
    return m_kind;
}

int UnitMatch::distance() const
{
    return m_distance;
}

bool UnitMatch::operator==(const UnitMatch &other) const
{
    return m_unit == other.m_unit && m_name == other.m_name && m_kind == other.m_kind
        && m_distance == other.m_distance;
}

bool UnitMatch::operator!=(const UnitMatch &other) const
{
    return !(*this == other);
}

} // namespace Velmora
