// SPDX-License-Identifier: LGPL-2.1-or-later
// The README's example as a program. The test suite runs it and compares the
// first lines it prints with the comments below.
#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <QDebug>
#include <QLocale>

using namespace Velmora;

int main()
{
    //! [values]
    const Value speed(100, QStringLiteral("km/h"));
    Value inMph = speed.convertTo(QStringLiteral("mph"));
    qDebug() << inMph.toString();                // "62.1372 miles per hour"
    qDebug() << inMph.round(1).toSymbolString(); // "62.1 mph"
    qDebug() << inMph;                           // Velmora::Value(62.1, "mph")
    qDebug() << inMph.unit().id();               // Velmora::MilePerHour
    //! [values]

    // What people type: numbers in the locale's form, mixed amounts, queries.
    //! [typing]
    const Converter converter;
    const ParseResult height = converter.parse(QStringLiteral("5 ft 3 in to cm"));
    qDebug() << height.convertedValue().toSymbolString();                       // "160.02 cm"
    qDebug() << converter.parse(QStringLiteral("1,5 km"), QLocale::German).value(); // Velmora::Value(1.5, "km")
    const ParseResult typo = converter.parse(QStringLiteral("3 fot in m"));
    qDebug() << typo.errorString();                                             // "Unknown unit \"fot\"."
    qDebug() << converter.matchUnits(QStringLiteral("kilomter")).first().unit(); // Velmora::Unit(Velmora::Kilometer, "km")
    qDebug() << converter.completeUnits(QStringLiteral("ki"), InvalidCategory, 3).size(); // 3
    //! [typing]

    for (const UnitCategory &category : converter.categories())
        qDebug() << category.name() << category.units().size();
    return 0;
}
