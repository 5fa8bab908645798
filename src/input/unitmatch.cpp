// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/parseresult.h>

#include <QDebug>
#include <QSharedData>

namespace Velmora
{

// Behind a pointer so that a match can learn more without a new layout.
class UnitMatchPrivate : public QSharedData
{
public:
    UnitMatchPrivate(const Unit &unit, const QString &name, UnitMatch::Kind kind, int distance)
        : unit(unit)
        , name(name)
        , kind(kind)
        , distance(distance)
    {
    }

    Unit unit;
    QString name;
    UnitMatch::Kind kind;
    int distance;
};

// The null match has no data at all: matches are made in bulk and most
// lists are short-lived.
UnitMatch::UnitMatch() = default;

UnitMatch::UnitMatch(const Unit &unit, const QString &name, Kind kind, int distance)
    : d(new UnitMatchPrivate(unit, name, kind, distance))
{
}

// The copy, move and destructor members are defaulted here because handling d needs the complete
// UnitMatchPrivate; copies share one reference-counted object.
UnitMatch::UnitMatch(const UnitMatch &other) = default;
UnitMatch::UnitMatch(UnitMatch &&other) noexcept = default;
UnitMatch::~UnitMatch() = default;
UnitMatch &UnitMatch::operator=(const UnitMatch &other) = default;

UnitMatch &UnitMatch::operator=(UnitMatch &&other) noexcept
{
    // Swapping leaves this match's former data in the moved-from object, which releases it when it
    // is destroyed or reassigned; moving a match onto itself changes nothing.
    d.swap(other.d);
    return *this;
}

bool UnitMatch::isNull() const
{
    // A match built around a null unit also counts as null, even though name(), kind() and
    // distance() still return what it was given.
    return !d || d->unit.isNull();
}

Unit UnitMatch::unit() const
{
    return d ? d->unit : Unit();
}

UnitCategory UnitMatch::category() const
{
    return d ? d->unit.category() : UnitCategory();
}

QString UnitMatch::name() const
{
    return d ? d->name : QString();
}

UnitMatch::Kind UnitMatch::kind() const
{
    // A match without data reports ExactMatch, so check isNull() before relying on the kind.
    return d ? d->kind : ExactMatch;
}

int UnitMatch::distance() const
{
    return d ? d->distance : 0;
}

bool UnitMatch::operator==(const UnitMatch &other) const
{
    // Compares through the accessors, so separately built matches can be equal and missing data
    // needs no special case.
    return unit() == other.unit() && name() == other.name() && kind() == other.kind() && distance() == other.distance();
}

bool UnitMatch::operator!=(const UnitMatch &other) const
{
    return !(*this == other);
}

QDebug operator<<(QDebug debug, const UnitMatch &match)
{
    // Restores the caller's spacing settings on return, undoing nospace().
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Velmora::UnitMatch(";
    if (!match.isNull())
        debug << match.unit().id() << ", " << match.name() << ", " << match.kind() << ", " << match.distance();
    debug << ')';
    return debug;
}

} // namespace Velmora
