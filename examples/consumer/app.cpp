// SPDX-License-Identifier: LGPL-2.1-or-later
// Converts 100 km to miles with an installed Velmora and prints "62.14 miles".
#include <Velmora/converter.h>
#include <Velmora/value.h>
#include <Velmora/version.h>

#include <cstdio>

static_assert(VELMORA_VERSION >= VELMORA_VERSION_CHECK(0, 2, 0), "built against the headers of 0.2 or later");

int main()
{
    // Built with QT_NO_CAST_FROM_ASCII: UTF-16 and UTF-8 literals go in as
    // they are, without a QString.
    const Velmora::Value miles = Velmora::Value(100.0, u"km").convertTo("mi");
    if (!miles.isValid())
        return 1;
    std::puts(miles.toString(0, 'f', 2).toUtf8().constData());
    return miles.unit().id() == Velmora::Mile ? 0 : 1;
}
