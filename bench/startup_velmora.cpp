// Builds the registry once in a fresh process and prints, on one line, the
// nanoseconds the first Converter took and the heap it left allocated.
#include <Velmora/converter.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>

int main()
{
    const struct mallinfo2 before = mallinfo2();
    const auto start = std::chrono::steady_clock::now();
    const Velmora::Converter converter;
    const auto end = std::chrono::steady_clock::now();
    const struct mallinfo2 after = mallinfo2();
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    const long long heap = static_cast<long long>(after.uordblks + after.hblkhd)
        - static_cast<long long>(before.uordblks + before.hblkhd);
    std::printf("%lld %lld %lld\n", nanoseconds, heap, static_cast<long long>(converter.categories().size()));
    return 0;
}
