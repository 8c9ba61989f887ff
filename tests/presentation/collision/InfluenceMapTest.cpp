// The influence map: the query range and the world's edge, the default and
// custom areas of an object's interactions and their turns, objects held in
// slots, interaction leaders, and the world's own map.
#include "presentation/collision/InfluenceMap.h"
#include "simulation/base/tree/TreeTable.h"
#include "tests/presentation/collision/CollisionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace collisiontest;

namespace
{

class Influence : public World
{
protected:
    // How many entries the object has in the list.
    static long Entries(const std::vector<cXObject*>& list, const cXObject* object)
    {
        return std::count(list.begin(), list.end(), object);
    }

    InfluenceMap map{16, 16};
};

} // namespace

TEST_F(Influence, AQueryOnTheLastColumnReachesTheWorldsEdge)
{
    cXObject* edge = Add(kToy);
    Stand(edge, 15, 5);
    cXObject* far = Add(kToy);
    Stand(far, 4, 5);
    std::vector<cXObject*>* list = map.GetObjectList(15, 5);
    ASSERT_NE(list, nullptr);
    // Its area, 2.5 tiles on each side, stops at the edge: tiles 13..15 by
    // 3..7. The toy 11 tiles off is out of range.
    EXPECT_EQ(Entries(*list, edge), 15);
    EXPECT_EQ(Entries(*list, far), 0);
    EXPECT_EQ(list->size(), 15u);

    // Outside the world: null, and the last list stays.
    for (const auto& [x, y] : {std::pair{16, 5}, std::pair{-1, 5}, std::pair{5, 16}, std::pair{5, -1}})
    {
        EXPECT_EQ(map.GetObjectList(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(list->size(), 15u);
    }
}

TEST_F(Influence, ADefaultAreaReachesTwoAndAHalfTilesEachWay)
{
    // Two interactions without an area of their own count once.
    cXObject* toy = Add(kToy);
    Stand(toy, 8, 8);
    FTileRect rect;
    map.CalculateAffectedArea(toy, toy->GetTreeTab()->GetNthEntry(0), rect);
    EXPECT_EQ(rect, (FTileRect{176, 176, 96, 96}));
    std::vector<cXObject*>* list = map.GetObjectList(8, 8);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(*list, toy), 25);

    // A kind the map never takes part.
    cXObject* ignored = Add(kIgnored);
    Stand(ignored, 9, 9);
    list = map.GetObjectList(8, 8);
    EXPECT_EQ(Entries(*list, ignored), 0);
    EXPECT_EQ(Entries(*list, toy), 25);
}

struct TurnRow
{
    short direction;
    FTileRect expected;
};

class InfluenceTurns : public Influence, public testing::WithParamInterface<TurnRow>
{
};

// The bench's own area: from subtile (1, 0), 2 quarter tiles beyond it in +x
// and +y, plus half a tile each side: (8, -8)..(32, 16) before it turns
// about the object's location (136, 136).
TEST_P(InfluenceTurns, ACustomAreaTurnsWithTheObject)
{
    const TurnRow& row = GetParam();
    cXObject* bench = Add(kBench);
    Stand(bench, 8, 8, row.direction);
    FTileRect rect;
    map.CalculateAffectedArea(bench, bench->GetTreeTab()->GetNthEntry(0), rect);
    EXPECT_EQ(rect, row.expected);
    // The custom area's four tiles and the default area's 25.
    std::vector<cXObject*>* list = map.GetObjectList(8, 8);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(*list, bench), 29);
}

// FTileRect's fields run bottom, right, top, left.
INSTANTIATE_TEST_SUITE_P(Influence, InfluenceTurns,
                         testing::Values(TurnRow{0, FTileRect{152, 168, 128, 144}},
                                         TurnRow{2, FTileRect{168, 144, 144, 120}},
                                         TurnRow{4, FTileRect{144, 128, 120, 104}},
                                         TurnRow{6, FTileRect{128, 152, 104, 128}},
                                         // Not a quarter turn: unturned.
                                         TurnRow{1, FTileRect{152, 168, 128, 144}}));

TEST_F(Influence, AnObjectInASlotIsFoundThroughItsContainer)
{
    cXObject* lamp = Add(regtest::kLamp);
    Stand(lamp, 3, 3);
    cXObject* toy = Add(kToy);
    toy->SetLocation(lamp->GetLocation());
    PlacementSpec spec(lamp->GetLocation(), 1, lamp, 0);
    toy->Place(&spec);
    ASSERT_EQ(lamp->GetContainedObject(0), toy);
    ASSERT_EQ(registry.GetTileObjectID(CTilePt(3, 3, 1)), lamp->GetID());
    // Only a query around the lamp finds it.
    std::vector<cXObject*>* list = map.GetObjectList(14, 14);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(*list, toy), 0);
    list = map.GetObjectList(3, 3);
    EXPECT_EQ(Entries(*list, toy), 25);
    // The lamp has no interactions of its own.
    EXPECT_EQ(Entries(*list, lamp), 0);
}

TEST_F(Influence, OnlyTheInteractionLeaderOfAGroupAddsItself)
{
    registry.MakeNewOutOfWorldObject(Kind(kCouchMaster), nullptr);
    cXObject* follower = registry.GetObjectByGUID(static_cast<int>(kCouchFollower));
    cXObject* leader = registry.GetObjectByGUID(static_cast<int>(kCouchLeader));
    ASSERT_TRUE(follower && leader);
    ASSERT_EQ(follower->GetInteractionLeaderObject(), leader);
    follower->SetLocation(FTilePt{8 * 16 + 8, 8 * 16 + 8});
    leader->SetLocation(FTilePt{8 * 16 + 8, 9 * 16 + 8});
    // Neither part stands on a tile: the list starts empty.
    std::vector<cXObject*>* list = map.GetObjectList(0, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
    map.AddObjectToMap(follower);
    EXPECT_TRUE(list->empty());
    map.AddObjectToMap(leader);
    EXPECT_GT(Entries(*list, leader), 0);
    EXPECT_EQ(Entries(*list, follower), 0);
}

TEST_F(Influence, TheWorldMakesItsMapOfThisKindOnceInstalled)
{
    InfluenceMap::InstallFactory();
    BuildLot("");
    ASSERT_FALSE(HasFatalFailure());
    InfluenceMap* world = InfluenceMap::GetWorldMap();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetWidth(), 16);
    EXPECT_EQ(world->GetHeight(), 16);
    cXObject* toy = Add(kToy);
    Stand(toy, 6, 6);
    EXPECT_EQ(Entries(*world->GetObjectList(6, 6), toy), 25);
    SetInfluenceMapFactory({});
    cFixedWorld::DestroyTheWorld();
    EXPECT_EQ(InfluenceMap::GetWorldMap(), nullptr);
}
