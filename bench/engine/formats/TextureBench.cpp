// Texture loading from memory: a 256 x 256 32-bit texture with its mip levels
// stored raw beside the same texture run-length coded, through the base
// device's memory textures (which tile every level at the end).
#include "engine/formats/graphics/ERTexture.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <benchmark/benchmark.h>

namespace
{

tavsdisc::Bytes TextureFile(int format)
{
    tavsdisc::TextureImage image;
    image.width = 256;
    image.height = 256;
    image.format = static_cast<std::uint8_t>(format);
    image.bitsPerPixel = 32;
    for (unsigned int side = 256; side >= 1; side /= 2)
    {
        tavsdisc::Bytes level(static_cast<std::size_t>(side) * side * 4);
        // Short runs of equal pixels, as flat-shaded art has.
        for (std::size_t i = 0; i < level.size(); ++i)
            level[i] = static_cast<std::uint8_t>((i / 4 / 6) * 37 + i % 4);
        image.levels.push_back(level);
    }
    return tavsdisc::MakeDataHeader(12, ERTexture::kMagic, tavsdisc::MakeTexturePayload(image));
}

void LoadTexture(benchmark::State& state, int format)
{
    tavsdisc::Bytes bytes = TextureFile(format);
    for (auto _ : state)
    {
        MemoryFile file(bytes);
        auto* texture = new ERTexture;
        bool ok = texture->LoadSized(file, static_cast<unsigned int>(bytes.size()));
        benchmark::DoNotOptimize(ok);
        texture->SafeDelete();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * 256 * 256 * 4 * 4 / 3);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_TextureLoad_Raw(benchmark::State& state)
{
    LoadTexture(state, 1);
}

void BM_TextureLoad_Coded(benchmark::State& state)
{
    LoadTexture(state, 133);
}

BENCHMARK(BM_TextureLoad_Raw);
BENCHMARK(BM_TextureLoad_Coded);

} // namespace
