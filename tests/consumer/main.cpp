/*
 * Converts 100 km to miles, prints the result, and exits 0 only if its unit is Mile.
 */
#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <cstdio>

int main()
{
    const Velmora::Value miles = Velmora::Value(100.0, QStringLiteral("km")).convertTo(QStringLiteral("mi"));
    if (!miles.isValid())
        return 1;
    std::puts(miles.toString(0, 'f', 2).toUtf8().constData());
    return miles.unit().id() == Velmora::Mile ? 0 : 1;
}
