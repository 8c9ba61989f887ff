/*
 * Checks where objects may stand and what happens when a hand places, turns or drops them. Most
 * tests ask the legality check through one helper and read its answer from three places: the
 * returned bool, the static placement error and the PlacementData that receives a slot. The rest
 * go through PlacementObject or the final placement call and look at the object in the world
 * afterwards. Legality is asked about objects that are not yet standing, so those are made first
 * and given their story by hand.
 */
#include "interactors/build/Placement.h"

#include "presentation/floors/EIFloor.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace InteractorModule;
using buildlot::BuildLot;

namespace
{

class PlacementRules : public BuildLot
{
protected:
    bool Legal(cXObject* object, int x, int y, PlacementData* data = nullptr)
    {
        // The error is static and would otherwise still hold the reason of an earlier refusal.
        cXObject::gPlacementError = 0;
        FTilePt at = Centre(x, y);
        return IsLegalToPlaceAtLocation(object, at, 1, true, data);
    }
};

TEST_F(PlacementRules, WhereEachObjectMayStand)
{
    const struct
    {
        const char* name;
        unsigned int guid;
        int x;
        int y;
        // The room written into the object itself. The two car cases use the same tile and differ
        // only in this value.
        short room;
        bool legal;
    } cases[] = {
        {"chair on land", buildlot::kChair, 9, 3, 0, true},
        {"chair over water", buildlot::kChair, 11, 11, 0, false},
        {"lantern over water", buildlot::kLantern, 11, 11, 0, true},
        {"lantern on land", buildlot::kLantern, 9, 3, 0, false},
        {"car outdoors", buildlot::kCar, 9, 3, 0, true},
        {"car in a room", buildlot::kCar, 9, 3, 1, false},
    };
    for (const auto& c : cases)
    {
        cXObject* object = Make(c.guid);
        object->SetLevel(1);
        object->SetData(kFieldRoom, c.room);
        EXPECT_EQ(Legal(object, c.x, c.y), c.legal) << c.name << " (error " << cXObject::gPlacementError << ")";
    }
}

TEST_F(PlacementRules, TheFurnishedLotStandsWhereThePlayerPutIt)
{
    const Furniture f = Furnish();
    EXPECT_EQ(f.table->GetLocation(), Centre(8, 8));
    EXPECT_EQ(f.chair->GetLocation(), Centre(5, 5));
    EXPECT_EQ(f.lantern->GetLocation(), Centre(11, 11));
    // The chair holds nothing: a second one there is refused for the taken tile.
    cXObject* chair = Make(buildlot::kChair);
    chair->SetLevel(1);
    EXPECT_FALSE(Legal(chair, 5, 5));
    EXPECT_EQ(cXObject::gPlacementError, kErrTileTaken);
}

TEST_F(PlacementRules, AnObjectAlreadyInTheWorldIsNeverLegal)
{
    cXObject* chair = Stand(buildlot::kChair, 9, 3);
    // Tile (9, 4) is free, so the refusal comes from the chair already standing at (9, 3).
    EXPECT_FALSE(Legal(chair, 9, 4));
    EXPECT_FALSE(Legal(nullptr, 9, 4));
}

TEST_F(PlacementRules, ATakenTileOffersTheSlotsOfWhatStandsThere)
{
    cXObject* table = Stand(buildlot::kTable, 8, 8);
    cXObject* chair = Make(buildlot::kChair);
    chair->SetLevel(1);
    PlacementData data;
    // The table has taken the tile, yet the answer is yes: the check goes on to the table's slots
    // and reports the one it found in data.
    ASSERT_TRUE(Legal(chair, 8, 8, &data)) << cXObject::gPlacementError;
    EXPECT_TRUE(data.onSlot);
    EXPECT_EQ(data.containerId, table->GetID());
    EXPECT_EQ(data.slotIndex, 0);
}

TEST_F(PlacementRules, ARefusalOtherThanATakenTileTriesNoSlot)
{
    Stand(buildlot::kTable, 8, 8);
    cXObject* chair = Make(buildlot::kChair);
    chair->SetLevel(1);
    // A chair for grass only: refused before the tile is asked about.
    chair->SetData(kFieldPlacementFlags, 0x2);
    PlacementData data;
    EXPECT_FALSE(Legal(chair, 8, 8, &data));
    // Only a taken tile leads on to the slot search, so any other error must leave onSlot false
    // although a table with a slot stands there.
    EXPECT_NE(cXObject::gPlacementError, kErrTileTaken);
    EXPECT_FALSE(data.onSlot);
}

TEST_F(PlacementRules, ASlotOnlyAtHeightFourNamesThatHeight)
{
    Stand(buildlot::kTable, 8, 8);
    cXObject* chair = Make(buildlot::kChair);
    chair->SetLevel(1);
    // The table's slot is at standard height 1; the chair takes only 4.
    chair->SetData(4, static_cast<short>(ObjectSlot::GetHeightMask(4)));
    EXPECT_FALSE(Legal(chair, 8, 8));
    EXPECT_EQ(cXObject::gPlacementError, kErrOnlyHeightFour);
    // The special error needs height 4 to be the only one accepted. With 3 added the table's slot
    // still does not fit, but the plain error for a taken tile is given.
    chair->SetData(4, static_cast<short>(ObjectSlot::GetHeightMask(4) | ObjectSlot::GetHeightMask(3)));
    EXPECT_FALSE(Legal(chair, 8, 8));
    EXPECT_EQ(cXObject::gPlacementError, kErrTileTaken);
}

// A chair put on a 2 x 1 table turns to the first quarter turn, from the
// table's own facing, whose neighbouring tile is free, and to the table's
// facing when all four are taken.
TEST_F(PlacementRules, ASlotOnATableFacesTheFirstFreeSide)
{
    // Facings go up by 2 per quarter turn, tried from the table's 2: east (9, 8), then 4, south,
    // taken by the table's own second part, then 6, west (7, 8), then 0, north (8, 7). With east
    // and west blocked the result is 0; with north and east blocked it is 6.
    const struct
    {
        const char* name;
        int tableFacing;
        std::vector<std::pair<int, int>> blocked;
        int facing;
    } cases[] = {
        {"north free", 2, {{7, 8}, {9, 8}}, 0},
        {"only west free", 2, {{8, 7}, {9, 8}}, 6},
        {"all four taken", 2, {{8, 7}, {9, 8}, {7, 8}}, 2},
    };
    for (const auto& c : cases)
    {
        // The cases reuse the same tiles, so the previous table and chairs must go first.
        registry.KillAllObjects();
        // Facing 2, the table's second part lies south of the first.
        cXObject* table = Stand(buildlot::kTable, 8, 8, c.tableFacing);
        for (const auto& [x, y] : c.blocked)
            Stand(buildlot::kChair, x, y);
        cXObject* chair = Make(buildlot::kChair);
        chair->SetLevel(1);
        PlacementData data;
        data.autoRotate = true;
        ASSERT_TRUE(Legal(chair, 8, 8, &data)) << c.name << " " << cXObject::gPlacementError;
        EXPECT_EQ(data.containerId, table->GetID()) << c.name;
        // The turn is applied to the chair during the check itself, before anything is placed.
        EXPECT_EQ(chair->GetDirection(), c.facing) << c.name;
    }
}

TEST_F(PlacementRules, TheFinalPlaceNeedsTheObjectInsideTheWorld)
{
    const struct
    {
        const char* name;
        FTilePt at;
        bool placed;
    } cases[] = {
        {"on the lot", Centre(9, 3), true},
        {"past the world's edge", Centre(20, 3), false},
    };
    for (const auto& c : cases)
    {
        cXObject* chair = Make(buildlot::kChair);
        chair->SetLevel(1);
        // The final placement takes no position of its own; it uses the one already set on the
        // object.
        chair->SetLocation(c.at);
        EXPECT_EQ(FinalUserPlaceObject(chair, nullptr), c.placed) << c.name;
        EXPECT_EQ(chair->IsInWorld() && chair->GetLocation() == c.at, c.placed) << c.name;
    }
}

TEST_F(PlacementRules, SetDirectionToTheCurrentFacingLeavesTheObjectStanding)
{
    cXObject* chair = Stand(buildlot::kChair, 9, 3, 2);
    ASSERT_EQ(chair->GetDirection(), 2);
    ObjectModule::Get()->ClearKillQueue();
    // Asking for the facing it already has must not disturb the chair; the second call really
    // turns it and must still leave it on its tile.
    SetDirection(2, chair);
    EXPECT_EQ(chair->GetLocation(), Centre(9, 3));
    SetDirection(4, chair);
    EXPECT_EQ(chair->GetDirection(), 4);
    EXPECT_EQ(chair->GetLocation(), Centre(9, 3)) << "turned where it stood";
}

TEST_F(PlacementRules, RotatingByAQuarterWrapsPastEitherEnd)
{
    // Passing an end lands on a fixed quarter, not on a remainder: 7 clockwise gives 0, where 9
    // modulo 8 would give 1, and 1 counter-clockwise gives 6, not 7.
    const struct
    {
        int from;
        PlacementObject::RotateDirection direction;
        int to;
    } cases[] = {
        {7, PlacementObject::kRotateClockwise, 0},        {6, PlacementObject::kRotateClockwise, 0},
        {0, PlacementObject::kRotateCounterClockwise, 6}, {1, PlacementObject::kRotateCounterClockwise, 6},
        {2, PlacementObject::kRotateClockwise, 4},
    };
    for (const auto& c : cases)
    {
        cXObject* chair = Stand(buildlot::kChair, 9, 3);
        chair->SetData(23, 1);
        SetDirection(c.from, chair);
        ASSERT_EQ(chair->GetDirection(), c.from);
        // The starting facing is set while the chair stands, before the hand takes it up.
        PlacementObject hand;
        ASSERT_TRUE(hand.GrabExistingObjectInstanceFromId(chair->GetID()));
        hand.Rotate(c.direction);
        EXPECT_EQ(chair->GetDirection(), c.to) << "from " << c.from;
        EXPECT_EQ(chair->GetLocation(), Centre(9, 3)) << "from " << c.from;
        // Removes the chair, so the next case can stand a new one on the same tile.
        hand.Destroy();
    }
}

TEST_F(PlacementRules, DroppingAStaircaseRebuildsTheFloors)
{
    const struct
    {
        unsigned int guid;
        bool rebuild;
    } cases[] = {{buildlot::kChair, false}, {buildlot::kStairs, true}};
    for (const auto& c : cases)
    {
        // A static flag, cleared so that only this drop can raise it.
        EIFloor::m_bRebuildFloors = false;
        PlacementObject hand;
        ASSERT_TRUE(hand.CreateNewPlacementObjectFromGuid(c.guid, 0, false));
        PlacementData data;
        // The bool counts as 0 or 1: the chair goes to (9, 3) and the stairs to (9, 4), clear of
        // the chair dropped before.
        hand.Place(Centre(9, 3 + static_cast<int>(c.rebuild)), data);
        ASSERT_TRUE(hand.Drop(&data)) << c.guid;
        EXPECT_EQ(EIFloor::m_bRebuildFloors, c.rebuild) << std::hex << c.guid;
    }
    EIFloor::m_bRebuildFloors = false;
}

TEST_F(PlacementRules, DroppingWhereTheObjectCannotStandKeepsItInHand)
{
    PlacementObject hand;
    ASSERT_TRUE(hand.CreateNewPlacementObjectFromGuid(buildlot::kChair, 0, true));
    cXObject* chair = hand.GetObject();
    chair->SetData(kFieldUserFlags, 0x2 | 0x8);
    chair->SetLevel(1);
    PlacementData data;
    // Place accepts a spot over water; the refusal comes only from Drop, which plays the sound and
    // leaves the chair in hand for another try.
    hand.Place(Centre(11, 11), data);
    EXPECT_FALSE(hand.Drop(&data)) << "over the pond";
    EXPECT_EQ(hand.GetObject(), chair);
    EXPECT_EQ(host.sounds, std::vector<std::string>{"UI_OUT_OF_BOUNDS"});
    FTilePt land = Centre(9, 3);
    EXPECT_TRUE(hand.IsLegalToPlaceAtLocation(land, data));
    hand.Place(land, data);
    EXPECT_TRUE(hand.Drop(&data));
    // A successful drop empties the hand but keeps the object, which now stands on the lot.
    EXPECT_EQ(hand.GetObject(), nullptr);
    EXPECT_EQ(chair->GetLocation(), Centre(9, 3));
}

} // namespace
