// The lots of the layout as the tree primitives walk them: chunk lists of the
// objects on a lot, rebuilt when objects move, valid lot ids, the lot tree's
// off-screen waypoints and a lot-limited walk of the iterator primitive.
#include "simulation/world/primitives/WorldTreeWalk.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class WorldWalk : public regtest::Registry
{
protected:
    WorldWalk()
    {
        // The fake grid puts x below 8 on lot 1 and the rest on lot 2.
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 8.0f, 16.0f));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 8.0f, 0.0f, 16.0f, 16.0f));
        SetTownLayout(&layout);
        InstallWorldTreeWalk();
    }
    ~WorldWalk() override
    {
        SetTreeWalkServices(nullptr);
        SetTownLayout(nullptr);
    }
    cXObject* At(int x, int y)
    {
        cXObject* object = Add(regtest::kVase);
        Move(object, x, y);
        return object;
    }
    // Through the object's own placement, which tells the registry.
    static void Move(cXObject* object, int x, int y)
    {
        object->SetData(kFieldPlacementFlags, 0x1);
        object->SetData(4, static_cast<short>(0xFFFF));
        EXPECT_TRUE(object->Place(FTilePt{x * 16 + 8, y * 16 + 8}, 1, nullptr, 0));
    }
    std::vector<std::vector<short>> Lists(int lot)
    {
        std::vector<const TreeWalkServices::ObjectList*> lists;
        GetTreeWalkServices().GetObjects(GetTreeWalkServices().GetLogicalLotFromID(lot), lists);
        std::vector<std::vector<short>> ids;
        for (const TreeWalkServices::ObjectList* list : lists)
        {
            ids.emplace_back();
            for (cXObject* object : *list)
                ids.back().push_back(object->GetID());
        }
        return ids;
    }

    worldtest::FakeWorldGrid grid;
    LotsLayout layout;
};

TEST_F(WorldWalk, ChunkListsInRowsAndTheRegistrysOrder)
{
    cXObject* low = At(1, 1);
    cXObject* deep = At(7, 9);
    cXObject* near = At(2, 2);
    cXObject* east = At(12, 3);
    // Two chunks down lot 1, the lower one first; newer objects lead the
    // registry's list.
    EXPECT_EQ(Lists(1), (std::vector<std::vector<short>>{{near->GetID(), low->GetID()}, {deep->GetID()}}));
    EXPECT_EQ(Lists(2), (std::vector<std::vector<short>>{{east->GetID()}, {}}));
    // A move is seen at the next request.
    Move(deep, 3, 3);
    EXPECT_EQ(Lists(1), (std::vector<std::vector<short>>{{near->GetID(), deep->GetID(), low->GetID()}, {}}));
}

TEST_F(WorldWalk, LotsAndWaypoints)
{
    TreeWalkServices& walk = GetTreeWalkServices();
    EXPECT_TRUE(walk.IsValidLot(1));
    EXPECT_TRUE(walk.IsValidLot(2));
    EXPECT_FALSE(walk.IsValidLot(3));
    EXPECT_EQ(walk.GetLotAt(EVec3{3.5f, 3.5f, 0.0f}), layout.GetLogicalLotFromID(1));
    EXPECT_EQ(walk.GetLotAt(EVec3{9.5f, 3.5f, 0.0f}), layout.GetLogicalLotFromID(2));
    // A layout without a lot tree has no lots around anyone.
    std::vector<EVec3> points;
    walk.FindWaypointsOutsideScreen(points);
    EXPECT_TRUE(points.empty());
}

TEST_F(WorldWalk, LotLimitedWalkOfTheIterator)
{
    cXObject* runner = At(1, 1);
    cXObject* other = At(5, 10);
    At(12, 12);
    runner->TreeTav::Initialize(4, runner->GetTemps());
    StackElem* frame = runner->GetStack().GetNewFrame();
    frame->stackObject = 0;
    XPrimParam block{};
    block.bytes[8] = 1; // the lot under the runner
    std::vector<short> seen;
    while (runner->TryElement(frame, 31, &block) == TreeTav::kPrimTrue && seen.size() < 8)
        seen.push_back(frame->stackObject);
    EXPECT_EQ(seen, (std::vector<short>{runner->GetID(), other->GetID()}));
    EXPECT_EQ(frame->stackObject, 0);
}

} // namespace
