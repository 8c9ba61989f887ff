/*
 * Tests how instances gather lights, work out shadow directions and enter and leave a level, with
 * a fake light grid in place of a real one. A test fills the fake's tables, calls the instance,
 * then checks both the result and the rooms or slots the fake noted on the way. InLevel joins
 * grid, level and instance for this; the notes pile up until a test clears them. The remaining
 * tests use bare instances or plain vectors and boxes, where no grid is needed.
 */
#include "level/instances/EIStaticModel.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "render/window/E3DWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A light grid that answers from tables and notes what it was asked.
class FakeGrid : public ELightQueries
{
public:
    // Hands out the address of the fake's own data, so what a test writes there before the call is
    // what the instance reads.
    const ELightRoomData* GetRoomData(int room) override
    {
        rooms.push_back(room);
        return &data;
    }
    int GetLightsAtLocation(const EVec3&, int, int* out, int max) override
    {
        // Counts only what was written, so the result never exceeds max even when the table is
        // longer.
        int n = 0;
        for (int index : lights)
        {
            if (n < max)
                out[n++] = index;
        }
        return n;
    }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&out)[kMaxWeights]) override
    {
        // Stops at the shorter of the two arrays. Entries past the end of the table keep whatever
        // the caller had in them.
        for (int i = 0; i < kMaxWeights && i < static_cast<int>(weights.size()); ++i)
            out[i] = weights[static_cast<std::size_t>(i)];
    }
    bool GetLightSlot(int index, ELightSlot& slot) override
    {
        // The index doubles as the x position: light 2 stands at (2, 0, 1). With white light and
        // radius 1, only weight and distance are left to shape the results.
        slotsRead.push_back(index);
        // Light 3 lies below the ground.
        slot.position = EVec3(static_cast<float>(index), 0.0f, index == 3 ? -1.0f : 1.0f);
        slot.radius = 1.0f;
        slot.colour = EVec3(1, 1, 1);
        return true;
    }
    void GetPointLightsAtLocation(const EVec3&, float, int room, ELights& out) override
    {
        // The added 100 tells point-light queries from room queries in the same list, which also
        // keeps their order.
        rooms.push_back(100 + room);
        out.numPointLights = 1;
    }

    ELightRoomData data;
    std::vector<int> rooms;
    std::vector<int> lights;
    std::vector<ELightWeight> weights;
    std::vector<int> slotsRead;
};

void RoomMinusOne(unsigned int, bool, short& location, short& room)
{
    location = 3;
    room = -1;
}

// An instance in a level whose grid is the fake.
struct InLevel
{
    InLevel()
    {
        level.SetLightQueries(&grid);
        instance = new EIGameInstance;
        level.AppendInstance(instance);
    }
    // Declared before the level, which is given its address, so that it is destroyed after the
    // level.
    FakeGrid grid;
    ERLevel level;
    EInstance* instance;
};

} // namespace

TEST(Instance, APlainInstanceIsNeverVisibleAndOutsideALevelOnlyStoresItsBox)
{
    EInstance instance;
    // The plain test looks at no window.
    E3DWindow window;
    EXPECT_EQ(instance.VisibilityTest(window), 1);
    EXPECT_FLOAT_EQ(instance.GetInstAlpha(), 1.0f);
    EBound3 box;
    box.min = EVec3(-1, -2, -3);
    box.max = EVec3(1, 2, 3);
    instance.SetBounds(box);
    EXPECT_EQ(instance.GetBounds().min, box.min);
    EXPECT_EQ(instance.GetBounds().max, box.max);
    EXPECT_EQ(instance.GetLevel(), nullptr);
    EInstance::InstType type = EInstance::kInstTypeUnnamed;
    EXPECT_STREQ(instance.GetInstName(type), "Unnamed inst type");
}

TEST(Instance, CalcLightsTakesRoomZeroForANegativeRoom)
{
    InLevel setup;
    setup.grid.data.hasAmbient = true;
    setup.grid.data.ambient = EVec3(0.1f, 0.2f, 0.3f);
    setup.grid.data.numDirLights = 2;
    // Only the second light gets a direction, so the check below fails if just the first one is
    // copied.
    setup.grid.data.dirLights[1].direction = EVec3(0, 0, -1);
    setup.instance->RegisterThisSideFn(0, RoomMinusOne);
    ELights lights;
    setup.instance->CalcLights(EVec3(1, 2, 3), lights, false, false);
    // The side function answers room -1, yet the grid is asked for room 0 and then for the point
    // lights of room 0, noted as 100.
    EXPECT_EQ(setup.grid.rooms, (std::vector<int>{0, 100}));
    EXPECT_EQ(lights.ambient.colour, EVec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(lights.numDirLights, 2);
    EXPECT_EQ(lights.dirLights[1].direction, EVec3(0, 0, -1));
    EXPECT_EQ(lights.numPointLights, 1);
}

TEST(Instance, WithoutALightGridAnInstanceFindsNoLights)
{
    EInstance instance;
    ELights lights;
    // Stale values go in first, so that the zeros below prove that the call clears them.
    lights.numDirLights = 3;
    lights.ambient.colour = EVec3(1, 1, 1);
    instance.CalcLights(EVec3(0, 0, 0), lights, true, false);
    EXPECT_EQ(lights.numDirLights, 0);
    EXPECT_EQ(lights.numPointLights, 0);
    EXPECT_EQ(lights.ambient.colour, EVec3(0, 0, 0));
    EVec3 out(5, 5, 5);
    instance.ShadowDirAtPoint(EVec3(0, 0, 0), out, 0);
    EXPECT_EQ(out, EVec3(0, 0, 0));
}

TEST(Instance, TruncateLightDirectionLowersAndNormalises)
{
    // In these cases z drops by 1 and ends no higher than 1 (2.8 gives 1, not 1.8), while x and y
    // are brought to length 1 on their own: (0, 3, 0.8) becomes (0, 1, -0.2). With no ground part
    // there is nothing to scale, and x and y stay 0.
    struct Case
    {
        EVec3 in;
        EVec3 out;
    } const cases[] = {
        {EVec3(0, 0, 0.8f), EVec3(0, 0, -0.2f)},
        {EVec3(1, 0, 0.8f), EVec3(1, 0, -0.2f)},
        {EVec3(0, 3, 0.8f), EVec3(0, 1, -0.2f)},
        {EVec3(0, 0, 2.8f), EVec3(0, 0, 1)},
    };
    for (const Case& c : cases)
    {
        EVec3 v = c.in;
        EInstance::TruncateLightDirection(v);
        EXPECT_NEAR(v.x, c.out.x, 1e-6f);
        EXPECT_NEAR(v.y, c.out.y, 1e-6f);
        EXPECT_NEAR(v.z, c.out.z, 1e-6f);
    }
}

TEST(Instance, WeightedShadowDirectionStopsAtTheFirstEmptyPairAndReadsAtMostTwelve)
{
    InLevel setup;
    // The pair with index -1 ends the list, so light 3 behind it must not be read. Lights 1 and 2
    // lie at squared distances 2 and 5, which gives x = -0.25 - 0.2 = -0.45.
    setup.grid.weights = {{1, 0.5f}, {2, 0.5f}, {-1, -1.0f}, {3, 1.0f}};
    EVec3 out;
    setup.instance->ShadowDirAtPointWeighted(EVec3(0, 0, 0), out, 1);
    EXPECT_EQ(setup.grid.slotsRead, (std::vector<int>{1, 2}));
    // Each light pushes away from itself by luminance x weight x radius / d^2.
    EXPECT_NEAR(out.x, -0.5f / 2.0f * 1.0f - 0.5f * 2.0f / 5.0f, 1e-6f);

    setup.grid.slotsRead.clear();
    // Twenty usable pairs and no empty one among them, so only the limit of twelve can stop the
    // reading.
    setup.grid.weights.assign(20, ELightWeight{4, 1.0f});
    setup.instance->ShadowDirAtPointWeighted(EVec3(0, 0, 0), out, 1);
    EXPECT_EQ(setup.grid.slotsRead.size(), 12u);
}

TEST(Instance, ShadowDirectionSkipsLightsBelowTheGroundAndAtThePoint)
{
    InLevel setup;
    // Light 3 would add -3/10 to x and 1/10 to z if it were not skipped.
    setup.grid.lights = {0, 2, 3};
    EVec3 out;
    // Light 0 stands at (0, 0, 1) above the point, light 2 at (2, 0, 1).
    setup.instance->ShadowDirAtPoint(EVec3(0, 0, 0), out, 0);
    EXPECT_NEAR(out.z, -1.0f - 1.0f / 5.0f, 1e-6f);
    EXPECT_NEAR(out.x, -2.0f / 5.0f, 1e-6f);
    // The point now coincides with light 0, whose squared distance of 0 cannot be divided by.
    // Light 2 is level with the point at squared distance 4, so x is -0.5.
    setup.instance->ShadowDirAtPoint(EVec3(0, 0, 1), out, 0);
    EXPECT_NEAR(out.x, -2.0f / 4.0f, 1e-6f);
}

TEST(Instance, ExpandBoundingBoxWidensTheGroundAxesByHalfAUnit)
{
    EBound3 box;
    box.min = EVec3(0, 0, 1);
    box.max = EVec3(2, 2, 3);
    // The height range 1 to 3 must come through unchanged; only x and y grow, by 0.5 at each end.
    ExpandBoundingBox(box);
    EXPECT_EQ(box.min, EVec3(-0.5f, -0.5f, 1));
    EXPECT_EQ(box.max, EVec3(2.5f, 2.5f, 3));
}

TEST(Instance, AnInstanceLeavesItsLevelWhenDestroyed)
{
    ERLevel level;
    auto* first = new EIGameInstance;
    auto* second = new EIStaticSubModel;
    level.AppendInstance(first);
    level.AppendInstance(second);
    // The second instance is entered in the fade list and the update tree as well, so its end has
    // to clear three places. One left over would hold a dangling pointer.
    level.AddFadeInstance(second);
    level.SetUpdateEntry(4, second);
    EXPECT_EQ(second->GetLevel(), &level);
    // From here second must not be used; the first instance stays and is found at index 0.
    second->SafeDelete();
    EXPECT_EQ(level.GetNumInstances(), 1);
    EXPECT_EQ(level.GetInstance(0), first);
    EXPECT_EQ(level.GetNumFadeInstances(), 0);
    EXPECT_EQ(level.GetUpdateTree().GetSize(), 0);
}
