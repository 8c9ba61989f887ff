// The demo disc's island from a camera over the demo lot: the level
// "Global" loaded through its manager draws itself through the console
// path, its sky, terrain and sea, then the pieces left to its order table,
// sorted; the picture matches its golden.
#include "anim/data/ERAnim.h"
#include "anim/data/ERNoteTracks.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "engine/formats/graphics/ERTexture.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"
#include "level/weather/RainEffect.h"
#include "level/weather/WeatherManager.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/effects/EffectsRandom.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/level/weather/WeatherFixture.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

class IslandPicture : public ResourceDisc
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        ResourceDisc::SetUp();
        StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content");
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_levelman, "levels");
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        mDevice->SetScreenSize(kWidth, kHeight);
        mDevice->InitLightTextures();
        EShader::DirtyShader();
        // The level's pieces take their models as it loads: after the device.
        mLevel = static_cast<ERLevel*>(_levelman.AddRef("Global"));
        ASSERT_NE(mLevel, nullptr);
    }
    void TearDown() override
    {
        _UseHardwareLight = 1;
        if (mLevel)
            _levelman.DelRef(mLevel, kDelRefDefault);
        if (mRenderer)
            if (auto* ramp = static_cast<ERTexture*>(mRenderer->GetLightMapTexture()))
                _textureman.DelRef(ramp, kDelRefDefault);
        mRenderer.reset();
        ResourceDisc::TearDown();
        mDevice.reset();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
        SetSubModelRenderer(nullptr);
    }

    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
    ERLevel* mLevel = nullptr;
};

TEST_F(IslandPicture, TheSkyTerrainAndSeaOverTheDemoLotMatchTheirGolden)
{
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    // A morning sun; the sky lit by its own colour.
    modelworld::WorldLights lights;
    lights.outer.ambient.colour = EVec3(0.35f, 0.35f, 0.4f);
    lights.outer.dirLights[0].colour = EVec3(0.7f, 0.65f, 0.55f);
    lights.outer.dirLights[0].direction = EVec3(0.4f, 0.5f, -0.75f);
    lights.outer.numDirLights = 1;
    lights.sky.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    mLevel->SetLightQueries(&lights);

    // Above and behind the demo lot (x 8..32, y 8..24), looking over the
    // island towards its far shore.
    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 4000.0f);
    camera.SetLookAt(EVec3(-30.0f, -50.0f, 60.0f), EVec3(200.0f, 200.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    // A half-transparent box on the demo lot, a game instance that keeps its
    // alpha: it draws late, through the order table.
    EIStaticModel box;
    box.SetModel(modelworld::Id("demobox"), false, nullptr, nullptr);
    ASSERT_NE(box.GetModel(), nullptr);
    EMat4 place;
    place.Scale(EVec3(4.0f, 4.0f, 4.0f));
    place.SetRow(3, EVec3(24.0f, 20.0f, 4.0f), 1.0f);
    box.SetOrient(place);
    box.ShouldFrontPlaneFade(false);
    box.SetInstAlpha(0.5f);
    ASSERT_TRUE(mLevel->InsertInstance(&box));

    // The level draws itself: the sky, then the world outside the lots,
    // then the box, then what went to the order table, sorted.
    struct Pending : ELevelSceneHooks
    {
        Pending() { SetLevelSceneHooks(this); }
        ~Pending() override { SetLevelSceneHooks(nullptr); }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        // Called just before the order table draws.
        void UpdateEffects(const EVec3&, float, ERLevel& level) override { entries = level.GetOrderTableCount(); }
        int entries = 0;
    } pending;
    mLevel->Draw(rc);
    EXPECT_GT(pending.entries, 0) << "the translucent box sorts in the order table";
    EXPECT_EQ(mLevel->GetOrderTableCount(), 0);
    mLevel->RemoveInstance(&box);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    mLevel->SetLightQueries(nullptr);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-level-island-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/island.png", report)) << report;
}

TEST_F(IslandPicture, TheTownHallGrownNearTheCameraMatchesItsGolden)
{
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    modelworld::WorldLights lights;
    lights.outer.ambient.colour = EVec3(0.35f, 0.35f, 0.4f);
    lights.outer.dirLights[0].colour = EVec3(0.7f, 0.65f, 0.55f);
    lights.outer.dirLights[0].direction = EVec3(0.4f, 0.5f, -0.75f);
    lights.outer.numDirLights = 1;
    lights.sky.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    mLevel->SetLightQueries(&lights);

    // The town hall (building 2) at its second stage, in its near detail.
    MidLotObject* hall = nullptr;
    for (MidLotObject* object : mLevel->GetMidLotObjects())
        if (object && object->GetStreamingPriority() == 2)
            hall = object;
    ASSERT_NE(hall, nullptr);
    hall->SetCurrentProgressionLevel(1);
    const MidLotInstanceAllocFn before = GetMidLotInstanceAllocator();
    SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
    EMidLotInstance* instance = hall->AllocMidLotInstance(MidLotObject::kHighLOD);
    SetMidLotInstanceAllocator(before);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(mLevel->GetWorldLighting(), nullptr);
    // Without a world lighting the hall keeps the lights it is given: the
    // sun the terrain has.
    instance->GetInstanceData()->objectLights = lights.outer;
    mLevel->RegisterMidLotInstance(instance);

    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 4000.0f);
    camera.SetLookAt(hall->m_position + EVec3(-32.0f, -24.0f, 14.0f), hall->m_position + EVec3(0.0f, 0.0f, 6.0f),
                     EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    mLevel->Draw(rc);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    mLevel->UnRegisterMidLotInstance(instance);
    hall->DestroyMidLotInstance();
    mLevel->SetLightQueries(nullptr);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-level-townhall-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/townhall-grown.png", report)) << report;
}

// The town's figure close up, a third of a second into its wave: each part
// follows its node of the skeleton, the right arm raised.
TEST_F(IslandPicture, TheWavingFigureNearTheCameraMatchesItsGolden)
{
    InstallAnimResourceFactories();
    Start(_characterman, "characters");
    Start(_animman, "animations");
    Start(g_notetracksman, "notetracks");
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    modelworld::WorldLights lights;
    lights.outer.ambient.colour = EVec3(0.35f, 0.35f, 0.4f);
    lights.outer.dirLights[0].colour = EVec3(0.7f, 0.65f, 0.55f);
    lights.outer.dirLights[0].direction = EVec3(-0.5f, 0.6f, -0.6f);
    lights.outer.numDirLights = 1;
    lights.sky.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    mLevel->SetLightQueries(&lights);

    MidLotObject* figure = nullptr;
    for (MidLotObject* object : mLevel->GetMidLotObjects())
        if (object && object->m_characterId == EResourceManager::CalcId("figureskeleton"))
            figure = object;
    ASSERT_NE(figure, nullptr);
    // The skeleton and the wave the level asked for come in on the loader.
    _resLoader.FlushCommandQueue();
    const MidLotInstanceAllocFn before = GetMidLotInstanceAllocator();
    SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
    EMidLotInstance* instance = figure->AllocMidLotInstance(MidLotObject::kHighLOD);
    SetMidLotInstanceAllocator(before);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->IsDrawable()) << "its wave plays on its skeleton";
    ASSERT_GT(instance->GetAnimController()->GetNodeCount(), 0);
    const float dt = _dt;
    _dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 10; ++frame)
    {
        ++_framecount;
        instance->Update();
    }
    _dt = dt;
    instance->GetInstanceData()->objectLights = lights.outer;
    mLevel->RegisterMidLotInstance(instance);

    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 4000.0f);
    camera.SetLookAt(figure->m_position + EVec3(2.8f, -4.1f, 1.6f), figure->m_position + EVec3(0.0f, 0.0f, 1.2f),
                     EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    mLevel->Draw(rc);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    mLevel->UnRegisterMidLotInstance(instance);
    figure->DestroyMidLotInstance();
    mLevel->SetLightQueries(nullptr);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-level-figure-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/figure.png", report)) << report;
}

// The island's weather for a picture: the demo's tables and curves, the
// storm forced rather than drawn by the month's odds, the level the one
// the test loaded.
class StormHost : public weathertest::RecordingHost
{
public:
    explicit StormHost(ERLevel* shown) : mLevel(shown) { simulator = false; }
    ERLevel* GetLevel() override { return mLevel; }

private:
    ERLevel* mLevel;
};

TEST_F(IslandPicture, TheIslandInAStormAtSixInTheEveningMatchesItsGolden)
{
    Start(_quickdataman, "quickdatas");
    Start(_binaryman, "binaries");
    // The rain's skeleton and animations, made as the game makes them.
    InstallAnimResourceFactories();
    Start(_characterman, "characters");
    Start(_animman, "animations");
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    // The wind's direction and speed are drawn at random: the same draws
    // every run.
    Effects::SetSeed2(1);
    Effects::PreComputeRand32Table();
    StormHost host(mLevel);
    struct Installed
    {
        explicit Installed(WeatherHost* host) { SetWeatherHost(host); }
        ~Installed() { SetWeatherHost(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    } installed(&host);
    WeatherManager manager;
    manager.Init();
    ASSERT_TRUE(manager.GetDataFaults().empty()) << manager.GetDataFaults().front();
    // The storm's first step, reached ten minutes before six so that the
    // cross-fade from the clear curve has ended by six.
    const GameTime before(2010, 1, 1, 17, 50, 0);
    const GameTime six(2010, 1, 1, 18, 0, 0);
    manager.SetCurrentTime(before);
    manager.SetWeatherState("stormy", 0, true);
    ASSERT_EQ(manager.GetWeatherState(), 3);
    ASSERT_GT(manager.GetRainLevel(), 0);
    ASSERT_TRUE(manager.HasRainEffect());
    manager.Update(before);
    manager.Update(six);
    EXPECT_FALSE(manager.IsCrossFading());
    EXPECT_GT(manager.GetTimeOfDayEntry().fogIntensity, 0.0f) << "a storm's evening is foggy";
    // The rain's model, skeleton and animation come in on the loader.
    _resLoader.FlushCommandQueue();

    modelworld::WorldLights lights;
    lights.outer.ambient.colour = EVec3(0.25f, 0.25f, 0.3f);
    lights.outer.dirLights[0].colour = EVec3(0.45f, 0.4f, 0.35f);
    lights.outer.dirLights[0].direction = EVec3(-0.6f, 0.3f, -0.5f);
    lights.outer.numDirLights = 1;
    lights.sky.ambient.colour = EVec3(0.6f, 0.6f, 0.65f);
    mLevel->SetLightQueries(&lights);

    // The town hall far off, in its low detail at its first stage.
    MidLotObject* hall = nullptr;
    for (MidLotObject* object : mLevel->GetMidLotObjects())
        if (object && object->GetStreamingPriority() == 2)
            hall = object;
    ASSERT_NE(hall, nullptr);
    hall->SetCurrentProgressionLevel(0);
    const MidLotInstanceAllocFn allocator = GetMidLotInstanceAllocator();
    SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
    EMidLotInstance* instance = hall->AllocMidLotInstance(MidLotObject::kLowLOD);
    SetMidLotInstanceAllocator(allocator);
    ASSERT_NE(instance, nullptr);
    instance->GetInstanceData()->objectLights = lights.outer;
    mLevel->RegisterMidLotInstance(instance);

    // The rain, like the game's, sorts into the current level's order
    // table.
    ASSERT_NE(_pEngine, nullptr);
    struct Current
    {
        explicit Current(ERLevel* level) { _pEngine->SetCurrentLevel(level); }
        ~Current() { _pEngine->SetCurrentLevel(nullptr); }
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;
    } current(mLevel);

    // The level draws the weather (its fog and the rain) as the game's
    // house does.
    struct Scene : ELevelSceneHooks
    {
        Scene(ERLevel* shown, WeatherManager& manager) : level(shown), weather(manager) { SetLevelSceneHooks(this); }
        ~Scene() override { SetLevelSceneHooks(nullptr); }
        Scene(const Scene&) = delete;
        Scene& operator=(const Scene&) = delete;
        bool HasHousePresentation() override { return true; }
        ERLevel* GetHouseLevel() override { return level; }
        void DrawWeather(ERC* rc) override
        {
            weather.Draw(rc);
            ++drawn;
        }
        // Called just before the order table draws.
        void UpdateEffects(const EVec3&, float, ERLevel& shown) override { entries = shown.GetOrderTableCount(); }
        ERLevel* level;
        WeatherManager& weather;
        int drawn = 0;
        int entries = 0;
    } scene(mLevel, manager);

    // Over the demo lot, looking past it towards the hall.
    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 4000.0f);
    camera.SetLookAt(EVec3(-30.0f, -50.0f, 40.0f), hall->m_position, EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    auto frame = [&] {
        ERC* rc = mDevice->Open(RC_IMMEDIATE);
        ASSERT_NE(rc, nullptr);
        camera.Select(rc);
        rc->ZTest(true, 2, 0, 0);
        rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        mLevel->Draw(rc);
        if (EDL* list = mDevice->Close(rc))
            mDevice->Execute(list, true);
    };
    // As in the game: the frame that finds the rain's assets in makes its
    // instance, the next update poses it and the frame after shows it.
    frame();
    ASSERT_NE(manager.GetRainEffect(), nullptr);
    ASSERT_NE(manager.GetRainEffect()->GetInstance(), nullptr) << "the rain's assets are in";
    ASSERT_TRUE(manager.GetRainEffect()->GetInstance()->IsDrawable()) << "the rain's animation plays";
    // Falling water is lit by the sky, which a world lighting would hand
    // it; the fixture's level has none.
    manager.GetRainEffect()->GetInstance()->GetInstanceData()->objectLights = lights.sky;
    GXCopyDisp(xfb.data(), true);
    manager.Update(six);
    scene.drawn = 0;
    frame();
    EXPECT_EQ(scene.drawn, 1);
    EXPECT_GT(scene.entries, 0) << "the rain sorts in the order table";
    mLevel->UnRegisterMidLotInstance(instance);
    hall->DestroyMidLotInstance();
    mLevel->SetLightQueries(nullptr);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-level-storm-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/storm-1800.png", report)) << report;
}

} // namespace
