// SPDX-License-Identifier: LGPL-2.1-or-later
// The floor of every program built on Qt Core: the process, the dynamic
// loading of Qt Core and what it needs, and setlocale; no Velmora at all.
// bench/run sets it beside units -t to show what no change in Velmora can
// take off a whole process.

#include <QtGlobal>

#include <clocale>
#include <cstdio>

int main(int argc, char **)
{
    std::setlocale(LC_ALL, "");
    // Refer to Qt Core so that it is loaded, but do nothing with it.
    if (argc > 100)
        std::puts(qVersion());
    std::printf("62.1372 miles\n");
    return 0;
}
