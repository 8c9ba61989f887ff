// The house's world lighting: made once a game with the disc's default
// day/night table, it lights the house's level, takes the level's lamps into
// its list and switches them by the clock; leaving takes them out again.
#include "game/HouseLighting.h"
#include "game/HouseLevel.h"

#include "engine/core/EEngine.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/ERLevel.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

namespace
{

// The lighting asks this for the time at its update, so the test moves the day on by changing hour
// between two updates. It starts at noon.
class Clock : public WorldLightingWeather
{
public:
    int GetWeatherStateType() override { return 0; }
    void GetClock(short& h, short& m) override
    {
        h = hour;
        m = minute;
    }
    short hour = 12;
    short minute = 0;
};

class HouseLights : public ResourceDisc
{
};

// Counts point lights only, so a light of another kind in the list would not change the result.
int LampsOf(const WorldLighting& lighting)
{
    int lamps = 0;
    for (ENodeListNode* it = lighting.GetLights().Head(); it; it = ENodeList::Next(it))
        lamps += TNodeList<EILight*>::GetData(it)->GetLightType() == EILight::kLightPoint ? 1 : 0;
    return lamps;
}

TEST(HouseLightingClock, TheHoursRunFromHalfPastSixToHalfPastSixOfTheNextMorning)
{
    // Every case is an offset from the game's start, so the absolute start value does not matter.
    // 14 hours and 900 seconds are 14.25 hours, and 6.5 + 14.25 gives 20.75. Past midnight the
    // hours run on instead of wrapping: 18 hours after the start is 24.5, not 0.5.
    const int start = GameTime::GetGameStartTime().GetSeconds();
    struct Case
    {
        int after;
        float hours;
    } const cases[] = {
        {0, 6.5f},
        {3600 * 14 + 900, 20.75f},
        {3600 * 18, 24.5f},
        {3600 * 24 - 1, 30.5f - 1.0f / 3600.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HouseLighting::ClockHours(start + c.after), c.hours, 1e-4f) << c.after;
}

TEST_F(HouseLights, TheLevelOfTheHouseIsLitAndItsLampsAreSwitchedByTheClock)
{
    StartOnContent(TAVS_CONTENT_DIR);
    Start(_textureman, "textures");
    Start(_shaderman, "shaders");
    Start(_modelman, "models");
    Start(_levelman, "levels");
    Start(_quickdataman, "quickdatas");
    Start(_binaryman, "binaries");
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 8.0f, 8.0f, 32.0f, 24.0f));
    SetTownLayout(&layout);
    Clock clock;
    // The clock and the layout are locals lent by pointer; both are taken back at the end of the
    // test.
    WorldLighting::SetWeather(&clock);

    WorldLighting* lighting = HouseLighting::Create();
    ASSERT_NE(lighting, nullptr);
    // A second call makes nothing new but returns the lighting already there.
    EXPECT_EQ(HouseLighting::Create(), lighting);
    const Level::LightingSequence* table = HouseLighting::GetDefaultLightingSequence();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(lighting->GetDayNightLightTable(), table);
    EXPECT_EQ(table->entries.size(), 6u);
    ASSERT_NE(lighting->GetLightPlane(), nullptr);
    EXPECT_TRUE(lighting->GetLightPlane()->GetModel() != nullptr);

    // The lighting has to exist before the level is entered, as the level is given it here; the
    // lamps can be taken only from a level that is loaded.
    ERLevel* level = HouseLevel::Enter(lighting);
    ASSERT_NE(level, nullptr);
    HouseLighting::Enter(level);
    EXPECT_EQ(level->GetWorldLighting(), lighting);
    EXPECT_EQ(level->GetLightQueries(), lighting);
    EXPECT_EQ(LampsOf(*lighting), 3);

    // At noon the outdoor lights are off and the light plane is in no level. At 22 the same call
    // switches the lights on and puts the plane into the level.
    HouseLighting::Update();
    EXPECT_FALSE(lighting->AreOutdoorLightsOn());
    EXPECT_EQ(lighting->GetLightPlane()->GetLevel(), nullptr);
    // The grid sorted the lamps outdoors.
    EXPECT_EQ(lighting->GetLightGrid().GetLightsAtLocation(EVec3(), 0).size(), 3u);
    clock.hour = 22;
    HouseLighting::Update();
    EXPECT_TRUE(lighting->AreOutdoorLightsOn());
    EXPECT_EQ(lighting->GetLightPlane()->GetLevel(), level);
    // Next to a lamp, whose light reaches it.
    EVec3 lamp;
    // The position is read from the grid, not written out, so the check follows the lamp if the
    // level places it elsewhere.
    lighting->GetLightGrid().GetLightData(ELightGrid::kPortalSlots).light->GetPosition(lamp);
    ELights near;
    lighting->GetLightsAtLocation(lamp + EVec3(0.5f, 0, 0), 0.1f, 0, near);
    EXPECT_GE(near.numPointLights, 1);

    // Leaving undoes entering in reverse: the lamps leave the list while the level is still
    // loaded. The lighting itself lives on until Destroy, so its list can still be counted here.
    HouseLighting::Leave(level);
    EXPECT_EQ(LampsOf(*lighting), 0);
    EXPECT_EQ(level->GetLightQueries(), nullptr);
    EXPECT_EQ(level->GetWorldLighting(), nullptr);
    HouseLighting::Destroy();
    EXPECT_EQ(HouseLighting::Get(), nullptr);
    HouseLevel::Leave();
    WorldLighting::SetWeather(nullptr);
    SetTownLayout(nullptr);
}

} // namespace
