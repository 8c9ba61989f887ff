// The displayed lot over a lot of three indoor rooms, two of them lit as one
// group, and the demo disc's level "Global": its names, its room lights, the
// group rescaling, the wall mode, the time of day and its life cycle.
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/HouseServices.h"

#include "engine/core/EEngine.h"
#include "level/instances/EIStaticModel.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tests/support/ResourceDisc.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Three boxes side by side inside a yard.
constexpr char kThreeRooms[] = R"(lot 12 6
floor 1 0 0 12 6 1
wall 1 1 1 10 1
wall 1 1 4 10 4
wall 1 1 1 1 4
wall 1 4 1 4 4
wall 1 7 1 7 4
wall 1 10 1 10 4
)";
// Without a single wall no room is enclosed, so this lot gives the smallest room count, the
// outdoors alone.
constexpr char kNoRooms[] = "lot 6 6\nfloor 1 0 0 6 6 1\n";

// Stands in for the game around the displayed lot. The public fields are inputs a test sets
// (houses, lotText) or records it reads back (regionUpdates, cancels, levelAtCancel). A test that
// wants another lot sets lotText before it calls Make.
class Services : public HouseServices
{
public:
    int GetNumHouses() override { return houses; }
    std::unique_ptr<LotsLayout> CreateLotsLayout(int, WorldLighting*) override
    {
        // A layout comes back even when the lot text fails to build. It then holds no lot, and the
        // failed expectation carries the builder's error text.
        auto layout = std::make_unique<LotsLayout>();
        std::string error;
        std::shared_ptr<TileDataSet> data = lottext::Build(lotText, error);
        EXPECT_TRUE(data) << error;
        if (!data)
            return layout;
        // The lot is numbered 1 because SetActiveLogicalLot(1) below has to find it under that
        // number.
        auto lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, static_cast<float>(data->GetXSize()),
                                                static_cast<float>(data->GetYSize()));
        // The tile data goes in before ComputeRooms, since the rooms are worked out from its
        // walls. Both steps come before the move below, which leaves the local pointer empty.
        lot->SetTileDataSet(data);
        lot->GetRoomManager()->ComputeRooms();
        layout->AddLogicalLot(std::move(lot));
        layout->SetActiveLogicalLot(1);
        return layout;
    }
    bool IsAuthorMode() override { return true; }
    void UpdateViewableRegion() override { ++regionUpdates; }
    void CancelAllLoadingRequests() override
    {
        ++cancels;
        // Samples the engine at the moment of the cancel. A look at the level after Cleanup could
        // not tell whether the requests were cancelled before or after it was released.
        levelAtCancel = _pEngine && _pEngine->GetCurrentLevel();
    }

    int regionUpdates = 0;
    int cancels = 0;
    bool levelAtCancel = false;
    int houses = 5;
    const char* lotText = kThreeRooms;
};

class DisplayedLot : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        StartOnContent(TAVS_CONTENT_DIR);
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_levelman, "levels");
        SetHouseServices(&services);
    }
    void TearDown() override
    {
        // The house is destroyed while its services and the resource managers are still in place.
        // Were the services cleared first, its destructor would run without them.
        house.reset();
        SetHouseServices(nullptr);
        ResourceDisc::TearDown();
    }
    EHouse& Make()
    {
        // The two coordinates differ so that an exchange of x and y shows. A second call in one
        // test would construct the new house before the old one is destroyed, so both would exist
        // for a moment.
        house = std::make_unique<EHouse>(EVec2(3.0f, 7.0f), 1, true);
        return *house;
    }
    // The indoor rooms' ids, ascending.
    std::vector<int> IndoorRooms() const
    {
        std::vector<int> ids;
        // Leaves out unused rooms and those marked outside. Callers check the size before they
        // take front() or back(), which must not be called on an empty vector.
        for (const auto& [id, room] : house->GetActiveRoomManager()->GetRooms())
            if (room->GetUsed() && !room->IsOutside())
                ids.push_back(id);
        return ids;
    }

    Services services;
    std::unique_ptr<EHouse> house;
};

// The index is held to the number of houses and to the 27 names of the table, and never falls
// below 1. With 40 houses, index 33 passes the town's limit but stops at 27. With no houses, index
// 4 still gives "house 01", so the lower bound wins over an upper bound of 0.
TEST(HouseNames, ClampIntoTheTownAndTheTable)
{
    struct Case
    {
        int houses;
        int index;
        const char* name;
    } const cases[] = {
        {5, 0, "house 01"}, {5, -3, "house 01"},  {5, 1, "house 01"},   {5, 5, "house 05"},
        {5, 9, "house 05"}, {40, 27, "house 27"}, {40, 33, "house 27"}, {0, 4, "house 01"},
    };
    // The services are a local object, so the global pointer to them is cleared before the test
    // returns.
    Services services;
    SetHouseServices(&services);
    for (const Case& c : cases)
    {
        services.houses = c.houses;
        EXPECT_STREQ(EHouse::GetHouseNameText(c.index), c.name) << c.houses << " houses, house " << c.index;
    }
    SetHouseServices(nullptr);
}

// The constructor alone loads the level and makes it the engine's current one, while IsBuilt stays
// false until Init. Make passes (3, 7) and the house reports x = 7, y = 3.
TEST_F(DisplayedLot, ConstructionLoadsGlobalAndStoresThePositionExchanged)
{
    EHouse& lot = Make();
    ASSERT_NE(lot.GetCurrentERLevel(), nullptr);
    EXPECT_EQ(_pEngine->GetCurrentLevel(), lot.GetCurrentERLevel());
    // The level and the house must share one lighting object; with two, lights added through one
    // would be absent from the other.
    EXPECT_EQ(lot.GetCurrentERLevel()->GetWorldLighting(), lot.GetWorldLighting());
    EXPECT_EQ(lot.GetPosition().x, 7.0f);
    EXPECT_EQ(lot.GetPosition().y, 3.0f);
    EXPECT_EQ(lot.GetWallMode(), 1);
    EXPECT_EQ(lot.GetTimeOfDayOverride(), -1);
    EXPECT_FALSE(lot.IsBuilt());
    EXPECT_NE(lot.GetObjectManager(), nullptr);
    EXPECT_EQ(lot.GetOrderTableData().sortKey, 8192);
}

// The light arrays are indexed by room id: the ambient light of room i is entry i, its directional
// lights are entries 2i and 2i + 1. Room 3, for example, has directional lights 6 and 7.
TEST_F(DisplayedLot, EachIndoorRoomGetsAnAmbientAndTwoDirectionalLights)
{
    EHouse& lot = Make();
    lot.Init();
    ASSERT_TRUE(lot.IsBuilt());
    const std::vector<int> rooms = IndoorRooms();
    ASSERT_EQ(rooms.size(), 3u);
    // The room count is the highest room id plus one, not the number of indoor rooms, so that an
    // id can index the arrays directly. Id 0 keeps its entries, but they are null.
    EXPECT_EQ(lot.GetRoomCount(), rooms.back() + 1);
    EXPECT_EQ(lot.GetCurrentERLevel()->GetRoomCount(), lot.GetRoomCount());
    EXPECT_EQ(lot.GetRoomAmbientLight(0), nullptr);
    EXPECT_EQ(lot.GetRoomDirLight(0), nullptr);
    EXPECT_EQ(lot.GetRoomDirLight(1), nullptr);
    int lit = 0;
    // Starts at 1 because the null entries of room 0 are checked above. An id without a room must
    // have null entries too, so code that walks the arrays has to test each pointer.
    for (int i = 1; i < lot.GetRoomCount(); ++i)
    {
        const bool exists = lot.GetActiveRoomManager()->GetRoom(static_cast<unsigned char>(i)) != nullptr;
        EXPECT_EQ(lot.GetRoomAmbientLight(i) != nullptr, exists) << i;
        EXPECT_EQ(lot.GetRoomDirLight(2 * i) != nullptr, exists) << i;
        EXPECT_EQ(lot.GetRoomDirLight(2 * i + 1) != nullptr, exists) << i;
        lit += exists ? 1 : 0;
    }
    // A lower bound only: the loop counts every room the manager returns for an id from 1 up,
    // while IndoorRooms also filters by use and by the outside mark.
    EXPECT_GE(lit, 3);
    // The rooms take the entry's second ambient and its fixed directions.
    const Level::LightingEntry& entry = lot.GetLightingEntry();
    const int room = rooms.front();
    EXPECT_FLOAT_EQ(lot.GetRoomDirLight(2 * room)->GetIntensity(), entry.fixedFactors[0]);
    EXPECT_FLOAT_EQ(lot.GetRoomDirLight(2 * room + 1)->GetIntensity(), entry.fixedFactors[1]);
    // The room lights' location is their room, in its lighting group.
    short location = -1;
    short group = -1;
    lot.GetRoomAmbientLight(room)->GetLocationId(location, group);
    EXPECT_EQ(location, room);
}

// The count is 0 + 1 = 1, so the arrays still exist, with one ambient and two directional entries,
// all null. HasRoomLightArrays therefore says nothing about whether any light exists.
TEST_F(DisplayedLot, ALotWithoutIndoorRoomsHasOnlyTheEmptyEntries)
{
    services.lotText = kNoRooms;
    EHouse& lot = Make();
    lot.Init();
    EXPECT_EQ(lot.GetRoomCount(), 1);
    EXPECT_TRUE(lot.HasRoomLightArrays());
    EXPECT_EQ(lot.GetRoomAmbientLight(0), nullptr);
    EXPECT_EQ(lot.GetRoomDirLight(0), nullptr);
    EXPECT_EQ(lot.GetRoomDirLight(1), nullptr);
}

TEST_F(DisplayedLot, ADirtyGroupIsRescaledOnceAndItsMarkCleared)
{
    EHouse& lot = Make();
    lot.Init();
    const std::vector<int> rooms = IndoorRooms();
    ASSERT_EQ(rooms.size(), 3u);
    RoomManager* manager = lot.GetActiveRoomManager();
    // The first two rooms share the first's lighting group.
    Room* head = manager->GetRoom(static_cast<unsigned char>(rooms[0]));
    Room* member = manager->GetRoom(static_cast<unsigned char>(rooms[1]));
    // The group takes the id of its first room, and both rooms must carry that same number to be
    // scaled together.
    head->SetLightingGroup(static_cast<unsigned char>(rooms[0]));
    member->SetLightingGroup(static_cast<unsigned char>(rooms[0]));
    // The groups change after Init has already placed the lights, so the old locations are reset
    // and then worked out again before any scale is applied.
    lot.GetWorldLighting()->ResetLightLocations();
    lot.GetWorldLighting()->UpdateLightingEtc(lot.GetRoomCount());
    // Setting the scale marks the room dirty, and UpdateRoomLights consumes the mark. The scale is
    // set on the group's first room only.
    head->SetRoomIntensityScale(EVec3(0.5f, 0.25f, 0.125f));
    lot.UpdateRoomLights();
    EXPECT_FALSE(head->IsRoomIntensityScaleDirty());
    EIAmbLight* ambient = lot.GetRoomAmbientLight(rooms[0]);
    EXPECT_TRUE(ambient->GetUseScaleIntensity());
    // The sun and moon belong to the outdoors, which did not change.
    const EVec3 sunBefore = lot.GetWorldLighting()->GetSun()->GetIntensityScale();
    EXPECT_EQ(sunBefore.x, 1.0f);

    // The outdoors (group 0) also rescales the sun and the moon.
    Room* outdoors = manager->GetRoom(static_cast<unsigned char>(0));
    // The block is skipped if the manager keeps no room 0. It runs after the sun was seen at 1.0,
    // so the change to 0.75 can only come from the outdoor scale.
    if (outdoors)
    {
        outdoors->SetRoomIntensityScale(EVec3(0.75f, 0.75f, 0.75f));
        lot.UpdateRoomLights();
        EXPECT_EQ(lot.GetWorldLighting()->GetSun()->GetIntensityScale().x, 0.75f);
        EXPECT_EQ(lot.GetWorldLighting()->GetMoon()->GetIntensityScale().x, 0.75f);
        EXPECT_FALSE(outdoors->IsRoomIntensityScaleDirty());
    }
}

// Mode 1 steps to 2, and every other mode tried here steps to 1, so modes 0, 3 and 4 are never
// reached by stepping.
TEST_F(DisplayedLot, WallModesCycleBetweenUpAndDown)
{
    struct Case
    {
        int from;
        int to;
        bool ceilingsHidden;
    } const cases[] = {{0, 1, false}, {1, 2, true}, {2, 1, false}, {3, 1, false}, {4, 1, false}};
    EHouse& lot = Make();
    for (const Case& c : cases)
    {
        lot.SetWallMode(c.from);
        lot.SetNextWallMode();
        EXPECT_EQ(lot.GetWallMode(), c.to) << c.from;
        // Only the step to mode 2 has its ceiling checked. A false in the table means the alpha is
        // not looked at, not that it must be above zero.
        if (c.ceilingsHidden)
        {
            EXPECT_EQ(g_heightFade.GetCeilingAlpha(), 0.0f) << c.from;
        }
    }
    // The height fade is a global that outlives the house, so the flag is put back for the tests
    // that run after this one.
    g_heightFade.SetCeilingForceInvisible(false);
}

// Init on a built lot runs the cleanup before it builds again. The level is loaded by the
// constructor and not by Init, so it stays null after the second Init while the room count comes
// out the same.
TEST_F(DisplayedLot, ASecondInitCleansUpFirstAndCleanupStopsUpdateAndDraw)
{
    EHouse& lot = Make();
    lot.Init();
    const int count = lot.GetRoomCount();
    lot.Init();
    // Cleaning up released the level; the rebuilt lot goes on without it.
    EXPECT_EQ(lot.GetCurrentERLevel(), nullptr);
    EXPECT_TRUE(lot.IsBuilt());
    EXPECT_EQ(lot.GetRoomCount(), count);
    lot.Cleanup();
    EXPECT_FALSE(lot.IsBuilt());
    EXPECT_FALSE(lot.IsInitialised());
    EXPECT_FALSE(lot.HasRoomLightArrays());
    // The hour is kept to show that Update and Draw return without effect after Cleanup; a running
    // update could have moved the clock.
    const float hour = lot.GetHour();
    lot.Update();
    lot.Draw(nullptr);
    EXPECT_EQ(lot.GetHour(), hour);
    EXPECT_EQ(_pEngine->GetCurrentLevel(), nullptr);
}

// Update calls the region service once per call, but only while the lot is both built and
// initialised. The count therefore stays at 0 before Init, reaches 2 after two updates, and stands
// still while the flag is off and after Cleanup.
TEST_F(DisplayedLot, AnUpdateRunsTheStreamingAndCleanupCancelsItBeforeTheLevelGoes)
{
    EHouse& lot = Make();
    lot.Update();
    EXPECT_EQ(services.regionUpdates, 0) << "not before it is built";
    lot.Init();
    lot.Update();
    lot.Update();
    EXPECT_EQ(services.regionUpdates, 2);
    lot.SetInitialised(false); // the in-level flow holds the lot
    lot.Update();
    EXPECT_EQ(services.regionUpdates, 2);
    // Switching the flag back on is enough to resume; nothing is rebuilt, and no request was
    // cancelled during the pause.
    lot.SetInitialised(true);
    EXPECT_EQ(services.cancels, 0);
    lot.Cleanup();
    EXPECT_EQ(services.cancels, 1);
    EXPECT_TRUE(services.levelAtCancel) << "what streams out still leaves the level";
    lot.Update();
    EXPECT_EQ(services.regionUpdates, 2);
}

// A clock the test steps, as the weather's game-time parts give it: the
// hours after midnight count on from 24.
class SteppedClock : public WorldLightingWeather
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

// The lot's own update switches a lamp by the clock, so the first frame drawn
// after dusk is lit even when no frame was drawn since the day: the lamp, the
// light plane in the level and the lamp in the grid, which the frame's cull
// reads before its draw.
TEST_F(DisplayedLot, TheLampsFollowTheClockInTheLotsUpdateWithoutAFrameDrawn)
{
    EHouse& lot = Make();
    lot.Init();
    SteppedClock clock;
    // The weather is set on the class and not on this one lighting object, so the pointer to the
    // local clock has to be cleared before the test ends.
    WorldLighting::SetWeather(&clock);
    WorldLighting& lighting = *lot.GetWorldLighting();
    EIPointLight lamp;
    lamp.SetPosition(EVec3(2.0f, 2.0f, 2.1f));
    lamp.SetFalloff(16.0f, 64.0f, true);
    // The lighting is given the address of a local lamp, so the lamp must be removed again before
    // it goes out of scope.
    lighting.InsertLight(&lamp);
    // The lamps are lit after 21:00 and before 6:30: 21:00 itself is still dark and 21:01 is lit.
    // Hours past midnight count on, so 27:00 is 3:00 and 30:29 is 6:29, the last lit minute. The
    // steps run in sequence on one lamp, and the final 21:30 shows that it lights again after a
    // day.
    const struct
    {
        short hour, minute;
        bool lit;
    } kSteps[] = {
        {20, 59, false}, {21, 0, false}, {21, 1, true},  {23, 30, true},
        {27, 0, true},   {30, 29, true}, {6, 30, false}, {21, 30, true},
    };
    for (const auto& step : kSteps)
    {
        clock.hour = step.hour;
        clock.minute = step.minute;
        lot.Update();
        const std::string at = std::to_string(step.hour) + ":" + std::to_string(step.minute);
        EXPECT_EQ(lamp.IsEnabled(), step.lit) << at;
        EXPECT_EQ(lighting.AreOutdoorLightsOn(), step.lit) << at;
        // Checks both directions: the light plane is in the lot's level while the lamps are lit
        // and is not in it otherwise.
        EXPECT_EQ(lighting.GetLightPlane()->GetLevel() == lot.GetCurrentERLevel(), step.lit) << at;
        // A fresh list for each step keeps the lights found at an earlier hour out of the count.
        ELights near;
        lighting.GetLightsAtLocation(EVec3(2.0f, 2.0f, 0.0f), 0.0f, 0, near);
        EXPECT_EQ(near.numPointLights, step.lit ? 1 : 0) << at;
    }
    // The house lives on until TearDown, but the lamp and the clock end with this function, so
    // both are detached here. The loop uses expectations and no assertions, so these lines are
    // reached even when a step fails.
    lighting.RemoveLight(&lamp);
    WorldLighting::SetWeather(nullptr);
}

// A plain test without the disc fixture, so no resource manager is started. Init, Update, Draw and
// InsertHouseObject must all cope with a null level, and the world lighting exists all the same.
TEST(DisplayedLotWithoutADisc, WithoutGlobalTheLotGoesOnWithoutItsLevel)
{
    // No level manager serves anything here.
    Services services;
    SetHouseServices(&services);
    {
        // The inner scope destroys the lot before the services pointer is cleared, the same order
        // as in the fixture's TearDown.
        EHouse lot(EVec2(0.0f, 0.0f), 1, false);
        EXPECT_EQ(lot.GetCurrentERLevel(), nullptr);
        EXPECT_NE(lot.GetWorldLighting(), nullptr);
        EXPECT_EQ(lot.GetObjectManager(), nullptr);
        lot.Init();
        EXPECT_TRUE(lot.IsBuilt());
        lot.Update();
        lot.Draw(nullptr);
        EOrderTableData entry;
        lot.InsertHouseObject(&entry);
        EXPECT_EQ(entry.instance, nullptr);
    }
    SetHouseServices(nullptr);
}

} // namespace
