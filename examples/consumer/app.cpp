// SPDX-License-Identifier: LGPL-2.1-or-later
// Converts 100 km to miles with an installed Velmora and prints "62.14 miles".
#include <Velmora/converter.h>
#include <Velmora/value.h>
#include <Velmora/version.h>

#include <cstdio>

static_assert(VELMORA_VERSION >= VELMORA_VERSION_CHECK(0, 2, 0), "built against the headers of 0.2 or later");

int main()
{
    const Velmora::Value miles = Velmora::Value(100.0, QStringLiteral("km")).convertTo(QStringLiteral("mi"));
    if (!miles.isValid())
        return 1;
    std::puts(miles.toString(0, 'f', 2).toUtf8().constData());
    return miles.unit().id() == Velmora::Mile ? 0 : 1;
}
