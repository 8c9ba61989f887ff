// The demo disc's island from a camera over the demo lot: the level
// "Global" loaded through its manager draws itself through the console
// path, its sky, terrain and sea, then the pieces left to its order table,
// sorted; the picture matches its golden.
#include "anim/data/ERAnim.h"
#include "anim/data/ERNoteTracks.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"
#include "level/weather/RainEffect.h"
#include "level/weather/WeatherManager.h"
#include "render/effects/EffectsRandom.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/level/weather/WeatherFixture.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

namespace
{

class IslandPicture : public IslandScene
{
protected:
    IslandPicture() : IslandScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}

    // The town hall: the level's building 2.
    MidLotObject* TownHall() const
    {
        MidLotObject* hall = nullptr;
        for (MidLotObject* object : mLevel->GetMidLotObjects())
            if (object && object->GetStreamingPriority() == 2)
                hall = object;
        return hall;
    }

    // The instance the game's factory makes for `object` in its detail `lod`.
    static EMidLotInstance* MakeInstance(MidLotObject* object, MidLotObject::eMidLotLOD lod)
    {
        const MidLotInstanceAllocFn before = GetMidLotInstanceAllocator();
        SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
        EMidLotInstance* instance = object->AllocMidLotInstance(lod);
        SetMidLotInstanceAllocator(before);
        return instance;
    }
};

TEST_F(IslandPicture, TheSkyTerrainAndSeaOverTheDemoLotMatchTheirGolden)
{
    BeginFrame(GXColor{0, 0, 0, 255});

    // A morning sun.
    modelworld::WorldLights lights = modelworld::SunLights(EVec3(0.4f, 0.5f, -0.75f));
    mLevel->SetLightQueries(&lights);

    // Above and behind the demo lot (x 8..32, y 8..24), looking over the
    // island towards its far shore.
    E3DWindow camera;
    Aim(camera, EVec3(-30.0f, -50.0f, 60.0f), EVec3(200.0f, 200.0f, 0.0f));
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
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
    Execute(rc);
    mLevel->SetLightQueries(nullptr);

    ExpectGolden("island.png");
}

TEST_F(IslandPicture, TheTownHallGrownNearTheCameraMatchesItsGolden)
{
    BeginFrame(GXColor{0, 0, 0, 255});

    modelworld::WorldLights lights = modelworld::SunLights(EVec3(0.4f, 0.5f, -0.75f));
    mLevel->SetLightQueries(&lights);

    // The town hall at its second stage, in its near detail.
    MidLotObject* hall = TownHall();
    ASSERT_NE(hall, nullptr);
    hall->SetCurrentProgressionLevel(1);
    EMidLotInstance* instance = MakeInstance(hall, MidLotObject::kHighLOD);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(mLevel->GetWorldLighting(), nullptr);
    // Without a world lighting the hall keeps the lights it is given: the
    // sun the terrain has.
    instance->GetInstanceData()->objectLights = lights.outer;
    mLevel->RegisterMidLotInstance(instance);

    E3DWindow camera;
    Aim(camera, hall->m_position + EVec3(-32.0f, -24.0f, 14.0f), hall->m_position + EVec3(0.0f, 0.0f, 6.0f));
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    mLevel->Draw(rc);
    Execute(rc);
    mLevel->UnRegisterMidLotInstance(instance);
    hall->DestroyMidLotInstance();
    mLevel->SetLightQueries(nullptr);

    ExpectGolden("townhall-grown.png");
}

// The town's figure close up, a third of a second into its wave: each part
// follows its node of the skeleton, the right arm raised.
TEST_F(IslandPicture, TheWavingFigureNearTheCameraMatchesItsGolden)
{
    InstallAnimResourceFactories();
    Start(_characterman, "characters");
    Start(_animman, "animations");
    Start(g_notetracksman, "notetracks");
    BeginFrame(GXColor{0, 0, 0, 255});

    modelworld::WorldLights lights = modelworld::SunLights(EVec3(-0.5f, 0.6f, -0.6f));
    mLevel->SetLightQueries(&lights);

    MidLotObject* figure = nullptr;
    for (MidLotObject* object : mLevel->GetMidLotObjects())
        if (object && object->m_characterId == EResourceManager::CalcId("figureskeleton"))
            figure = object;
    ASSERT_NE(figure, nullptr);
    // The skeleton and the wave the level asked for come in on the loader.
    _resLoader.FlushCommandQueue();
    EMidLotInstance* instance = MakeInstance(figure, MidLotObject::kHighLOD);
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
    Aim(camera, figure->m_position + EVec3(2.8f, -4.1f, 1.6f), figure->m_position + EVec3(0.0f, 0.0f, 1.2f), 0.5f,
        4000.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    mLevel->Draw(rc);
    Execute(rc);
    mLevel->UnRegisterMidLotInstance(instance);
    figure->DestroyMidLotInstance();
    mLevel->SetLightQueries(nullptr);

    ExpectGolden("figure.png");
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
    BeginFrame(GXColor{0, 0, 0, 255});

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
    MidLotObject* hall = TownHall();
    ASSERT_NE(hall, nullptr);
    hall->SetCurrentProgressionLevel(0);
    EMidLotInstance* instance = MakeInstance(hall, MidLotObject::kLowLOD);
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
    Aim(camera, EVec3(-30.0f, -50.0f, 40.0f), hall->m_position);
    auto frame = [&] {
        ERC* rc = Open(camera);
        ASSERT_NE(rc, nullptr);
        mLevel->Draw(rc);
        Execute(rc);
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
    CopyAndClear();
    manager.Update(six);
    scene.drawn = 0;
    frame();
    EXPECT_EQ(scene.drawn, 1);
    EXPECT_GT(scene.entries, 0) << "the rain sorts in the order table";
    mLevel->UnRegisterMidLotInstance(instance);
    hall->DestroyMidLotInstance();
    mLevel->SetLightQueries(nullptr);

    ExpectGolden("storm-1800.png");
}

} // namespace
