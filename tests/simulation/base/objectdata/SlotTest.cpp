/*
 * Exercises the three live slot kinds directly, without a database. Routing and object slots are
 * checked for their defaults, for setters that ignore bad input and for derived values, and each
 * kind is then built from a descriptor and written back to one. Sprite slots are driven tick by
 * tick through activation, animation, pop, fade and alternation. They reach the engine through
 * globally installed services, which the fixture replaces with a counting fake before a slot is
 * made and removes afterwards.
 */
#include "simulation/base/objectdata/SlotDescriptor.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace
{

TEST(RoutingSlot, DefaultStandsOnTopAndFacesTheObject)
{
    const RoutingSlot slot;
    EXPECT_TRUE(slot.IsOnTopOfObject());
    EXPECT_TRUE(slot.IsFacingTowardsObject());
    EXPECT_EQ(slot.GetFacingDirection(), -2);
    EXPECT_EQ(slot.GetMinDistance(), 16);
    EXPECT_EQ(slot.GetMaxDistance(), 16);
    EXPECT_EQ(slot.GetOptimalDistance(), 16);
    EXPECT_EQ(slot.GetResolution(), 16);
    EXPECT_EQ(slot.furtherValue, -1);
    EXPECT_FLOAT_EQ(slot.rate, 0.1875f);
}

TEST(RoutingSlot, DirectionsAndFacingsOutOfRangeChangeNothing)
{
    RoutingSlot slot;
    // Explicit facings run from 0 to 7. Both 8 and -1 are ignored, so the default -2, facing the
    // object, survives.
    slot.SetFacingDirection(8);
    slot.SetFacingDirection(-1);
    EXPECT_EQ(slot.GetFacingDirection(), -2);
    slot.SetFacingDirection(7);
    EXPECT_EQ(slot.GetFacingDirection(), 7);
    slot.AllowDirection(9);
    slot.AllowDirection(-1);
    EXPECT_EQ(slot.flags, 0u);
    EXPECT_EQ(slot.GetSnapDirection(), 0);
    slot.AllowDirection(5);
    slot.AllowDirection(3);
    EXPECT_FALSE(slot.IsOnTopOfObject());
    EXPECT_TRUE(slot.IsDirectionAllowed(3));
    EXPECT_FALSE(slot.IsDirectionAllowed(4));
    EXPECT_FALSE(slot.IsDirectionAllowed(12));
    // Direction n is bit n of the flags. 5 was allowed first, yet the snap direction is 3, the
    // lower of the two; with no direction allowed it was 0.
    EXPECT_EQ(slot.GetSnapDirection(), 3);
    slot.SetHasRandomScoring(true);
    slot.SetIgnoreRooms(true);
    slot.SetIgnoreRooms(false);
    // 0x2000 for random scoring, 0x20 for direction 5 and 0x08 for direction 3. Setting and
    // clearing the ignore-rooms option leaves no trace.
    EXPECT_EQ(slot.flags, 0x2028u);
    // Clears the directions but not the other options, so random scoring is still on.
    slot.SetIsOnTopOfObject();
    EXPECT_TRUE(slot.IsOnTopOfObject());
    EXPECT_TRUE(slot.HasRandomScoring());
}

TEST(RoutingSlot, TileDistancesAreTruncatedSixteenths)
{
    RoutingSlot slot;
    // The arguments are minimum, maximum, optimal, unlike the field order in the descriptor. 2.99
    // * 16 = 47.84 is cut to 47, and the optimal 8 is not pulled up to the minimum 24.
    slot.SetTileDistances(1.5f, 2.99f, 0.5f);
    EXPECT_EQ(slot.GetMinDistance(), 24);
    EXPECT_EQ(slot.GetMaxDistance(), 47);
    EXPECT_EQ(slot.GetOptimalDistance(), 8);
}

struct HeightCase
{
    int height;
    float startZ;
    unsigned int zBits;
    int stored;
};

class ObjectSlotHeight : public testing::TestWithParam<HeightCase>
{
};

TEST_P(ObjectSlotHeight, ZComesFromTheHeightOnlyWhenUnset)
{
    ObjectSlot slot;
    // z must be set first, because SetHeight fills it in only while it is 0. Starting at 1.5
    // (0x3FC00000) it is left alone, whatever the height.
    slot.z = GetParam().startZ;
    slot.SetHeight(GetParam().height);
    EXPECT_EQ(std::bit_cast<unsigned int>(slot.z), GetParam().zBits);
    EXPECT_EQ(slot.GetHeight(), GetParam().stored);
}

// Height 0 is stored as 5. Heights 0, 1, 6, 9 and 12 leave a zero z at zero; 3, 4 and 8 share one
// value.
INSTANTIATE_TEST_SUITE_P(Table, ObjectSlotHeight,
                         testing::Values(HeightCase{0, 0.0f, 0u, 5}, HeightCase{1, 0.0f, 0u, 1},
                                         HeightCase{2, 0.0f, 0x3F7952A0u, 2}, HeightCase{3, 0.0f, 0x3FD105EBu, 3},
                                         HeightCase{4, 0.0f, 0x3FD105EBu, 4}, HeightCase{8, 0.0f, 0x3FD105EBu, 8},
                                         HeightCase{9, 0.0f, 0u, 9}, HeightCase{10, 0.0f, 0x322BCC77u, 10},
                                         HeightCase{6, 0.0f, 0u, 6}, HeightCase{12, 0.0f, 0u, 12},
                                         HeightCase{2, 1.5f, 0x3FC00000u, 2}, HeightCase{0, 1.5f, 0x3FC00000u, 5}));

TEST(ObjectSlot, HeightMaskAndFreePosition)
{
    EXPECT_EQ(ObjectSlot::GetHeightMask(1), 1u);
    // Height h gives bit h - 1, so 5 gives 1 << 4 = 16. Heights 0 and 40 have no bit in the mask
    // and give 0.
    EXPECT_EQ(ObjectSlot::GetHeightMask(5), 16u);
    EXPECT_EQ(ObjectSlot::GetHeightMask(0), 0u);
    EXPECT_EQ(ObjectSlot::GetHeightMask(40), 0u);
    ObjectSlot slot;
    EXPECT_EQ(slot.value, 50);
    EXPECT_FALSE(slot.IsFreePos());
    slot.flags = 0x02;
    EXPECT_TRUE(slot.IsFreePos());
}

// A descriptor with every field away from its default.
SlotDescriptor Filled(short type)
{
    SlotDescriptor d;
    d.type = type;
    d.x = 0.5f;
    d.y = -1.25f;
    // Has to be non-zero: with z at 0, the standard height 3 would supply its own z and the object
    // slot would not return the value it was given.
    d.z = 2.0f;
    d.objectValue = 7;
    d.objectFlags = 0x20002;
    d.standardHeight = 3;
    d.multipliers[0] = 4;
    d.multipliers[1] = 5;
    d.multipliers[2] = 6;
    d.flags = 0x1805;
    d.furtherValue = 9;
    d.minDistance = 8;
    d.optimalDistance = 20;
    d.maxDistance = 40;
    d.rate = 0.5f;
    d.facing = 3;
    d.resolution = 4;
    d.sharedValue = 11;
    return d;
}

// Exact float comparison is right here, as the values are copied and not computed. The type is
// checked by the caller, and a routing field added to the descriptor needs adding here too.
bool SameRoutingFields(const SlotDescriptor& a, const SlotDescriptor& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.multipliers[0] == b.multipliers[0] &&
           a.multipliers[1] == b.multipliers[1] && a.multipliers[2] == b.multipliers[2] && a.flags == b.flags &&
           a.furtherValue == b.furtherValue && a.minDistance == b.minDistance &&
           a.optimalDistance == b.optimalDistance && a.maxDistance == b.maxDistance && a.rate == b.rate &&
           a.facing == b.facing && a.resolution == b.resolution && a.sharedValue == b.sharedValue;
}

TEST(Slots, EachTypeSurvivesADescriptorRoundTrip)
{
    const SlotDescriptor routingIn = Filled(kSlotRouting);
    const RoutingSlot routing(&routingIn);
    EXPECT_EQ(routing.GetOptimalDistance(), 20);
    EXPECT_EQ(routing.GetMaxDistance(), 40);
    SlotDescriptor routingOut;
    routing.WriteSlot(&routingOut);
    EXPECT_EQ(routingOut.type, kSlotRouting);
    EXPECT_TRUE(SameRoutingFields(routingIn, routingOut));

    const SlotDescriptor objectIn = Filled(kSlotObject);
    const ObjectSlot object(&objectIn);
    EXPECT_EQ(object.occupant, 0);
    // Height 3 survives the constructor, and so does the descriptor's z.
    EXPECT_EQ(object.GetHeight(), 3);
    EXPECT_FLOAT_EQ(object.z, 2.0f); // set before the height, so kept
    SlotDescriptor objectOut;
    object.WriteSlot(&objectOut);
    EXPECT_EQ(objectOut.type, kSlotObject);
    EXPECT_EQ(objectOut.x, objectIn.x);
    EXPECT_EQ(objectOut.z, objectIn.z);
    EXPECT_EQ(objectOut.objectValue, 7);
    EXPECT_EQ(objectOut.objectFlags, 0x20002u);
    EXPECT_EQ(objectOut.standardHeight, 3);
    EXPECT_EQ(objectOut.facing, 3);
    EXPECT_EQ(objectOut.sharedValue, 11);

    const SlotDescriptor spriteIn = Filled(kSlotSprite);
    const SpriteSlot sprite(&spriteIn, nullptr);
    EXPECT_FLOAT_EQ(sprite.GetBaseHeight(), 2.0f);
    EXPECT_EQ(sprite.GetBalloonBackground(), -1);
    SlotDescriptor spriteOut;
    sprite.WriteSlot(&spriteOut);
    EXPECT_EQ(spriteOut.type, kSlotSprite);
    EXPECT_EQ(spriteOut.y, spriteIn.y);
    EXPECT_EQ(spriteOut.z, spriteIn.z);
}

// Counts the renderer requests and lets a test choose the frame time, in seconds, that the slot
// sees.
class CountingServices : public SpriteSlotServices
{
public:
    void AllocSpriteRenderer(SimObject*) override { ++allocs; }
    void UpdateSpriteRenderer(SimObject*) override { ++updates; }
    float GetFrameDelta() override { return delta; }

    int allocs = 0;
    int updates = 0;
    float delta = 0.0f;
};

class SpriteSlotTest : public testing::Test
{
protected:
    void SetUp() override { SetSpriteSlotServices(&services); }
    // The installed pointer is global and would outlive the fixture's services member if it were
    // not cleared.
    void TearDown() override { SetSpriteSlotServices(nullptr); }

    CountingServices services;
};

TEST_F(SpriteSlotTest, TimedActivationEndsWithAReset)
{
    SpriteSlot slot(nullptr);
    EXPECT_EQ(services.allocs, 1);
    slot.SetSprite(7, 2, false);
    EXPECT_EQ(services.updates, 1);
    // The third Tick ends the activation and resets the sprite to 0. Tick returns false
    // throughout, even on the call that ends it, so its result cannot be used to detect the end.
    slot.ActivateForTicks(3);
    EXPECT_FALSE(slot.Tick());
    EXPECT_TRUE(slot.IsActive());
    EXPECT_FALSE(slot.Tick());
    EXPECT_EQ(slot.GetSprite(), 7);
    EXPECT_FALSE(slot.Tick());
    EXPECT_FALSE(slot.IsActive());
    EXPECT_EQ(slot.GetSprite(), 0);
}

TEST_F(SpriteSlotTest, FramesAdvanceEveryTwelveTicksBothWays)
{
    for (const bool reversed : {false, true})
    {
        SpriteSlot slot(nullptr);
        slot.SetSprite(3, 4, reversed);
        slot.ActivateForever();
        std::vector<int> frames = {slot.GetCurrentFrame()};
        // 48 ticks are four frames of 12, enough to show the wrap: forwards from 3 to 0, in
        // reverse from 0 back to 3.
        for (int tick = 1; tick <= 48; ++tick)
        {
            const bool advanced = slot.Tick();
            EXPECT_EQ(advanced, tick % 12 == 0) << tick;
            if (advanced)
                frames.push_back(slot.GetCurrentFrame());
        }
        EXPECT_EQ(frames, reversed ? (std::vector<int>{3, 2, 1, 0, 3}) : (std::vector<int>{0, 1, 2, 3, 0}));
        EXPECT_TRUE(slot.IsActive());
    }
}

TEST_F(SpriteSlotTest, PopInGrowsThenSettles)
{
    SpriteSlot slot(nullptr);
    slot.ActivateForever();
    slot.SetStyle(SpriteSlot::kPopIn | SpriteSlot::kFloatUp);
    slot.SetPopSize(2.0f);
    std::vector<float> sizes;
    // The first Tick sees elapsed 0, so the index in sizes equals the elapsed ticks.
    for (int tick = 0; tick <= 11; ++tick)
    {
        slot.Tick(); // elapsed = tick
        sizes.push_back(slot.GetSizeMultiplierX());
    }
    EXPECT_FLOAT_EQ(sizes[7], 2.0f);
    // The size peaks at elapsed 7 and loses a third of the excess over 1 each tick: 2 - 1/3 =
    // 1.6667 at 8, and back to 1 at 10.
    EXPECT_FLOAT_EQ(sizes[8], 1.6666667f);
    EXPECT_FLOAT_EQ(sizes[10], 1.0f);
    EXPECT_FLOAT_EQ(sizes[11], 1.0f);
    // It floats only once the pop is over: elapsed 11 was the first.
    EXPECT_FLOAT_EQ(slot.z, 0.01f);
}

TEST_F(SpriteSlotTest, FadesOutAndRemovesItself)
{
    SpriteSlot slot(nullptr);
    slot.ActivateForever();
    slot.SetStyle(SpriteSlot::kFadeOut | SpriteSlot::kRemoveWhenFaded);
    // 36 calls bring elapsed to 35, half of the 70-tick fade, hence alpha 0.5.
    for (int tick = 0; tick <= 35; ++tick)
        slot.Tick();
    EXPECT_FLOAT_EQ(slot.GetAlpha(), 0.5f);
    for (int tick = 36; tick < 70; ++tick)
        slot.Tick();
    EXPECT_TRUE(slot.IsActive());
    EXPECT_FALSE(slot.Tick()); // elapsed 70
    EXPECT_FALSE(slot.IsActive());
    // Removal also resets the alpha, so the slot does not stay transparent for its next use.
    EXPECT_FLOAT_EQ(slot.GetAlpha(), 1.0f);
}

TEST_F(SpriteSlotTest, AlternatesOnTheEnginesFrameTime)
{
    SpriteSlot slot(nullptr);
    slot.SetSprite(5, 1, false);
    slot.AlternateWithSprite(9, 100);
    slot.ActivateForever();
    // The frame time is cut to whole milliseconds before it is added up. Three ticks make 99 ms,
    // just short of 100; with the fraction kept they would make 100.2 and the swap would come one
    // tick early.
    services.delta = 0.0334f; // 33 ms a frame
    slot.Tick();
    slot.Tick();
    slot.Tick();
    EXPECT_EQ(slot.GetSprite(), 5);
    slot.Tick(); // 132 ms
    EXPECT_EQ(slot.GetSprite(), 9);
    // The two sprites trade places, so the next swap can bring 5 back.
    EXPECT_EQ(slot.GetAlternateSprite(), 5);
}

TEST_F(SpriteSlotTest, ThumbnailSpriteNamesItsObjectType)
{
    SpriteSlot slot(nullptr);
    auto* kind = reinterpret_cast<ObjSelector*>(0x40);
    slot.SetBalloonBackground(3, 4);
    // Choosing an object type sets a single frame and drops the balloon background, while changing
    // to a numbered sprite drops the selector again.
    slot.SetSprite(kind);
    EXPECT_EQ(slot.GetSelector(), kind);
    EXPECT_EQ(slot.GetFrameCount(), 1);
    EXPECT_EQ(slot.GetBalloonBackground(), -1);
    slot.ChangeToSprite(2);
    EXPECT_EQ(slot.GetSelector(), nullptr);
    slot.SetSprite(kind);
    slot.ActivateForLoops(2);
    // Two loops of one frame at 12 ticks a frame.
    EXPECT_EQ(slot.GetRemainingTicks(), 24);
}

} // namespace
