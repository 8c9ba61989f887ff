// Frame time of the island as the game shows it (the demo disc's level
// "Global" under the world lighting at noon of a clear day, drawn by the
// level from the island view over the demo lot, through the console context,
// the executor and the GL back end), beside the floor: the clear, the
// display copy and nothing drawn.
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERTexture.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/level/WeatherWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Measures whole frames drawn offscreen through the GL back end, with or without the island.
// Frames brings up the back end, the disc's resource managers, the renderer and the lighting, in
// that order, and takes them down in reverse. Both benchmarks run the same setup and the same
// per-frame state reset and copies, so the difference between their times is the cost of drawing
// the island. The clock, lighting and engine are locals reached through global or level pointers,
// which are cleared before the locals go.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 448;

std::string ContentFile(const std::string& path)
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fixed clock and weather state, so every run is lit alike whatever the real time is.
class Noon : public WorldLightingWeather
{
public:
    int GetWeatherStateType() override { return 0; }
    void GetClock(short& h, short& m) override
    {
        h = 12;
        m = 30;
    }
};

// The demo disc with the managers the level draws from.
class IslandDisc : public ResourceDisc
{
public:
    // The test base class needs a body before an object can be made; here no test runner is
    // involved, and Up and Down call the fixture's steps by hand.
    void TestBody() override {}
    void Up()
    {
        // The content has to be in place before the managers start, since they open their
        // directories on it.
        SetUp();
        StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content");
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_levelman, "levels");
    }
    void Down() { TearDown(); }
};

void Frames(benchmark::State& state, bool island)
{
    // The last argument 0 keeps a value already set in the environment. Mesa's software rasterizer
    // reads this variable when it starts, so it is set before the back end is created.
    setenv("LP_NUM_THREADS", "4", 0);
    std::string error;
    std::unique_ptr<GXGLBackend> backend = GXGLBackend::Create(kWidth, kHeight, error);
    if (!backend)
    {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    IslandDisc disc;
    disc.Up();
    GXHostReset();
    GXHostSetBackend(backend.get());
    ENgcRenderStateCache::ResetStacks();
    {
        // This inner scope makes the renderer, device and lighting go away while the disc's
        // managers and the back end still exist.
        auto renderer = std::make_unique<ENgcRenderer>();
        ENgcGraphics device(renderer.get());
        device.SetScreenSize(kWidth, kHeight);
        device.InitLightTextures();
        EShader::DirtyShader();
        EEngine engine;
        _pEngine = &engine;
        Noon clock;
        WorldLighting::SetWeather(&clock);
        auto* level = static_cast<ERLevel*>(_levelman.AddRef("Global"));
        tavsdisc::CompiledTableSet world(ContentFile("quickdatas/WORLD.json"));
        Level::LightingSequence table;
        EReadReason reason;
        tavsdisc::WeatherEffectsDesc curves;
        WorldLighting lighting;
        // The checks stop at the first failure, so the level is tested before anything else and
        // the weather text is compiled only once the tables have been read.
        bool ready = level && world.Error().empty() &&
                     Level::ReadLightingSequence(&world.Tables(), "Default", table, reason) &&
                     tavsdisc::CompileWeatherEffectsText(ContentFile("binaries/WEATHER_BIN.weather"), curves, error);
        if (ready)
        {
            // The compiled curves are written out as bytes because the lighting takes them through
            // its binary reader.
            const auto bytes = tavsdisc::WriteWeatherEffects(curves);
            ready = lighting.ReadSunMoonLightingData(bytes.data(), bytes.size(), reason);
        }
        if (!ready)
            state.SkipWithError("the demo disc's island could not be set up");
        else
        {
            engine.SetCurrentLevel(level);
            lighting.SetDayNightLightTable(&table);
            level->SetWorldLighting(&lighting);
            level->SetLightQueries(&lighting);
            lighting.InitializeLightingGrid();
            Level::LightingEntry entry;
            // 12.5 is the 12:30 of the Noon clock written in hours.
            lighting.OutsideLightsUpdate(12.5f, entry, true);
            // The island view of the game over the demo lot (x 8..32, y 8..24).
            E3DWindow view;
            view.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 4000.0f);
            // The line of sight runs diagonally and falls 35 over 70 in x and in y. After 45 of
            // those 70 it is at (20, 16, 12.5), right above the middle of the demo lot.
            view.SetLookAt(EVec3(-25.0f, -29.0f, 35.0f), EVec3(45.0f, 41.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
            view.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
            // One 16-bit value per pixel; 640 is already a multiple of 16, so the padding adds
            // nothing and the buffer holds 640 x 448 values.
            std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
            for (auto _ : state)
            {
                ++_framecount;
                _UseHardwareLight = 1;
                ENgcRenderStateCache& cache = renderer->GetRenderStateCache();
                // The state is put back at the start of every iteration, in the floor frame too,
                // so this cost is part of both figures.
                cache.InitToDefaults(kWidth, kHeight);
                renderer->InitGXVertexFormats();
                cache.Invalidate();
                GXSetNumChans(1);
                // The depth 0xFFFFFF is the largest 24-bit value, the far end, so anything drawn
                // afterwards can pass in front of it.
                GXSetCopyClear(GXColor{40, 60, 90, 255}, 0xFFFFFF);
                GXSetDispCopySrc(0, 0, kWidth, kHeight);
                GXSetDispCopyDst(kWidth, kHeight);
                // This copy is made for its clear: true wipes the frame buffer to the colour and
                // depth above once it is copied. The picture it leaves in xfb is overwritten by
                // the copy at the end of the frame.
                GXCopyDisp(xfb.data(), true);
                if (island)
                {
                    ERC* rc = device.Open(RC_IMMEDIATE);
                    view.Select(rc);
                    rc->ZTest(true, 2, 0, 0);
                    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
                    lighting.UpdateLightingEtc(1);
                    level->DrawToShadowMap(rc);
                    level->Draw(rc);
                    // The calls above are recorded into the context, and the drawing happens when
                    // the closed list is executed. With no list the frame goes on to its copy.
                    if (EDL* list = device.Close(rc))
                        device.Execute(list, true);
                }
                GXCopyDisp(xfb.data(), true);
                // Waits until the drawing is finished, so the iteration's time covers the
                // rendering and not just the handing over of commands.
                GXDrawDone();
            }
            // The level may outlive this scope in its manager, so it must not keep pointers to the
            // local lighting.
            level->SetLightQueries(nullptr);
            level->SetWorldLighting(nullptr);
            engine.SetCurrentLevel(nullptr);
        }
        // Stands outside the branch above because the level can have been loaded even when another
        // part of the setup failed.
        if (level)
            _levelman.DelRef(level, kDelRefDefault);
        WorldLighting::SetWeather(nullptr);
        _pEngine = nullptr;
        _UseHardwareLight = 1;
        // The ramp's reference is given back while both the renderer that names it and the texture
        // manager are still up.
        if (auto* ramp = static_cast<ERTexture*>(renderer->GetLightMapTexture()))
            _textureman.DelRef(ramp, kDelRefDefault);
    }
    disc.Down();
    // GX was given a bare pointer to the back end, so it is reset before the owning pointer is
    // destroyed on return.
    GXHostReset();
    ENgcRenderStateCache::ResetStacks();
    SetSubModelRenderer(nullptr);
}

void BM_FloorFrame(benchmark::State& state)
{
    Frames(state, false);
}
void BM_IslandFrame(benchmark::State& state)
{
    Frames(state, true);
}

BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
