// LZSS against zlib and lz4 on save-like data: records of small integers,
// repeated names and some noise.
#include "foundation/io/LZSSCompressor.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

const Bytes& SaveLikeData()
{
    static const Bytes data = [] {
        std::mt19937 rng(7);
        const char* names[] = {"Avery", "Noor", "Tomas", "Ilse", "Kitchen Counter", "Single Bed"};
        Bytes out;
        while (out.size() < 256 * 1024)
        {
            // A record: id, a few little-endian counters, a name, flags.
            std::uint32_t id = static_cast<std::uint32_t>(out.size() / 64);
            for (int b = 0; b < 4; ++b)
                out.push_back(static_cast<unsigned char>(id >> (8 * b)));
            for (int field = 0; field < 8; ++field)
            {
                std::uint16_t value = static_cast<std::uint16_t>(rng() % 100);
                out.push_back(static_cast<unsigned char>(value));
                out.push_back(static_cast<unsigned char>(value >> 8));
            }
            for (const char* c = names[rng() % 6]; *c; ++c)
                out.push_back(static_cast<unsigned char>(*c));
            out.push_back(0);
            for (int pad = 0; pad < 12; ++pad)
                out.push_back(pad < 3 ? static_cast<unsigned char>(rng()) : 0);
        }
        return out;
    }();
    return data;
}

void Report(benchmark::State& state, std::size_t packed)
{
    const Bytes& data = SaveLikeData();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(data.size());
    state.counters["packed"] = static_cast<double>(packed);
}

void BM_Encode_LZSS(benchmark::State& state)
{
    const Bytes& data = SaveLikeData();
    Bytes out(data.size() * 2);
    int n = 0;
    for (auto _ : state)
    {
        n = LZSSCompressor::Encode(data.data(), static_cast<int>(data.size()), out.data(),
                                   static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    Report(state, static_cast<std::size_t>(n));
}

void BM_Decode_LZSS(benchmark::State& state)
{
    const Bytes& data = SaveLikeData();
    Bytes packed(data.size() * 2);
    int n = LZSSCompressor::Encode(data.data(), static_cast<int>(data.size()), packed.data(),
                                   static_cast<int>(packed.size()));
    packed.resize(static_cast<std::size_t>(n));
    Bytes out(data.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(LZSSCompressor::Decode(packed.data(), n, out.data(), static_cast<int>(out.size())));
    Report(state, packed.size());
}

void BM_Encode_Zlib(benchmark::State& state)
{
    const Bytes& data = SaveLikeData();
    Bytes out(compressBound(data.size()));
    uLongf n = 0;
    for (auto _ : state)
    {
        n = out.size();
        compress2(out.data(), &n, data.data(), data.size(), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(n);
    }
    Report(state, n);
}

void BM_Decode_Zlib(benchmark::State& state)
{
    const Bytes& data = SaveLikeData();
    Bytes packed(compressBound(data.size()));
    uLongf n = packed.size();
    compress2(packed.data(), &n, data.data(), data.size(), static_cast<int>(state.range(0)));
    Bytes out(data.size());
    for (auto _ : state)
    {
        uLongf produced = out.size();
        uncompress(out.data(), &produced, packed.data(), n);
        benchmark::DoNotOptimize(produced);
    }
    Report(state, n);
}

void BM_Encode_LZ4(benchmark::State& state)
{
    const Bytes& data = SaveLikeData();
    Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(data.size()))));
    int n = 0;
    for (auto _ : state)
    {
        n = LZ4_compress_default(reinterpret_cast<const char*>(data.data()), reinterpret_cast<char*>(out.data()),
                                 static_cast<int>(data.size()), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    Report(state, static_cast<std::size_t>(n));
}

void BM_Decode_LZ4(benchmark::State& state)
{
    const Bytes& data = SaveLikeData();
    Bytes packed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(data.size()))));
    int n = LZ4_compress_default(reinterpret_cast<const char*>(data.data()), reinterpret_cast<char*>(packed.data()),
                                 static_cast<int>(data.size()), static_cast<int>(packed.size()));
    Bytes out(data.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()),
                                                     reinterpret_cast<char*>(out.data()), n,
                                                     static_cast<int>(out.size())));
    Report(state, static_cast<std::size_t>(n));
}

} // namespace

BENCHMARK(BM_Encode_LZSS)->Name("BM_LZSSEncode/ours");
BENCHMARK(BM_Encode_Zlib)->Name("BM_LZSSEncode/zlib1")->Arg(1);
BENCHMARK(BM_Encode_Zlib)->Name("BM_LZSSEncode/zlib6")->Arg(6);
BENCHMARK(BM_Encode_LZ4)->Name("BM_LZSSEncode/lz4");
BENCHMARK(BM_Decode_LZSS)->Name("BM_LZSSDecode/ours");
BENCHMARK(BM_Decode_Zlib)->Name("BM_LZSSDecode/zlib1")->Arg(1);
BENCHMARK(BM_Decode_Zlib)->Name("BM_LZSSDecode/zlib6")->Arg(6);
BENCHMARK(BM_Decode_LZ4)->Name("BM_LZSSDecode/lz4");
