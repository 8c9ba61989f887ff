// Putting the stack object down from a tree: the plain search, in front of
// and beside a relative object, random tiles, groups turned to fit,
// far-off waypoints and out of the world.
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/placement/FindGoodLocationParam.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "tests/simulation/objects/WalkFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using namespace walktest;

constexpr short kOpcode = 16;

// Mode, local index of the relative object, flags.
XPrimParam Find(int mode, int local = 0, int flags = 0)
{
    return Bytes({mode, local, flags});
}

// A grid whose walls accept only one facing, and whose tiles all take
// parts of groups.
class OneFacingGrid : public worldtest::FakeWorldGrid
{
public:
    OneFacingGrid()
    {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                At(x, y).flags = WorldGrid::kTilePlaceable;
    }
    bool CheckWallFlags(const FTilePt&, int, int facing, int) override
    {
        for (int one : accepted)
            if (facing == one)
                return true;
        cXObject::gPlacementError = 7;
        return false;
    }
    std::vector<int> accepted{4};
};

class FindGoodLocationPrimitive : public Town
{
protected:
    FindGoodLocationPrimitive()
    {
        crate = Add(regtest::kVase, 2, 2);
        frame->stackObject = crate->GetID();
        relative = Add(regtest::kVase, 9, 9);
        relative->SetData(kFieldFlags, cXObject::kFlagZeroExtent);
        frame->locals[1] = relative->GetID();
    }
    int Run(const XPrimParam& block)
    {
        XPrimParam copy = block;
        return me->TryFindGoodLocation(frame, &copy, &action, &pos, &level, &relId);
    }
    void AllGrass()
    {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                grid.At(x, y).grass = true;
    }

    cXObject* crate = nullptr;
    cXObject* relative = nullptr;
    TFGL_ACTIONS action = kTFGLNone;
    FTilePt pos{};
    int level = 0;
    short relId = 0;
};

TEST_F(FindGoodLocationPrimitive, PlainSearchFromTheRelativeObject)
{
    // The relative object's own tile is free to share (it lies flat).
    ASSERT_EQ(Run(Find(0, 1, 0x01)), TreeTav::kPrimTrue);
    EXPECT_EQ(action, kTFGLPlainSearch);
    // Taken tiles are passed over, west first.
    EXPECT_EQ(crate->GetCTilePt(), CTilePt(8, 9, 1));
    EXPECT_EQ(pos, crate->GetLocation());
    EXPECT_EQ(level, 1);
    EXPECT_EQ(relId, relative->GetID());
    // The opcode answers the same through the dispatch.
    EXPECT_EQ(Town::Run(kOpcode, Find(0, 1, 0x01)), TreeTav::kPrimTrue);
}

// The roof preference holds only while a search runs: whether the search
// finds a roof, finds none or the primitive refuses, the flag ends down.
TEST_F(FindGoodLocationPrimitive, RoofPreferenceEndsWithEverySearch)
{
    PlacementSpec::sLookingForRoof = true;
    grid.At(4, 9).flags = WorldGrid::kTileRoofed;
    ASSERT_EQ(Run(Find(0, 1, 0x01 | 0x10)), TreeTav::kPrimTrue);
    EXPECT_EQ(crate->GetCTilePt(), CTilePt(4, 9, 1));
    EXPECT_FALSE(PlacementSpec::sLookingForRoof);

    grid.At(4, 9).flags = 0;
    ASSERT_EQ(Run(Find(0, 1, 0x01 | 0x10)), TreeTav::kPrimTrue);
    EXPECT_EQ(crate->GetCTilePt(), CTilePt(8, 9, 1));
    EXPECT_FALSE(PlacementSpec::sLookingForRoof);

    AllGrass();
    PlacementSpec::sLookingForRoof = true;
    EXPECT_EQ(Run(Find(3, 1, 0x01 | 0x10)), TreeTav::kPrimFalse);
    EXPECT_FALSE(PlacementSpec::sLookingForRoof);
}

TEST_F(FindGoodLocationPrimitive, RelativeModesNeedTheirObject)
{
    for (int mode : {3, 4, 5, 7})
    {
        EXPECT_EQ(Run(Find(mode)), TreeTav::kPrimError) << mode;
        EXPECT_EQ(me->GetError(), 61) << mode;
        me->ClearError();
    }
    EXPECT_EQ(Run(Find(3, 4, 0x01)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 52);
    frame->locals[1] = 300;
    EXPECT_EQ(Run(Find(3, 1, 0x01)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 23);
    frame->stackObject = 0;
    EXPECT_EQ(Run(Find(0)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(FindGoodLocationPrimitive, DirectionsMustBeEven)
{
    relative->SetData(kFieldDirection, 1);
    EXPECT_EQ(Run(Find(3, 1, 0x01)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 96);
    me->SetTemp(1, -1);
    relative->SetData(kFieldDirection, 0);
    EXPECT_EQ(Run(Find(7, 1, 0x01)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 96);
    me->SetTemp(1, 4);
    ASSERT_EQ(Run(Find(7, 1, 0x01 | 0x08)), TreeTav::kPrimTrue);
    EXPECT_EQ(action, kTFGLSearched);
    // The facing from temp 0, lowest bit cleared for an object.
    me->SetTemp(0, 3);
    ASSERT_EQ(Run(Find(4, 1, 0x01 | 0x08)), TreeTav::kPrimTrue);
    EXPECT_EQ(crate->GetDirection(), 2);
}

TEST_F(FindGoodLocationPrimitive, RandomTilesGiveUpAfterTenTries)
{
    AllGrass();
    SeedRand(99);
    std::vector<int> draws;
    for (int i = 0; i < 21; ++i)
        draws.push_back(Rand());
    SeedRand(99);
    EXPECT_EQ(Run(Find(6)), TreeTav::kPrimFalse);
    // Two draws a try, ten tries.
    EXPECT_EQ(Rand(), draws[20]);

    grid.At(7, 7).grass = false;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            grid.At(x, y).grass = !(x == 7 && y == 7);
    int answer = TreeTav::kPrimFalse;
    for (int attempt = 0; attempt < 200 && answer == TreeTav::kPrimFalse; ++attempt)
        answer = Run(Find(6));
    ASSERT_EQ(answer, TreeTav::kPrimTrue);
    EXPECT_EQ(crate->GetCTilePt(), CTilePt(7, 7, 1));
    EXPECT_EQ(action, kTFGLSearched);
}

TEST_F(FindGoodLocationPrimitive, WaypointsOnlyForAFarStart)
{
    walk.waypoints = {EVec3{3.5f, 12.5f, 0.0f}};
    EXPECT_EQ(Run(Find(9)), TreeTav::kPrimFalse);
    EXPECT_EQ(walk.waypointRequests, 0);

    // 50 tiles from the start at (1, 1) exactly.
    me->SetLocation(FTilePt{16 + 800, 16});
    ASSERT_EQ(Run(Find(9)), TreeTav::kPrimTrue);
    EXPECT_EQ(walk.waypointRequests, 1);
    EXPECT_EQ(crate->GetCTilePt(), CTilePt(3, 12, 1));
    EXPECT_EQ(action, kTFGLBeside);

    // A refused waypoint is dropped; none left answers false.
    grid.At(3, 12).grass = true;
    EXPECT_EQ(Run(Find(9)), TreeTav::kPrimFalse);
}

TEST_F(FindGoodLocationPrimitive, FacingTheRelativeObject)
{
    // Facing 3 asks for facing 0: the crate turns from 6 and is placed.
    relative->SetData(kFieldDirection, 3);
    crate->SetData(kFieldDirection, 6);
    ASSERT_EQ(Run(Find(2, 1, 0x01)), TreeTav::kPrimTrue);
    EXPECT_EQ(crate->GetDirection(), 0);
    EXPECT_EQ(crate->GetCTilePt(), CTilePt(9, 9, 1));
    EXPECT_EQ(action, kTFGLTurnedAndPlaced);
    // Facing 0 asks for facing 5, which quarter turns never reach.
    relative->SetData(kFieldDirection, 0);
    EXPECT_EQ(Run(Find(2, 1, 0x01)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 83);
}

TEST_F(FindGoodLocationPrimitive, OutOfTheWorld)
{
    ASSERT_EQ(Run(Find(1)), TreeTav::kPrimTrue);
    EXPECT_EQ(action, kTFGLOutOfWorld);
    EXPECT_FALSE(crate->IsInWorld());

    cXObject* guest = Add(regtest::kVisitor, 4, 4);
    cXObject* resident = Add(regtest::kVisitor, 6, 4);
    walk.persistent = resident->GetID();
    frame->stackObject = guest->GetID();
    ASSERT_EQ(Run(Find(1)), TreeTav::kPrimTrue);
    frame->stackObject = resident->GetID();
    ASSERT_EQ(Run(Find(1)), TreeTav::kPrimTrue);
    EXPECT_EQ(walk.despawned, (std::vector<short>{guest->GetID(), resident->GetID()}));
    EXPECT_EQ(walk.unassigned, (std::vector<short>{resident->GetID()}));
}

class FindGoodLocationGroup : public FindGoodLocationPrimitive
{
protected:
    OneFacingGrid walls;
};

TEST_F(FindGoodLocationGroup, AGroupIsTurnedToTheFacingThatFits)
{
    const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(regtest::kBedMaster), nullptr);
    auto* group = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    ASSERT_NE(group, nullptr);
    for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        Ready(part);
    frame->stackObject = id;
    ASSERT_EQ(Run(Find(8, 1, 0x01)), TreeTav::kPrimTrue);
    EXPECT_EQ(action, kTFGLSearched);
    for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
    {
        EXPECT_EQ(part->GetDirection(), 4);
        EXPECT_TRUE(part->IsInWorld());
    }
    // When no facing fits, the group stays where it was.
    const FTilePt before = group->GetLocation();
    walls.accepted = {7};
    EXPECT_EQ(Run(Find(8, 1, 0x01)), TreeTav::kPrimFalse);
    EXPECT_EQ(group->GetLocation(), before);
}

// Facings 2 and 6 both fit at the start: the one the relative object's
// facing names wins the tie, else the first.
TEST_F(FindGoodLocationGroup, TiesGoToTheRelativeObjectsFacing)
{
    walls.accepted = {2, 6};
    const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(regtest::kBedMaster), nullptr);
    auto* group = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    ASSERT_NE(group, nullptr);
    for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        Ready(part);
    frame->stackObject = id;
    for (const auto& [relativeFacing, chosen] : {std::pair{6, 6}, std::pair{0, 2}, std::pair{2, 2}})
    {
        relative->SetData(kFieldDirection, static_cast<short>(relativeFacing));
        ASSERT_EQ(Run(Find(8, 1, 0x01)), TreeTav::kPrimTrue) << relativeFacing;
        EXPECT_EQ(group->GetDirection(), chosen) << relativeFacing;
    }
}

} // namespace
