// DXT1 compression of a 256 x 256 texture through the texture utilities
// (texture update, tile-order grouping and the processor's byte order
// around the stock compressor) beside the stock compressor alone on the
// same pixels: the difference is the wrapper's cost.
#include "engine/console/ENgcEngine.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/ESquish.h"
#include "render/console/texture/TextureUtils.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <memory>
#include <vector>

namespace
{

// Compresses one generated picture by two routes, so that their times can be set side by side. The
// first loads the picture into a tiled source texture once, then converts it into a compressed
// target in each pass. The second hands the same linear pixels straight to squish. Both prepare
// their pixels and output storage before the timed loop, so only the conversion is measured.
constexpr int kSide = 256;

std::vector<unsigned char> Picture()
{
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            unsigned char* p = &rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            // Red follows x, green follows y and blue their product scaled back to a byte, so the
            // colours change from block to block. Pixel (100, 200) gets 100, 200 and 20000 >> 8 =
            // 78, and the largest product, 255 * 255, gives 254.
            p[2] = static_cast<unsigned char>((x * y) >> 8);
            p[3] = 255;
        }
    return rgba;
}

std::unique_ptr<ENgcTexture> Texture(std::uint8_t format, int bits, std::uint32_t flags)
{
    ETextureDef def;
    def.format = format;
    def.width = kSide;
    def.height = kSide;
    def.bitsPerPixel = static_cast<std::uint8_t>(bits);
    def.flags = flags;
    auto texture = std::make_unique<ENgcTexture>();
    // A refused definition comes back as null, which the caller must test before use.
    if (!texture->Create(def, false))
        return nullptr;
    return texture;
}

void BM_CopyTexture32ToDxt1_ours(benchmark::State& state)
{
    ENgcEngine::InitMemoryManager();
    GXHostReset();
    std::vector<unsigned char> rgba = Picture();
    auto src = Texture(kTexFormatRGBA32, 32, ETextureDef::kFlagTiled);
    auto dst = Texture(kTexFormatCompressed, 4, ETextureDef::kFlagTiled | TextureUtils::kFlagCompressTarget);
    if (!src || !dst)
    {
        state.SkipWithError("no textures");
        return;
    }
    src->UpdateBegin(kTextureUpdateLinear);
    int pitch = 0;
    int rows = 0;
    // Tile rearranges the linear rows into the tiled RGBA8 layout and writes them straight into
    // level 0. That memory is written only between UpdateBegin and UpdateEnd. The pitch and row
    // count are not needed here, as Tile works from the format and size.
    GXTexture::Tile(GX_TF_RGBA8, rgba.data(), kSide, kSide, src->UpdateMipLevel(0, pitch, rows));
    src->UpdateEnd();
    for (auto _ : state)
    {
        // The compressor, not its memory of the last images.
        state.PauseTiming();
        ESquish::ForgetRecentImages();
        state.ResumeTiming();
        bool copied = TextureUtils::CopyTexture32ToDxt1(src.get(), dst.get(), false);
        benchmark::DoNotOptimize(copied);
    }
}
BENCHMARK(BM_CopyTexture32ToDxt1_ours)->Name("BM_CopyTexture32ToDxt1/ours")->Unit(benchmark::kMillisecond);

void BM_CopyTexture32ToDxt1_squish(benchmark::State& state)
{
    // DXT1 stores each 4 x 4 block in 8 bytes, so 64 * 64 blocks need 32,768 bytes.
    std::vector<unsigned char> rgba = Picture();
    std::vector<unsigned char> blocks(static_cast<std::size_t>(
        squish::GetStorageRequirements(kSide, kSide, squish::kDxt1 | squish::kColourRangeFit)));
    for (auto _ : state)
    {
        squish::CompressImage(rgba.data(), kSide, kSide, blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(BM_CopyTexture32ToDxt1_squish)->Name("BM_CopyTexture32ToDxt1/squish")->Unit(benchmark::kMillisecond);

} // namespace
