// The demo town's waypoint graph, compiled from its text onto the disc and
// read through the binary resource manager as the planner reads it.
#include "engine/formats/data/ERBinary.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/support/ResourceDisc.h"

namespace
{

class DemoTownWaypoints : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        Start(_binaryman, "binaries");
    }
    void TearDown() override
    {
        WorldPathPlanner::DestroySingleton();
        SetTownLayout(nullptr);
        ResourceDisc::TearDown();
    }

    // The first lot spans the given rectangle; the others are the town's.
    void AddTheTownsLots(float minX, float minY, float maxX, float maxY)
    {
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, minX, minY, maxX, maxY));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 40, 8, 60, 28));
        // The works lot behind the first, where the carpools stop.
        layout.AddLogicalLot(std::make_unique<LogicalLot>(5, 8, 28, 32, 40));
        // The park, the library and the harbour-view lots, which the tavs of
        // the town walk to and home from.
        layout.AddLogicalLot(std::make_unique<LogicalLot>(3, 8, 72, 32, 96));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(4, 72, 8, 88, 24));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(6, 36, 28, 48, 40));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(7, 50, 28, 62, 40));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(8, 92, 8, 104, 20));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(9, 108, 8, 120, 20));
        SetTownLayout(&layout);
    }

    LotsLayout layout;
};

TEST_F(DemoTownWaypoints, ThePlannerReadsTheGraphFromTheDisc)
{
    AddTheTownsLots(10, 8, 30, 28);
    WorldPathPlanner* planner = WorldPathPlanner::GetInstance();
    const WorldSpacePartition* graph = planner->GetSpacePartition();
    EXPECT_EQ(graph->GetLoadError(), "");
    EXPECT_EQ(graph->GetWayPoints().size(), 54u);
    // The resource is let go once read.
    EResource* held = _binaryman.GetRef("WAYPOINTS_BIN");
    EXPECT_TRUE(!held || held->GetNumRefs() == 0);

    planner->Init();
    EXPECT_EQ(layout.GetLogicalLotFromID(1)->GetLotWaypointList().GetEntrances().size(), 2u);
    EXPECT_EQ(layout.GetLogicalLotFromID(1)->GetLotWaypointList().GetMainEntrancePoint()->GetName(), 500u);
    EXPECT_EQ(layout.GetLogicalLotFromID(2)->GetLotWaypointList().GetMainEntrancePoint()->GetName(), 501u);
    EXPECT_EQ(layout.GetLogicalLotFromID(5)->GetLotWaypointList().GetEntrances().size(), 1u);
    EXPECT_EQ(layout.GetLogicalLotFromID(5)->GetLotWaypointList().GetMainEntrancePoint()->GetName(), 503u);
    // Every other lot has its one entrance of its own.
    const struct
    {
        int lot;
        unsigned int entrance;
    } kEntrances[] = {{3, 506}, {4, 520}, {6, 512}, {7, 513}, {8, 521}, {9, 522}};
    for (const auto& [lot, entrance] : kEntrances)
    {
        const LotWaypointList& list = layout.GetLogicalLotFromID(lot)->GetLotWaypointList();
        ASSERT_EQ(list.GetEntrances().size(), 1u) << "lot " << lot;
        EXPECT_EQ(list.GetMainEntrancePoint()->GetName(), entrance) << "lot " << lot;
    }
}

// Whoever walks home from another lot heads for the home lot's nearest
// entrance, so each must stand on the lot's edge, on open ground: one inside
// the house (on its wall's line) cannot be walked to, and a tav coming home
// from the works stops on the sidewalk before it.
TEST_F(DemoTownWaypoints, TheHouseLotsEntrancesStandOnItsEdge)
{
    // The lot as the town builds it: 24 by 16 tiles from (8, 8); its house
    // stands two tiles in from every edge.
    AddTheTownsLots(8, 8, 32, 24);
    WorldPathPlanner* planner = WorldPathPlanner::GetInstance();
    planner->Init();
    const std::vector<WayPoint*>& entrances = layout.GetLogicalLotFromID(1)->GetLotWaypointList().GetEntrances();
    ASSERT_EQ(entrances.size(), 2u);
    for (const WayPoint* entrance : entrances)
    {
        const EVec3& at = entrance->GetPosition();
        const bool onEdge = at.x == 8.0f || at.x == 32.0f || at.y == 8.0f || at.y == 24.0f;
        EXPECT_TRUE(onEdge) << "entrance " << entrance->GetName() << " at " << at.x << " " << at.y;
    }
}

} // namespace
