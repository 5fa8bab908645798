// SPDX-License-Identifier: LGPL-2.1-or-later
// The README's example as a program. The test suite runs it and compares the
// first lines it prints with the comments below.
#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <QDebug>

using namespace Velmora;

int main()
{
    const Value speed(100, QStringLiteral("km/h"));
    Value inMph = speed.convertTo(QStringLiteral("mph"));
    qDebug() << inMph.toString();                // "62.1372 miles per hour"
    qDebug() << inMph.round(1).toSymbolString(); // "62.1 mph"
    qDebug() << inMph;                           // Velmora::Value(62.1, "mph")
    qDebug() << inMph.unit().id();               // Velmora::MilePerHour

    const Converter converter;
    for (const UnitCategory &category : converter.categories())
        qDebug() << category.name() << category.units().size();
    return 0;
}
