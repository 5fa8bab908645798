// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The calls that tst_lifetime makes at exit, in a static destructor of
// lifetime_exit, and again in its own process for the results to compare.
#include <QLocale>
#include <QStringList>

#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

struct LateHandles {
    Velmora::Value value;
    Velmora::Unit unit;
    Velmora::UnitCategory category;
};

inline LateHandles makeLateHandles()
{
    using namespace Velmora;
    const Converter converter;
    // The reading layer's search structures and keywords are made here too,
    // so that the calls at exit find them already made.
    converter.parse(QStringLiteral("1 km in m"));
    return {Value(100.0, QStringLiteral("km")), converter.unit(QStringLiteral("°C")),
            converter.category(LengthCategory)};
}

inline QString exact(double number)
{
    return QString::number(number, 'g', 17);
}

// One line per call; a call that gave up would leave its line empty.
inline QStringList lateCalls(const LateHandles &handles)
{
    using namespace Velmora;
    const Converter converter;
    const Value miles = handles.value.convertTo(QStringLiteral("mi"));
    const Value fahrenheit = Value(20.5, handles.unit).convertTo(Fahrenheit);
    return {
        miles.toString(),
        exact(miles.number()),
        handles.value.toSymbolString(),
        handles.value.convertTo(Meter).toString(),
        handles.unit.toString(20.5),
        handles.unit.category().name(),
        fahrenheit.toSymbolString(),
        exact(fahrenheit.number()),
        handles.category.name(),
        handles.category.defaultUnit().description(),
        QString::number(handles.category.units().size()),
        exact(handles.category.convert(Value(1.0, Mile), QStringLiteral("ft")).number()),
        converter.unit(QStringLiteral("km/h")).description(),
        converter.categoryForUnit(QStringLiteral("ms")).name(),
        exact(converter.convert(Value(3.0, QStringLiteral("ft")), Yard).number()),
        QString::number(converter.categories().size()),
        // QLocale() itself is gone at exit (Qt's default locale is a
        // static of its own): the C locale is not.
        exact(converter.parse(QStringLiteral("5 ft 3 in to cm"), QLocale::c()).convertedValue().number()),
        converter.parse(QStringLiteral("100 km mi"), QLocale::c()).targetUnit().symbol(),
        converter.parse(QStringLiteral("1,5 km"), QLocale(QStringLiteral("de_DE"))).value().toSymbolString(),
        converter.matchUnits(QStringLiteral("kilomter")).value(0).name(),
        converter.completeUnits(QStringLiteral("kilom")).value(0).name(),
    };
}
