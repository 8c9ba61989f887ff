// CRC-32 against zlib's, and the name hash on names like the resources'.
#include "foundation/io/EChecksum.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace
{

std::vector<unsigned char> MakeData()
{
    std::vector<unsigned char> data(1 << 20);
    std::uint32_t state = 12345;
    for (auto& byte : data)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return data;
}

void BM_Crc32_ours(benchmark::State& state)
{
    const std::vector<unsigned char> data = MakeData();
    for (auto _ : state)
        benchmark::DoNotOptimize(EChecksum::Compute(data.data(), static_cast<int>(data.size())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_Crc32_ours)->Name("BM_Crc32/ours");

void BM_Crc32_zlib(benchmark::State& state)
{
    const std::vector<unsigned char> data = MakeData();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_Crc32_zlib)->Name("BM_Crc32/zlib");

const char* const kNames[] = {
    "textures/objects/furniture/chair_dining_wood_01.tex",
    "Models\\Characters\\AdultFemale\\Hair\\long-curly.mdl",
    "ui/screens/build_mode/catalog_panel",
    "3d_cursor",
    "anim/adult/social/talk_friendly_02",
    "shaders/skin.shd",
    "sounds/ambience/birds_morning",
    "objects.fridge.cheap",
};

std::int64_t NameBytes()
{
    std::int64_t total = 0;
    for (const char* name : kNames)
        total += static_cast<std::int64_t>(std::strlen(name));
    return total;
}

void BM_ComputeSymbol_ours(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const char* name : kNames)
            benchmark::DoNotOptimize(EChecksum::ComputeSymbol(name, 0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * NameBytes());
}
BENCHMARK(BM_ComputeSymbol_ours)->Name("BM_ComputeSymbol/ours");

// The obvious alternative: normalise a copy of the name, then zlib's CRC-32.
void BM_ComputeSymbol_zlib(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const char* name : kNames)
        {
            char copy[256];
            std::size_t length = 0;
            if (name[0] >= '0' && name[0] <= '9')
                copy[length++] = '_';
            for (const char* p = name; *p != 0; ++p)
            {
                char c = *p;
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                    c = '_';
                copy[length++] = c;
            }
            benchmark::DoNotOptimize(crc32(0L, reinterpret_cast<const Bytef*>(copy), static_cast<uInt>(length)));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * NameBytes());
}
BENCHMARK(BM_ComputeSymbol_zlib)->Name("BM_ComputeSymbol/zlib");

} // namespace
