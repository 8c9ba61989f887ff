// One body quadrant composited from eleven layers and compressed to DXT1,
// beside the stock compressor alone on a quadrant of the same size: the
// difference is what the layering costs. And one person's immediate outfit
// change with its welds and morphs, over the model tests' small disc.
#include "appearance/model/skin/SkinCompositor.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/io/ENgcFileSystem.h"
#include "platform/dvd/DVD.h"
#include "render/console/texture/ESquish.h"
#include "render/console/texture/TextureUtils.h"
#include "tests/appearance/model/PersonFixture.h"
#include "tests/support/DiscFolder.h"
#include "tools/disc/DiscWriter.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <vector>

namespace
{

using namespace persontest;

constexpr int kLayers = 11;
constexpr unsigned int kFirstLayer = 500;

// The engine booted over the model tests' disc with the bench's layers,
// for one benchmark.
class BenchDisc
{
public:
    BenchDisc()
    {
        ok = boot.Start();
        saved = _pGfx;
        _pGfx = &graphics;
        SetMakGameServices(&database);
        auto textures = DefaultTextures();
        // Eleven layers of half-covered rectangles at partial alpha.
        for (int i = 0; i < kLayers; ++i)
            textures[kFirstLayer + i] = Image32(128, 128, [i](int x, int y) {
                return static_cast<unsigned int>((x * 2) << 24 | (y * 2) << 16 | (i * 20) << 8) |
                       static_cast<unsigned int>(((x + y + i) & 1) ? 0x80 : 0x00);
            });
        std::string error;
        ok = ok && tavsdisc::WriteDisc(PersonDiscContents(textures), folder.Disc(), error) &&
             DVDHostSetRoot(folder.Disc().c_str());
        if (ok)
        {
            _eorFileSys.Init(EFile::eDeviceAny);
            ok = _resLoader.Init();
            _modelman.Init("models");
            _textureman.Init("textures");
        }
    }
    ~BenchDisc()
    {
        _modelman.Shutdown();
        _textureman.Shutdown();
        _resLoader.Shutdown();
        SetMakGameServices(nullptr);
        _pGfx = saved;
        boot.Stop();
    }

    bool ok = false;
    EngineBoot boot;
    DiscFolder folder;
    ConsoleGraphics graphics;
    Database database;
    EGraphics* saved = nullptr;
};

void BM_Quadrant_ours(benchmark::State& state)
{
    BenchDisc disc;
    ETextureDef def;
    def.width = def.height = 256;
    def.format = kTexFormatCompressed;
    def.bitsPerPixel = 4;
    def.flags = ETextureDef::kFlagTiled | TextureUtils::kFlagCompressTarget;
    ETexture* target = disc.ok ? _pGfx->CreateTexture(def, false) : nullptr;
    if (!target)
    {
        state.SkipWithError("no disc or texture");
        return;
    }
    std::vector<TextureBlendInfo> infos(kLayers);
    for (int i = 0; i < kLayers; ++i)
    {
        const unsigned short at = static_cast<unsigned short>(10 * i);
        infos[i].textureId = kFirstLayer + i;
        infos[i].rect = {at, at, static_cast<unsigned short>(at + 128), static_cast<unsigned short>(at + 128)};
        infos[i].bodyPart = Character::kTattooBack + (i % 6);
    }
    // The layers stay loaded, as the person's skin data set keeps them.
    std::vector<EResource*> held;
    for (int i = 0; i < kLayers; ++i)
        held.push_back(_textureman.AddRef(kFirstLayer + i));
    held.push_back(_textureman.AddRef(kBodySkin));
    for (auto _ : state)
    {
        // The whole quadrant every time, not the compressor's memory of it.
        state.PauseTiming();
        ESquish::ForgetRecentImages();
        state.ResumeTiming();
        SkinCompositor compositor;
        compositor.InitScratchpadTextures(256, false);
        compositor.CalculateDestSize();
        std::vector<TextureBlendInfo> layers = infos;
        compositor.LoadTextureLayers(kBodySkin, layers.data(), kLayers, false);
        benchmark::DoNotOptimize(SkinCompositorNS::FinalizeTexture(compositor.GetScratch(), target, false));
    }
    for (EResource* resource : held)
        if (resource)
            resource->DelRef();
    _pGfx->Destroy(target);
}
BENCHMARK(BM_Quadrant_ours)->Name("BM_Quadrant/ours")->Unit(benchmark::kMillisecond);

void BM_Quadrant_squishOnly(benchmark::State& state)
{
    // Opaque, as a composited skin is compressed.
    std::vector<unsigned char> rgba(256 * 256 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = (i % 4) == 3 ? 255 : static_cast<unsigned char>((i * 7) ^ (i >> 10));
    std::vector<unsigned char> blocks(
        static_cast<std::size_t>(squish::GetStorageRequirements(256, 256, squish::kDxt1)));
    for (auto _ : state)
    {
        squish::CompressImage(rgba.data(), 256, 256, blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(BM_Quadrant_squishOnly)->Name("BM_Quadrant/squishOnly")->Unit(benchmark::kMillisecond);

void BM_ChangeClothing(benchmark::State& state)
{
    BenchDisc disc;
    if (!disc.ok)
    {
        state.SkipWithError("no disc");
        return;
    }
    MakTavDescription record(Character::kAdultMale);
    TavModelQLM6 model;
    model.Init(&record, true);
    record.SetClothingSetIndex(Character::kLowerBody, 1);
    unsigned char set = 0;
    for (auto _ : state)
    {
        // Each round puts on the other torso, so its neighbours are
        // reloaded, rewelded and morphed.
        set = set == kNudeSet ? kShirtSet : kNudeSet;
        record.SetClothingSetIndex(Character::kTorso, set);
        model.ChangeClothing(true, true);
    }
}
BENCHMARK(BM_ChangeClothing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
