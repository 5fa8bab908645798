// SPDX-License-Identifier: LGPL-2.1-or-later
// Uses handles from a static destructor that runs after everything the
// library made on first use, and prints what the calls give, one per line.
//   lifetime_exit handles    handles made in main(), used at exit
//   lifetime_exit first-use  the first converter of the process made at exit
#include <cstdio>
#include <cstring>

#include "latecalls.h"

namespace
{

LateHandles lateHandles;
bool makeAtExit = false;

// Constructed before main(), hence destroyed after whatever the library
// created in main(); lateHandles, constructed earlier, is still there.
struct AtExit {
    ~AtExit()
    {
        if (makeAtExit)
            lateHandles = makeLateHandles();
        for (const QString &line : lateCalls(lateHandles))
            std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
} atExit;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "handles") == 0)
        lateHandles = makeLateHandles();
    else if (std::strcmp(argv[1], "first-use") == 0)
        makeAtExit = true;
    else
        return 2;
    return 0;
}
