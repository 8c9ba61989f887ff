/*
 * Covers the town layout and the tree of lot nodes beneath it: reading the lot table, finding lots
 * by id, point or distance, time slices with their alarms, and how nodes nest, score and count
 * persons. Most layout tests build a Built from a few rows; InitializeLayout turns these into lots
 * and tree nodes, and the test then asks the layout or a node. Only one built layout can be
 * current, so each test lets its own go before the next begins. Two coordinate orders are in use:
 * the logical lot lookups take tile x first, whereas world-order tree lookups take tile y first.
 */
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// The origin is set to the low corner. Access defaults to private, which keeps a lot out of
// FindBestLot unless a test asks for "Public".
LotsLayout::LotRow Row(const char* kind, unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                       const char* access = "Private")
{
    LotsLayout::LotRow row;
    row.kind = kind;
    row.access = access;
    row.x1 = x1;
    row.y1 = y1;
    row.x2 = x2;
    row.y2 = y2;
    row.originX = x1;
    row.originY = y1;
    return row;
}

// A layout built from rows, in a world of 512 tiles.
struct Built
{
    // Keeps the result in built instead of asserting, because some tests expect the refusal.
    explicit Built(const std::vector<LotsLayout::LotRow>& rows, int currentLot = 1)
    {
        built = layout.InitializeLayout(nullptr, 512, 512, rows, currentLot);
    }
    LotsLayout layout;
    bool built = false;
};

// ---------------------------------------------------------------------------
// Lot table

TEST(LotsLayout, LotIdsCountTheBuildableRowsFromOne)
{
    // The district stands between buildable rows and takes no id, so the rabbit hole is lot 2 and
    // the last row lot 3.
    Built town({Row("LogicalLot", 8, 8, 32, 24), Row("District", 0, 0, 64, 64), Row("RabbitHole", 72, 8, 88, 24),
                Row("LogicalLot", 40, 8, 56, 24)});
    ASSERT_TRUE(town.built);
    LotsLayout& layout = town.layout;
    EXPECT_EQ(LotsLayout::Instance(), &layout);
    EXPECT_EQ(layout.GetNumLogicalLots(), 3);
    EXPECT_EQ(LotsLayout::GetLastLotID(), 3);
    EXPECT_EQ(layout.GetLogicalLotFromID(2)->GetMinX(), 72.0f);
    // Indexes start at 0 and ids at 1, hence index 2 is id 3. A null lot gives -1, and ids on
    // either side of the list give null.
    EXPECT_EQ(layout.GetLogicalLotIDFromPtr(layout.GetLogicalLotFromIndex(2)), 3);
    EXPECT_EQ(layout.GetLogicalLotIDFromPtr(nullptr), -1);
    EXPECT_EQ(layout.GetLogicalLotFromID(0), nullptr);
    EXPECT_EQ(layout.GetLogicalLotFromID(4), nullptr);
    EXPECT_TRUE(layout.GetLogicalLotFromID(2)->GetOwner()->IsRabbitHole());
    EXPECT_EQ(layout.GetLogicalLotFromID(2)->GetOwner()->GetLogicalLotID(), 2);
    // The first lot is active; the player's is the current lot given.
    EXPECT_TRUE(layout.GetLogicalLotFromID(1)->IsActive());
    EXPECT_EQ(layout.GetActiveLogicalLot(), layout.GetLogicalLotFromID(1));
    EXPECT_EQ(layout.GetPlayerLogicalLotId(), 1);
}

// The table's price is in tens; one whose tenfold overflows stops at the limit.
TEST(LotsLayout, TerrainPricesAreTenfoldAndStopAtTheLimit)
{
    std::vector<LotsLayout::LotRow> rows(3, Row("LogicalLot", 8, 8, 32, 24));
    rows[0].terrainPrice = 150;
    // Ten times this is 6878658560, which does not fit an int; in 32 bits it would wrap to
    // -1711276032 and turn a high price negative. The negated row checks the lower limit.
    rows[1].terrainPrice = 687865856;
    rows[2].terrainPrice = -687865856;
    Built town(rows);
    ASSERT_TRUE(town.built);
    EXPECT_EQ(town.layout.GetLogicalLotFromID(1)->GetTerrainPrice(), 1500);
    EXPECT_EQ(town.layout.GetLogicalLotFromID(2)->GetTerrainPrice(), INT_MAX);
    EXPECT_EQ(town.layout.GetLogicalLotFromID(3)->GetTerrainPrice(), INT_MIN);
}

TEST(LotsLayout, ASecondLayoutWhileOneExistsStaysEmpty)
{
    Built first({Row("LogicalLot", 8, 8, 32, 24)});
    ASSERT_TRUE(first.built);
    // The first layout is still alive here. The refused one must neither take lots nor replace the
    // current instance.
    Built second({Row("LogicalLot", 8, 8, 32, 24)});
    EXPECT_FALSE(second.built);
    EXPECT_EQ(second.layout.GetNumLogicalLots(), 0);
    EXPECT_EQ(LotsLayout::Instance(), &first.layout);
}

// The first lot is activated and starts the buckets: rows without a lot
// make no layout.
TEST(LotsLayout, RowsWithoutALotAreRefused)
{
    Built plain({Row("District", 0, 0, 64, 64)});
    EXPECT_FALSE(plain.built);
    EXPECT_FALSE(plain.layout.IsBuilt());
    // A refused build must not leave itself behind as the instance, or every later layout would be
    // refused as a second one.
    EXPECT_EQ(LotsLayout::Instance(), nullptr);
    Built none({});
    EXPECT_FALSE(none.built);
}

// A point in tile order, x first, and the id of the lot expected there.
struct Probe
{
    const char* name;
    float x;
    float y;
    int lot; // -1: none
};

class LotUnderPoint : public testing::TestWithParam<Probe>
{
};

// Lot 1 spans 0..30 on x, so it crosses the bucket border at 10 of a union
// 100 wide; lot 2 overlaps lot 1 and comes later in the table.
TEST_P(LotUnderPoint, IsTheFirstLotHoldingIt)
{
    // The three lots span a union of 0 to 100 on both axes, with a gap in the middle that belongs
    // to no lot.
    Built town(
        {Row("LogicalLot", 0, 0, 30, 20), Row("LogicalLot", 20, 0, 40, 20), Row("LogicalLot", 60, 80, 100, 100)});
    ASSERT_TRUE(town.built);
    const Probe& p = GetParam();
    // The same point goes through three lookups, by pointer, by id and by yes or no, which must
    // agree; a missing lot is null, -1 and false.
    const LogicalLot* lot = town.layout.GetLogicalLotPtrFromPosition(EVec2(p.x, p.y));
    EXPECT_EQ(lot ? lot->GetLogicalLotID() : -1, p.lot);
    EXPECT_EQ(town.layout.GetLogicalLotIDFromPosition(EVec3{p.x, p.y, 0.0f}), p.lot);
    EXPECT_EQ(town.layout.IsInsideLogicalLot(EVec2(p.x, p.y)), p.lot > 0);
}

// A lot owns its low edges but not its high ones: (0, 0) is on lot 1, while x 40 is off lot 2 and
// y 20 off lot 1. The union's own high edge matters most: with cells 10 wide, x 100 would give
// cell 10, one past the last, and must answer none.
INSTANTIATE_TEST_SUITE_P(
    LotsLayout, LotUnderPoint,
    testing::Values(Probe{"MinEdgeIsOn", 0.0f, 0.0f, 1}, Probe{"MaxXEdgeIsOff", 40.0f, 5.0f, -1},
                    Probe{"MaxYEdgeIsOff", 5.0f, 20.0f, -1}, Probe{"FirstBucketCell", 5.0f, 5.0f, 1},
                    Probe{"SecondBucketCellOfTheSameLot", 15.0f, 5.0f, 1},
                    Probe{"OverlapAnswersTheEarlierRow", 25.0f, 5.0f, 1}, Probe{"PastTheOverlap", 35.0f, 5.0f, 2},
                    Probe{"BetweenLots", 50.0f, 50.0f, -1}, Probe{"LastLotsMinCorner", 60.0f, 80.0f, 3},
                    Probe{"OutsideTheUnion", -1.0f, 5.0f, -1}, Probe{"UnionsMaxEdge", 100.0f, 99.0f, -1}),
    [](const testing::TestParamInfo<Probe>& row) { return std::string(row.param.name); });

TEST(LotsLayout, TheClosestLotIsTheNearestRectangle)
{
    Built town({Row("LogicalLot", 0, 0, 10, 10), Row("LogicalLot", 20, 0, 30, 10)});
    ASSERT_TRUE(town.built);
    // The point is 2 from the first rectangle's edge at 10 and 8 from the second's at 20; at x 18
    // it is the other way round, and at 15 both are 5 away.
    EXPECT_EQ(town.layout.GetClosestLogicalLot(EVec2(12.0f, 5.0f))->GetLogicalLotID(), 1);
    EXPECT_EQ(town.layout.GetClosestLogicalLot(EVec2(18.0f, 5.0f))->GetLogicalLotID(), 2);
    // Equally near: the earlier lot.
    EXPECT_EQ(town.layout.GetClosestLogicalLot(EVec2(15.0f, 5.0f))->GetLogicalLotID(), 1);
}

TEST(LotsLayout, OutOfTownLotsAre54And55)
{
    // A fixed seed makes the 64 draws repeat from run to run, so the check that both ids turn up
    // cannot fail by chance.
    SeedRand(7);
    std::set<int> drawn;
    for (int i = 0; i < 64; ++i)
        drawn.insert(LotsLayout::GetRandomOutOfTownLot());
    EXPECT_EQ(drawn, (std::set<int>{54, 55}));
    EXPECT_TRUE(LotsLayout::IsLotOutOfTown(54));
    EXPECT_TRUE(LotsLayout::IsLotOutOfTown(55));
    EXPECT_FALSE(LotsLayout::IsLotOutOfTown(53));
    EXPECT_FALSE(LotsLayout::IsLotOutOfTown(56));
}

TEST(LotsLayout, ThePlayerLotTakesOnlyAnIdOfTheList)
{
    // Starts with lot 2 as the player's, so that a wrong fallback to the first lot would show.
    Built town({Row("LogicalLot", 0, 0, 10, 10), Row("LogicalLot", 20, 0, 30, 10)}, 2);
    ASSERT_TRUE(town.built);
    EXPECT_EQ(town.layout.GetPlayerLogicalLotId(), 2);
    // 0 and -1 lie below the list and 3 just past its end. 54 is an out-of-town id, but not one of
    // this layout's lots, so it is ignored too.
    for (int id : {0, -1, 3, 54})
    {
        town.layout.SetPlayerLogicalLotToId(id);
        EXPECT_EQ(town.layout.GetPlayerLogicalLotId(), 2) << id;
    }
    town.layout.SetPlayerLogicalLotToId(1);
    EXPECT_EQ(town.layout.GetPlayerLogicalLot(), town.layout.GetLogicalLotFromID(1));
}

TEST(LotsLayout, TheLimboPositionGivesTheRoot)
{
    // A lot covering the limbo position (tile x 16, tile y 496).
    Built town({Row("LogicalLot", 0, 480, 32, 512)});
    ASSERT_TRUE(town.built);
    AbstractLot* root = town.layout.GetRoot();
    ASSERT_TRUE(root->IsRoot());
    // In world order the limbo position is (496, 16). It gives the root even though a lot covers
    // it, and half a tile further on the lot answers again, so the match is exact.
    EXPECT_EQ(town.layout.GetLotAtWorld(EVec2(496.0f, 16.0f)), root);
    EXPECT_EQ(town.layout.GetLotAtWorld(EVec2(496.5f, 16.0f)), town.layout.GetLogicalLotFromID(1)->GetOwner());
    // The tile-order entry swaps the axes.
    EXPECT_EQ(town.layout.GetLotAt(EVec3{16.0f, 496.0f, 0.0f}), root);
    EXPECT_EQ(town.layout.GetLotAt(EVec3{20.0f, 490.0f, 0.0f}), town.layout.GetLogicalLotFromID(1)->GetOwner());
}

TEST(LotsLayout, StoriesAndHeightsAskTheLotUnderTheTile)
{
    Built town({Row("LogicalLot", 8, 8, 32, 24)});
    ASSERT_TRUE(town.built);
    LogicalLot* lot = town.layout.GetLogicalLotFromID(1);
    // The heights come from the tile data, so the lot needs its stories before it is asked.
    lot->InitTileDataSet(2);
    const TileDataSet& data = *lot->GetTileDataSet();
    EXPECT_FLOAT_EQ(town.layout.GetHeightFromGroundOfStory(CTilePt(10, 10, 2)), data.GetHeightFromGroundOfLevel(2));
    // Tile (31, 23) is the last one on the lot, as its bounds end at 32 and 24. The elevated
    // height adds the data's elevation to the height above ground.
    EXPECT_FLOAT_EQ(town.layout.GetElevatedHeightOfStory(CTilePt(31, 23, 2)),
                    data.GetHeightFromGroundOfLevel(2) + data.GetElevation());
    // Off the lot: ground level and story 1.
    EXPECT_FLOAT_EQ(town.layout.GetHeightFromGroundOfStory(CTilePt(32, 10, 2)), 0.0f);
    // Height 5 is ignored off the lot: with no tile data to measure against, the answer is story
    // 1.
    EXPECT_EQ(town.layout.GetStoryFromHeight(EVec3{40.0f, 10.0f, 5.0f}), 1);
    EXPECT_EQ(town.layout.GetStoryFromHeight(EVec3{10.0f, 10.0f, 0.0f}), data.GetLevelFromHeight(0.0f));
}

// A person standing somewhere with its record.
class Standing : public cXObject
{
public:
    // Holds the record without owning it; the Neighbor must outlive the object.
    explicit Standing(Neighbor* record) : cXObject(nullptr), mRecord(record) {}
    bool IsPerson() const override { return true; }
    Neighbor* GetNeighbor() override { return mRecord; }

private:
    Neighbor* mRecord;
};

// The chunks of the lot tree as a fixed list.
class OneChunk : public LotTreeServices
{
public:
    // Ignores the bounds and hands out a pointer to its own list, so the position passed by a test
    // decides only the tree node, not which objects are considered.
    void GetChunkObjects(const EBound3&, std::vector<const std::vector<cXObject*>*>& out) override
    {
        out.push_back(&objects);
    }
    std::vector<cXObject*> objects;
};

TEST(LotsLayout, TheRabbitHolesPersonsAreThoseInsideIt)
{
    Built town({Row("RabbitHole", 72, 8, 88, 24), Row("District", 100, 100, 200, 200)});
    ASSERT_TRUE(town.built);
    Neighbor inside;
    Neighbor elsewhere;
    // The numbers 3 and 4 are matched with the one passed to GetTavsInRabbitHole. They are not the
    // lot's id, which is 1 here.
    inside.SetNeighborPersonData(Neighbor::kRabbitHole, 3);
    elsewhere.SetNeighborPersonData(Neighbor::kRabbitHole, 4);
    struct Released
    {
        // Objects are ended through DestroyObject, so the unique_ptr needs this in place of a
        // plain delete.
        void operator()(cXObject* object) const { object->DestroyObject(); }
    };
    std::unique_ptr<cXObject, Released> a(new Standing(&inside));
    std::unique_ptr<cXObject, Released> b(new Standing(&elsewhere));
    std::unique_ptr<cXObject, Released> thing(new cXObject(nullptr));
    OneChunk chunks;
    // The third object is no person and has no record, so it must be skipped without being asked
    // for one.
    chunks.objects = {a.get(), b.get(), thing.get()};
    SetLotTreeServices(&chunks);
    // Clears the global on every way out of the test. It is declared after chunks, so it runs
    // before chunks is destroyed and the pointer never dangles.
    struct Restore
    {
        ~Restore() { SetLotTreeServices(nullptr); }
    } restore;
    std::vector<Neighbor*> found;
    // World order: tile y first.
    town.layout.GetTavsInRabbitHole(EVec3{10.0f, 80.0f, 0.0f}, 3, found);
    EXPECT_EQ(found, (std::vector<Neighbor*>{&inside}));
    // Emptied so that whatever the second call adds would be seen on its own.
    found.clear();
    // A plain node has no lot, and so no persons inside.
    town.layout.GetTavsInRabbitHole(EVec3{150.0f, 150.0f, 0.0f}, 3, found);
    EXPECT_TRUE(found.empty());
}

// ---------------------------------------------------------------------------
// Time slices

GameTime ClockTime(int hour, int minute)
{
    // A game day begins at 06:30.
    int since = (hour * 60 + minute) - (6 * 60 + 30);
    // Clock times before 06:30 belong to the end of the game day: 00:10 is 10 - 390 = -380
    // minutes, which becomes 1060 minutes after the day's start.
    if (since < 0)
        since += 24 * 60;
    // Three whole days are added, so the times lie well after the game's start. Noon comes out 330
    // minutes, or 19800 seconds, into the fourth day.
    return GameTime::GetGameStartTime() + 86400 * 3 + since * 60;
}

// A clock time and the index of the slice expected to be in force then.
struct SliceAt
{
    const char* name;
    int hour;
    int minute;
    int slice;
};

class SliceInForce : public testing::TestWithParam<SliceAt>
{
};

TEST_P(SliceInForce, IsTheLastOnePassed)
{
    LotsLayout layout;
    // Slices are written as hour and minute run together: 600 is 06:00, 1200 noon and 1800 is
    // 18:00.
    layout.SetTimeSlices({600, 1200, 1800}, ClockTime(0, 0));
    EXPECT_EQ(layout.GetSliceAt(ClockTime(GetParam().hour, GetParam().minute)), GetParam().slice);
}

// A slice starts on its own minute, so 12:00 is already slice 1 and 11:59 still slice 0. Before
// 06:00 none of the day's slices has passed, so the evening slice of the day before stays in
// force; that covers both 00:10 and 05:59.
INSTANTIATE_TEST_SUITE_P(LotsLayout, SliceInForce,
                         testing::Values(SliceAt{"AfterMidnight", 0, 10, 2}, SliceAt{"AtNoonExactly", 12, 0, 1},
                                         SliceAt{"JustBeforeNoon", 11, 59, 0}, SliceAt{"BeforeTheFirst", 5, 59, 2},
                                         SliceAt{"Evening", 23, 0, 2}, SliceAt{"DayStart", 6, 30, 0}),
                         [](const testing::TestParamInfo<SliceAt>& row) { return std::string(row.param.name); });

TEST(LotsLayout, WithoutSlicesTheModifiersStay)
{
    Built town({Row("LogicalLot", 0, 0, 10, 10)});
    ASSERT_TRUE(town.built);
    AbstractLot::TuningRow row;
    // Every modifier is 7, so any tuning applied by mistake would show as something other than 0.
    row.modifiers.assign(90, 7);
    town.layout.SetVenueTuning({row, row, row}, true);
    // No slices gives -1, and the build must not use that as a row index; it leaves the modifiers
    // at 0.
    EXPECT_EQ(town.layout.GetSliceAt(ClockTime(12, 0)), -1);
    town.layout.BuildTreeModifiersAt(ClockTime(12, 0));
    EXPECT_EQ(town.layout.GetRoot()->GetScoreModifier(Simulation::GetFirstCommodity()), 0);
}

TEST(LotsLayout, ASlicePastAtBuildTimeFirstFiresTheNextDay)
{
    // Declared before the layout, since setting the slices registers alarms with the current
    // manager, and destroyed after it.
    AlarmManager alarms;
    ASSERT_EQ(GetAlarmManager(), &alarms);
    LotsLayout layout;
    const GameTime noon = ClockTime(12, 0);
    layout.SetTimeSlices({600, 1200, 1800}, noon);
    ASSERT_EQ(layout.GetAlarms().size(), 3u);
    const Alarm* morning = alarms.FindAlarm(layout.GetAlarms()[0]);
    const Alarm* midday = alarms.FindAlarm(layout.GetAlarms()[1]);
    const Alarm* evening = alarms.FindAlarm(layout.GetAlarms()[2]);
    ASSERT_TRUE(morning && midday && evening);
    // 06:00 is six hours before the noon given, so its alarm moves one day on, to 18 hours ahead.
    // A slice exactly at the build time is not past and keeps today's time.
    EXPECT_EQ(morning->GetAlarmTime().GetSeconds(), noon.GetSeconds() - 6 * 3600 + 86400);
    EXPECT_EQ(midday->GetAlarmTime().GetSeconds(), noon.GetSeconds());
    EXPECT_EQ(evening->GetAlarmTime().GetSeconds(), noon.GetSeconds() + 6 * 3600);
    // Each alarm repeats after 86400 seconds, one day, so the slices go round without being set
    // again.
    EXPECT_TRUE(morning->IsRepeating());
    EXPECT_EQ(morning->GetInterval().GetSeconds(), 86400);
}

// ---------------------------------------------------------------------------
// Tree

AbstractLot* Node(unsigned x1, unsigned y1, unsigned x2, unsigned y2)
{
    return new AbstractLot(nullptr, nullptr, x1, y1, x2, y2, 0);
}

TEST(AbstractLot, NodesNestByContainmentWhateverTheOrder)
{
    // Every node added below lies inside these bounds, so AddChild is called on the root alone and
    // the tree finds the right level itself.
    AbstractLot root(nullptr, nullptr, 0, 0, 512, 512, 0);
    AbstractLot* lotA = Node(10, 10, 20, 20);
    root.AddChild(lotA);
    // Added after lotA on purpose: a parent that arrives late has to take over the children it
    // contains.
    AbstractLot* district = Node(0, 0, 100, 100);
    root.AddChild(district);
    AbstractLot* lotB = Node(30, 30, 40, 40);
    root.AddChild(lotB);
    AbstractLot* outside = Node(200, 200, 210, 210);
    root.AddChild(outside);
    // The district adopted the lot before it and took in the one after.
    ASSERT_EQ(root.GetChildren(), (std::vector<AbstractLot*>{district, outside}));
    EXPECT_EQ(district->GetChildren(), (std::vector<AbstractLot*>{lotA, lotB}));
    EXPECT_EQ(lotA->GetParent(), district);
    // Equal bounds count as contained: the newcomer goes under the child.
    AbstractLot* twin = Node(30, 30, 40, 40);
    root.AddChild(twin);
    EXPECT_EQ(lotB->GetChildren(), (std::vector<AbstractLot*>{twin}));
    // World-order lookups; a point on a child's max edge stays with the
    // parent or falls to the next child.
    EXPECT_EQ(root.GetLotAt(EVec2(15.0f, 15.0f)), lotA);
    EXPECT_EQ(root.GetLotAt(EVec2(35.0f, 35.0f)), twin);
    EXPECT_EQ(root.GetLotAt(EVec2(20.0f, 15.0f)), district);
    EXPECT_EQ(root.GetLotAt(EVec2(300.0f, 300.0f)), &root);
    EXPECT_EQ(root.GetAbstractLotFromID(lotB->GetAbstractLotID()), lotB);
    // An id no node carries gives null, unlike a point, which falls back to the root.
    EXPECT_EQ(root.GetAbstractLotFromID(999999), nullptr);
}

TEST(AbstractLot, ALookupSwapsTheWorldOrder)
{
    AbstractLot root(nullptr, nullptr, 0, 0, 512, 512, 0);
    // A rectangle that is not square and lies off the diagonal; with a square one on the diagonal,
    // swapped axes would go unnoticed.
    AbstractLot* wide = Node(0, 100, 10, 200); // tile x 0..10, tile y 100..200
    root.AddChild(wide);
    EXPECT_EQ(root.GetLotAt(EVec2(150.0f, 5.0f)), wide);
    EXPECT_EQ(root.GetLotAt(EVec2(5.0f, 150.0f)), &root);
    EXPECT_FLOAT_EQ(wide->GetPosToBoundarySquaredDistance(EVec2(150.0f, 5.0f)), 0.0f);
    // Tile y 203 is 3 past the edge at 200 and tile x 14 is 4 past the edge at 10, so the square
    // is 9 + 16 = 25. Inside, the distance is 0.
    EXPECT_FLOAT_EQ(wide->GetPosToBoundarySquaredDistance(EVec2(203.0f, 14.0f)), 25.0f);
}

TEST(AbstractLot, TheSorterKeepsTheFiveHighestAndSumsARepeatedKey)
{
    AbstractLot root(nullptr, nullptr, 0, 0, 512, 512, 0);
    std::vector<AbstractLot*> nodes;
    for (unsigned i = 0; i < 6; ++i)
    {
        // Each node is 5 wide in steps of 10, so none contains another and all six stay siblings.
        nodes.push_back(Node(i * 10, 0, i * 10 + 5, 5));
        root.AddChild(nodes.back());
    }
    ScoreSorter<AbstractLot*, float, LotByIndex> sorter(5);
    const float scores[] = {3.0f, 1.0f, 4.0f, 1.5f, 5.0f, 9.0f};
    // Six scores go into a sorter for five, so the lowest, 1.0 of node 1, is dropped.
    for (int i = 0; i < 6; ++i)
        sorter.Add(nodes[static_cast<std::size_t>(i)], scores[i]);
    EXPECT_EQ(sorter.Size(), 5u);
    EXPECT_EQ(sorter.Entries().count(nodes[1]), 0u);
    // A key already held is added to, not replaced: 1.5 + 2.0 = 3.5. The zero and negative scores
    // that follow change nothing, so node 0 keeps 3.
    sorter.Add(nodes[3], 2.0f);
    EXPECT_FLOAT_EQ(sorter.Entries().at(nodes[3]), 3.5f);
    sorter.Add(nodes[0], 0.0f);
    sorter.Add(nodes[0], -1.0f);
    EXPECT_FLOAT_EQ(sorter.Entries().at(nodes[0]), 3.0f);
}

TEST(AbstractLot, WeightsRoundUpUnlessTheFractionIsBelowAHundredth)
{
    using Sorter = ScoreSorter<AbstractLot*, float, LotByIndex>;
    // 2.3 goes up to 3, while 2.005 has a fraction under 0.01 and goes down to 2. By the same rule
    // a small score can weigh 0.
    EXPECT_EQ(Sorter::Weight(2.3f), 3);
    EXPECT_EQ(Sorter::Weight(2.005f), 2);
    EXPECT_EQ(Sorter::Weight(0.005f), 0);
    AbstractLot lone(nullptr, nullptr, 0, 0, 1, 1, 0);
    Sorter sorter(5);
    // The sole entry weighs 0, so the weights add up to nothing. The draw must still return it,
    // not null or a division by zero.
    sorter.Add(&lone, 0.005f);
    ASSERT_FALSE(sorter.IsEmpty());
    EXPECT_EQ(sorter.GetRandom(), &lone);
}

// Two positions, whether the short-range steps apply, and the factor expected.
struct Distance
{
    const char* name;
    EVec3 a;
    EVec3 b;
    bool nearby;
    float factor;
};

class Attenuation : public testing::TestWithParam<Distance>
{
};

TEST_P(Attenuation, StepsDownWithTheDelta)
{
    EXPECT_FLOAT_EQ(AbstractLot::ApplyAttenuation(GetParam().a, GetParam().b, GetParam().nearby), GetParam().factor);
}

// The delta is the sum of both axis distances less half the smaller one, so the diagonal gives 90
// and passes the step that 79 does not reach. 320 brings 0.25, and 5000 shows that it goes no
// lower. The nearby scale steps much sooner, at 20 already.
INSTANTIATE_TEST_SUITE_P(AbstractLot, Attenuation,
                         testing::Values(Distance{"Same", {5, 5, 0}, {5, 5, 0}, false, 1.0f},
                                         Distance{"Straight100", {0, 0, 0}, {100, 0, 0}, false, 0.75f},
                                         Distance{"Diagonal", {0, 0, 0}, {60, 60, 0}, false, 0.75f}, // 120 - 30 = 90
                                         Distance{"JustUnder80", {0, 0, 0}, {79, 0, 0}, false, 1.0f},
                                         Distance{"At320", {0, 0, 0}, {0, 320, 0}, false, 0.25f},
                                         Distance{"NearAt20", {0, 0, 0}, {20, 0, 0}, true, 0.75f},
                                         Distance{"Far", {0, 0, 0}, {5000, 0, 0}, false, 0.25f}),
                         [](const testing::TestParamInfo<Distance>& row) { return std::string(row.param.name); });

TEST(AbstractLot, TheBestLotIsAPublicChildWithRoomAndAPositiveModifier)
{
    Built town({Row("LogicalLot", 0, 0, 10, 10, "Public"), Row("LogicalLot", 20, 0, 30, 10, "Private"),
                Row("LogicalLot", 40, 0, 50, 10, "Public")});
    ASSERT_TRUE(town.built);
    // The commodity and its index are different numbers: lookups take the commodity, the modifier
    // lists are filled by index.
    const unsigned need = static_cast<unsigned>(Simulation::GetFirstCommodity());
    const int index = Simulation::GetIndex(Simulation::GetFirstCommodity());
    // Blocks of one slice: the root and node 1 read row 0, node 2 row 1, ...
    std::vector<AbstractLot::TuningRow> rows(3);
    for (AbstractLot::TuningRow& row : rows)
    {
        row.maxPopulation = 4;
        row.modifiers.assign(90, 0);
    }
    rows[0].modifiers[static_cast<std::size_t>(index)] = 5;
    rows[1].modifiers[static_cast<std::size_t>(index)] = 50;
    // With a maximum of 0 the lot counts as full while nobody is there, so its high modifier must
    // not help it.
    rows[2].maxPopulation = 0; // full at once
    rows[2].modifiers[static_cast<std::size_t>(index)] = 50;
    // A single slice makes each node's block one row long. The slices and the tuning have to be
    // set before the modifiers are built from them.
    town.layout.SetTimeSlices({600}, ClockTime(0, 0));
    town.layout.SetVenueTuning(rows, true);
    town.layout.BuildTreeModifiersAt(ClockTime(12, 0));
    AbstractLot* root = town.layout.GetRoot();
    // The root sums its subtree on top of its own row.
    EXPECT_EQ(root->GetScoreModifier(need), 5 + 5 + 50 + 50);
    // Lot 2 is private and lot 3 full: only lot 1 can be chosen.
    SeedRand(3);
    // Lot 1 wins with the smallest modifier of the three, since being private or full rules a lot
    // out whatever it scores.
    EXPECT_EQ(root->FindBestLot(need, nullptr), town.layout.GetLogicalLotFromID(1)->GetOwner());
    // The next commodity has modifier 0 everywhere, so no child qualifies and the node asked
    // returns itself.
    EXPECT_EQ(root->FindBestLot(need + 1, nullptr), root);
}

TEST(AbstractLot, AMaximumBelowTheMinimumTargetsTheMinimum)
{
    Built town({Row("LogicalLot", 0, 0, 10, 10)});
    ASSERT_TRUE(town.built);
    AbstractLot::TuningRow row;
    // The range is upside down, 5 to 4; the target must settle on the minimum instead of falling
    // between or below them.
    row.minPopulation = 5;
    row.maxPopulation = 4;
    row.modifiers.assign(90, 0);
    town.layout.SetTimeSlices({600}, ClockTime(0, 0));
    town.layout.SetVenueTuning({row}, true);
    town.layout.BuildTreeModifiersAt(ClockTime(12, 0));
    EXPECT_EQ(town.layout.GetRoot()->GetTargetPopulation(), 5);
    // Node 1 reads the first block, like the root.
    EXPECT_EQ(town.layout.GetLogicalLotFromID(1)->GetOwner()->GetTargetPopulation(), 5);
}

TEST(AbstractLot, UnregisteringTakesThePersonOffEveryNode)
{
    // The district contains both lots, so it becomes their parent, and a person can be counted on
    // a lot and on the node above it.
    Built town({Row("LogicalLot", 0, 0, 10, 10), Row("LogicalLot", 20, 0, 30, 10), Row("District", 0, 0, 40, 40)});
    ASSERT_TRUE(town.built);
    // Only its address and flags are read.
    struct Released
    {
        void operator()(cXObject* object) const { object->DestroyObject(); }
    };
    std::unique_ptr<cXObject, Released> made(new cXObject(nullptr));
    cXObject& person = *made;
    AbstractLot* first = town.layout.GetLogicalLotFromID(1)->GetOwner();
    AbstractLot* second = town.layout.GetLogicalLotFromID(2)->GetOwner();
    AbstractLot* district = first->GetParent();
    // Registers on three nodes, then again on the first, which must not count twice, and on the
    // root, which keeps no count.
    first->RegisterTav(&person);
    second->RegisterTav(&person);
    district->RegisterTav(&person);
    first->RegisterTav(&person);
    town.layout.GetRoot()->RegisterTav(&person);
    EXPECT_EQ(first->GetCurrentPopulation(), 1);
    EXPECT_EQ(town.layout.GetRoot()->GetCurrentPopulation(), 0);
    // One call on one node is enough to clear the others as well.
    first->UnregisterTav(&person);
    // Walks the node ids from 0 and ends at the first one without a node, so the loop covers the
    // nodes without the test knowing how many there are.
    for (int index = 0; AbstractLot* node = town.layout.GetAbstractLotFromID(index); ++index)
        EXPECT_EQ(node->GetCurrentPopulation(), 0) << index;
}

TEST(AbstractLot, ADescriptionKeyOfTheLotsTableIsNotKept)
{
    AbstractLot node(nullptr, nullptr, 0, 0, 1, 1, 0);
    const std::u16string kept = u"A quiet street";
    // Both character types are 16 bits wide here, so the cast only changes how the same units are
    // named.
    node.SetLotDesc(reinterpret_cast<const unsigned short*>(kept.c_str()));
    EXPECT_EQ(node.GetLotDesc().size(), kept.size());
    const std::u16string key = u"objectsdb/misc:tavslots.home";
    // The key has 28 characters and the text 14, so an unchanged size shows that the earlier
    // description stayed.
    node.SetLotDesc(reinterpret_cast<const unsigned short*>(key.c_str()));
    EXPECT_EQ(node.GetLotDesc().size(), kept.size());
    const std::u16string longText(300, u'x');
    node.SetLotDesc(reinterpret_cast<const unsigned short*>(longText.c_str()));
    // A text of 300 characters is cut to 128, not refused.
    EXPECT_EQ(node.GetLotDesc().size(), 128u);
}

} // namespace
