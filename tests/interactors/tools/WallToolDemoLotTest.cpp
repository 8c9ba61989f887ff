// The wall tool on the demo house's lot from the content folder, started
// through the interactor manager as the build catalogue starts it: a short
// picket fence in the garden south of the house.
#include "interactors/tools/WallManipulator.h"

#include "interactors/core/InteractorManager.h"
#include "tests/support/DemoLot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace InteractorModule;

namespace
{

// The manager's tools are the test's own; the lot is the shared one.
class DemoLot : public demolot::DemoLot
{
protected:
    ~DemoLot() override
    {
        InteractorManager::DestroySingleton();
        InteractorManager::SetCreator(kWallManipulator, nullptr);
    }
};

using demolot::kPicket;
using demolot::kPicketPrice;

TEST_F(DemoLot, AShortPicketFenceInTheGardenIsBuiltAndPaidFor)
{
    InstallWallManipulator();
    InteractorManager::InteractorParams players{1, 1};
    InteractorManager& manager = *InteractorManager::GetSingleton();
    manager.Initialize(players);

    // The catalogue's fence item, as its screen fills it in.
    WallManipulator::WallManipulatorParams params;
    params.player = 0;
    params.fenceMode = true;
    params.item = &catalogue.picket;
    params.style = kPicket;
    params.availableCount = WallManipulator::CalculateAvailableItemCount(kPicketPrice);
    params.fireMarshall = &budget;
    ASSERT_TRUE(manager.ChangeActiveInteractor(&params));
    EXPECT_EQ(Active(), nullptr) << "the change waits for the manager's update";
    Frame();
    ASSERT_NE(Active(), nullptr);
    EXPECT_TRUE(Active()->IsFenceMode());
    EXPECT_EQ(Active()->GetAvailableCount(), 500 / kPicketPrice);
    Active()->OnCommandUpdate(29, -2000.0f);

    // South of the house (its walls end at tile y 22), world y is the
    // grid's x: from tile (12, 23) to (16, 23), the tiles' -y edges.
    const cFixedWorld& world = *GetFixedWorld();
    for (int x = 12; x < 16; ++x)
        ASSERT_FALSE(world.GetWall(CTilePt(x, 23, 1)).HasWall(kWallNorth));
    CursorAt(23.0f, 12.0f);
    Active()->OnCommandPressed(0, 1.0f);
    Frame();
    CursorAt(23.0f, 16.0f);
    EXPECT_TRUE(Active()->IsValidWallSegment());
    Active()->OnCommandPressed(0, 1.0f);
    Frame();

    for (int x = 11; x <= 16; ++x)
    {
        const TileWalls walls = world.GetWall(CTilePt(x, 23, 1));
        const bool built = x >= 12 && x < 16;
        EXPECT_EQ(walls.HasFenceNotWall(kWallNorth), built) << x;
        if (built)
        {
            EXPECT_EQ(walls.GetStyle(kWallNorth), kPicket) << x;
        }
    }
    EXPECT_EQ(family.GetFunds(), 500 - 4 * kPicketPrice);
    EXPECT_EQ(Active()->GetAvailableCount(), 500 / kPicketPrice - 4);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"UI_SELECT"}));
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, WallManipulator::kUndoWallsBuilt);
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.amount, 4 * kPicketPrice);
}

} // namespace
