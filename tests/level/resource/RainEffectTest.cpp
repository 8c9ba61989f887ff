// The rain around the camera: its tilt against the wind, its loading, its
// change of animation and when it is not drawn.
#include "level/weather/RainEffect.h"
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "render/window/E3DWindow.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/level/weather/WeatherFixture.h"

#include "anim/data/ERAnim.h"

#include <cmath>

using namespace modelworld;

namespace
{

// One wind and the way the rain's z axis must point under it. The expected vector need not have
// unit length, as the test divides it by its own.
struct WindCase
{
    const char* name;
    EVec3 direction;
    float speed;
    EVec3 towards;
};

class RainWind : public testing::TestWithParam<WindCase>
{
};

TEST_P(RainWind, TiltsTheRainAgainstTheWind)
{
    const WindCase& c = GetParam();
    RainEffect rain(0, 0, 0);
    rain.SetWindAcceleration(c.direction, c.speed);
    // The product of two vectors is their dot product, so its root is the length.
    const float length = std::sqrt(c.towards * c.towards);
    const EVec3 expected(c.towards.x / length, c.towards.y / length, c.towards.z / length);
    // The vector stands on the left of the matrix, so this is where the tilt sends the model's z
    // axis.
    const EVec3 z = EVec3(0.0f, 0.0f, 1.0f) * rain.GetWindTilt();
    EXPECT_NEAR(z.x, expected.x, 1e-5f);
    EXPECT_NEAR(z.y, expected.y, 1e-5f);
    EXPECT_NEAR(z.z, expected.z, 1e-5f);
    // Rows of length 1 show that the tilt turns the model without stretching it.
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(rain.GetWindTilt().GetRow(r).Mag(), 1.0f, 1e-5f);
    EXPECT_EQ(rain.GetWindTilt().m[3][3], 1.0f);
}

// The expected vectors follow one pattern, minus the speed along the wind and the speed less 100
// downwards. At 50 that is (-50, 0, -50), a tilt of 45 degrees; at 100 nothing is left of the
// downward part and the rain lies flat.
INSTANTIATE_TEST_SUITE_P(Winds, RainWind,
                         testing::Values(WindCase{"Still", {1, 0, 0}, 0.0f, {0, 0, -1}},
                                         WindCase{"HalfTowardsX", {1, 0, 0}, 50.0f, {-50, 0, -50}},
                                         WindCase{"FullTowardsY", {0, 1, 0}, 100.0f, {0, -1, 0}}),
                         [](const testing::TestParamInfo<WindCase>& row) { return std::string(row.param.name); });

TEST(RainRate, TheSameAnimationOrNoneChangesNothing)
{
    RainEffect rain(0, 0, 7);
    // 7 is already playing and 0 names no animation, so neither becomes pending.
    rain.SetRainRate(7, 2.0f);
    rain.SetRainRate(0, 2.0f);
    EXPECT_EQ(rain.GetPendingAnimationId(), 0u);
    // A negative blend time is taken as 0. The new animation only waits here: 7 stays the current
    // one until a draw finds 8 loaded.
    rain.SetRainRate(8, -1.0f);
    EXPECT_EQ(rain.GetPendingAnimationId(), 8u);
    EXPECT_EQ(rain.GetBlendTime(), 0.0f);
    EXPECT_EQ(rain.GetAnimationId(), 7u);
}

// Lets a test switch the answer about the selected person between two draws.
class IndoorsHost : public weathertest::RecordingHost
{
public:
    bool IsSelectedPersonIndoors() override { return indoors; }
    bool indoors = false;
};

// Holds the managers, the camera and the weather host a rain needs, and lists the resources it
// adds so that they can be removed at the end.
class RainDraw : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        _characterman.Init("characters");
        _animman.Init("anims");
        SetWeatherHost(&host);
        // The camera looks along (3, 4, -5). Its level part has the length 5, so the rain belongs
        // in the direction (0.6, 0.8) from the camera.
        window.SetLookAt(EVec3(10, 20, 5), EVec3(13, 24, 0), EVec3(0, 0, 1));
        window.Select(nullptr);
    }
    void TearDown() override
    {
        // The host is a member of this fixture, so the global pointer to it must be cleared before
        // the fixture goes.
        SetWeatherHost(nullptr);
        // The rain let go of what it held; what is left goes here.
        for (auto& [manager, id] : added)
            if (EResource* r = manager->GetRef(id))
            {
                manager->Detach(r);
                r->SafeDelete();
            }
        _animman.Shutdown();
        _characterman.Shutdown();
        ModelWorld::TearDown();
    }
    void AddAnim(const std::string& name)
    {
        auto* anim = new ERAnim;
        ASSERT_EQ(_animman.AddResource(anim, Id(name), true), anim);
        added.emplace_back(&_animman, Id(name));
    }
    void AddSkeleton(const std::string& name)
    {
        auto* skeleton = new ERCharacter;
        ASSERT_EQ(_characterman.AddResource(skeleton, Id(name), true), skeleton);
        added.emplace_back(&_characterman, Id(name));
    }
    // The instance's matrix moves only when the rain is drawn.
    static bool Placed(const RainEffect& rain)
    {
        // 5 is the height of the camera set up above, which the rain takes over when it is placed.
        return rain.GetInstance() && rain.GetInstance()->GetDrawMatrix().GetRow(3).z == 5.0f;
    }

    IndoorsHost host;
    E3DWindow window;
    CallLog rc;
    std::vector<std::pair<EResourceManager*, unsigned int>> added;
};

TEST_F(RainDraw, NothingIsDrawnUntilEveryAssetIsInOrWhileANewAnimationLoads)
{
    AddShader("plain", 0);
    AddModel("rain", Parts({"plain"}));
    AddSkeleton("rain_skel");
    RainEffect rain(Id("rain"), Id("rain_skel"), Id("rain_light"));
    // The animation is still absent, so the draw makes no instance and sends nothing to the
    // context.
    rain.Draw(&rc);
    EXPECT_EQ(rain.GetInstance(), nullptr);
    EXPECT_TRUE(rc.calls.empty());

    AddAnim("rain_light");
    rain.Draw(&rc);
    ASSERT_NE(rain.GetInstance(), nullptr);
    EXPECT_TRUE(Placed(rain));
    const EVec3 at = rain.GetInstance()->GetDrawMatrix().GetRow(3);
    const EVec3 look = window.GetLookPos();
    // The height is dropped before the direction is brought to length 1. Otherwise a camera
    // looking down would pull the rain closer than the placement distance.
    EVec3 d(window.GetLookDir().x, window.GetLookDir().y, 0.0f);
    d = d * (1.0f / d.Mag());
    EXPECT_NEAR(at.x, look.x + d.x * rain.GetPlacementDistance(), 1e-4f);
    EXPECT_NEAR(at.y, look.y + d.y * rain.GetPlacementDistance(), 1e-4f);

    // A heavier rain's animation is not in yet: no rain at all.
    rain.GetInstance()->SetDrawMatrix(EMat4());
    rain.SetRainRate(Id("rain_heavy"), 2.0f);
    rain.Draw(&rc);
    EXPECT_FALSE(Placed(rain));
    AddAnim("rain_heavy");
    // The first draw after the animation arrives makes it the current one, clears the pending id
    // and places the rain again.
    rain.Draw(&rc);
    EXPECT_TRUE(Placed(rain));
    EXPECT_EQ(rain.GetAnimationId(), Id("rain_heavy"));
    EXPECT_EQ(rain.GetPendingAnimationId(), 0u);
}

TEST_F(RainDraw, NoRainWhileTheSelectedTavIsIndoors)
{
    AddShader("plain", 0);
    AddModel("rain", Parts({"plain"}));
    AddSkeleton("rain_skel");
    AddAnim("rain_light");
    RainEffect rain(Id("rain"), Id("rain_skel"), Id("rain_light"));
    // All assets were in before the rain was constructed, so it has its instance without any draw.
    ASSERT_NE(rain.GetInstance(), nullptr);
    // The draw asks the host each time, so the rain stops and returns with the answer alone.
    host.indoors = true;
    rain.Draw(&rc);
    EXPECT_FALSE(Placed(rain));
    EXPECT_TRUE(rc.calls.empty());
    host.indoors = false;
    rain.Draw(&rc);
    EXPECT_TRUE(Placed(rain));
}

// The instance is made by a draw, before an update could light it: it is
// lit as it is made (as every mid-lot instance is), so that its first frame
// is not drawn black.
TEST_F(RainDraw, TheRainIsLitFromTheFrameItIsMade)
{
    ERLevel* level = new ERLevel;
    WorldLighting lighting;
    level->SetWorldLighting(&lighting);
    EEngine engine;
    // The engine is a local, so the global pointer is saved here and put back before the engine
    // goes.
    EEngine* before = _pEngine;
    _pEngine = &engine;
    engine.SetCurrentLevel(level);
    lighting.GetSun()->SetColor(EVec3(0.9f, 0.8f, 0.7f));
    lighting.GetSun()->SetIntensity(1.0f);
    // Fills the light grid from the sun set above. It has to run before the draw, which takes the
    // instance's lights from room 0, the outdoors.
    lighting.UpdateLightingEtc(1);
    const ELightGrid::RoomData& outdoors = lighting.GetLightGrid().GetRoomData(0);
    ASSERT_GT(outdoors.dirCount, 1) << "the sun and the moon";

    AddShader("plain", 0);
    AddModel("rain", Parts({"plain"}));
    AddSkeleton("rain_skel");
    // The rain is constructed before its animation is added, so that the instance is made by the
    // draw and not by the constructor.
    RainEffect rain(Id("rain"), Id("rain_skel"), Id("rain_light"));
    AddAnim("rain_light");
    rain.Draw(&rc);
    ASSERT_NE(rain.GetInstance(), nullptr);
    // Every directional light of the outdoors, the sun's among them.
    const ELights& lit = rain.GetInstance()->GetInstanceData()->objectLights;
    ASSERT_EQ(lit.numDirLights, outdoors.dirCount);
    // Equal counts would also hold for lights that are all black, so at least one must have some
    // red, as the sun has with 0.9.
    bool sun = false;
    for (int i = 0; i < lit.numDirLights; ++i)
        sun = sun || lit.dirLights[i].colour.x > 0.0f;
    EXPECT_TRUE(sun);

    // The level leaves the engine and lets go of the lighting, a local, before it is deleted.
    engine.SetCurrentLevel(nullptr);
    _pEngine = before;
    level->SetWorldLighting(nullptr);
    EStorable::SafeDelete(level);
}

} // namespace
