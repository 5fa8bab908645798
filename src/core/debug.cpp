// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <QDebug>

namespace Velmora
{

// The forms read like constructor calls, as Qt's own types print; the
// identifiers print by name through the meta-object system.

QDebug operator<<(QDebug debug, const Unit &unit)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Velmora::Unit(";
    if (!unit.isNull())
        debug << unit.id() << ", " << unit.symbol();
    debug << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const UnitCategory &category)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Velmora::UnitCategory(";
    if (!category.isNull())
        debug << category.id() << ", " << category.name();
    debug << ')';
    return debug;
}

QDebug operator<<(QDebug debug, const Value &value)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Velmora::Value(";
    if (!value.isNull()) {
        debug << value.number() << ", ";
        // Without a unit there is no symbol to show; say so rather than
        // print an empty one.
        const Unit unit = value.unit();
        if (unit.isNull())
            debug << unit;
        else
            debug << unit.symbol();
    }
    debug << ')';
    return debug;
}

} // namespace Velmora
