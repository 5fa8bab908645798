// SPDX-License-Identifier: LGPL-2.1-or-later
// Loads UDUNITS-2's own unit database once in a fresh process and prints, on
// one line, the nanoseconds it took and the heap it left allocated.
#include <udunits2.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>

int main()
{
    ut_set_error_message_handler(ut_ignore);
    const struct mallinfo2 before = mallinfo2();
    const auto start = std::chrono::steady_clock::now();
    ut_system *system = ut_read_xml(nullptr);
    const auto end = std::chrono::steady_clock::now();
    const struct mallinfo2 after = mallinfo2();
    if (!system)
        return 1;
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    const long long heap = static_cast<long long>(after.uordblks + after.hblkhd)
        - static_cast<long long>(before.uordblks + before.hblkhd);
    std::printf("%lld %lld 0\n", nanoseconds, heap);
    ut_free_system(system);
    return 0;
}
