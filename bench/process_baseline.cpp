// SPDX-License-Identifier: LGPL-2.1-or-later
// What velmora-convert costs before it makes its converter: the process, the
// dynamic loading of Qt and of the library, and the locale set up for the
// messages; like the tool's plain conversions, without an application object.

#include <Velmora/converter.h>

#include <clocale>
#include <cstdio>

int main(int argc, char **)
{
    std::setlocale(LC_ALL, "");
    // Refer to the library so that it is loaded, but build nothing.
    if (argc > 100)
        return Velmora::Converter().categories().isEmpty() ? 1 : 0;
    std::printf("62.1372 miles\n");
    return 0;
}
