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

    LotsLayout layout;
};

TEST_F(DemoTownWaypoints, ThePlannerReadsTheGraphFromTheDisc)
{
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 10, 8, 30, 28));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 40, 8, 60, 28));
    // The works lot behind the first, where the carpools stop.
    layout.AddLogicalLot(std::make_unique<LogicalLot>(5, 8, 28, 32, 40));
    // The park, the library and the harbour-view lots, which the tavs of the
    // town walk to and home from.
    layout.AddLogicalLot(std::make_unique<LogicalLot>(3, 8, 72, 32, 96));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(4, 72, 8, 88, 24));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(6, 36, 28, 48, 40));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(7, 50, 28, 62, 40));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(8, 92, 8, 104, 20));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(9, 108, 8, 120, 20));
    SetTownLayout(&layout);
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

} // namespace
