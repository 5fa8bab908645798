// SPDX-License-Identifier: LGPL-2.1-or-later
// Builds the registry once in a fresh process and prints, on one line, the
// nanoseconds the first Converter took, the heap it left allocated, the
// number of categories and the minor page faults it caused.
//
//   velmora_startup                      in the C locale, as the process starts
//   velmora_startup --locale [LOCALEDIR] in the environment's locale, as an
//                                        application sets it, with the domain's
//                                        catalogues read from LOCALEDIR if given
//   velmora_startup --search             in the C locale, the first Converter
//                                        and its first search by name together
//                                        (which builds the registry's index of
//                                        names)
#include <Velmora/converter.h>
#include <Velmora/unit.h>

#include <libintl.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool search = argc >= 2 && std::strcmp(argv[1], "--search") == 0;
    if (argc >= 2 && std::strcmp(argv[1], "--locale") == 0) {
        std::setlocale(LC_ALL, "");
        if (argc >= 3)
            bindtextdomain("velmora6", argv[2]);
    }
    const struct mallinfo2 before = mallinfo2();
    struct rusage usageBefore;
    getrusage(RUSAGE_SELF, &usageBefore);
    const auto start = std::chrono::steady_clock::now();
    const Velmora::Converter converter;
    if (search && !converter.unit("km").isValid())
        return 1;
    const auto end = std::chrono::steady_clock::now();
    struct rusage usageAfter;
    getrusage(RUSAGE_SELF, &usageAfter);
    const struct mallinfo2 after = mallinfo2();
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    const long long heap = static_cast<long long>(after.uordblks + after.hblkhd)
        - static_cast<long long>(before.uordblks + before.hblkhd);
    std::printf("%lld %lld %lld %ld\n", nanoseconds, heap, static_cast<long long>(converter.categories().size()),
                usageAfter.ru_minflt - usageBefore.ru_minflt);
    return 0;
}
