// The program's formatting core against the C library's, on a mixed format
// of the kind log lines and resource names use.
#include "foundation/text/Printf.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

// Both benchmarks below format this one string with the same arguments, so their times compare
// directly; a change to the arguments of one belongs in the other too.
constexpr const char* kFormat = "%s:%d: heap %-10s used %8u of %#x (%5.1f%%) id %08X frame %lld\n";

void BM_Snprintf_ours(benchmark::State& state)
{
    // The first line comes to 96 characters with its newline, so nothing is cut off.
    char buffer[256];
    int frame = 0;
    for (auto _ : state)
    {
        // The growing frame number makes each pass format a different line.
        int n = Snprintf(buffer, sizeof(buffer), kFormat, "engine/resource.cpp", 412, "Texture", 1234567u, 0x800000u,
                         14.7f, 0xA3830348u, static_cast<long long>(++frame));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Snprintf_ours)->Name("BM_Snprintf/ours");

void BM_Snprintf_glibc(benchmark::State& state)
{
    char buffer[256];
    int frame = 0;
    for (auto _ : state)
    {
        int n = std::snprintf(buffer, sizeof(buffer), kFormat, "engine/resource.cpp", 412, "Texture", 1234567u,
                              0x800000u, 14.7f, 0xA3830348u, static_cast<long long>(++frame));
        benchmark::DoNotOptimize(n);
        // Makes the compiler treat the buffer's bytes as read, so the writes stay.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Snprintf_glibc)->Name("BM_Snprintf/glibc");

} // namespace
