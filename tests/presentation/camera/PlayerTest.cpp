// The player record: which neighbour stands for the household, and what its
// reset makes and initialises.
#include "presentation/camera/Player.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

namespace
{

// The builder is the UI's; the player only holds what the maker gives.
int sBuilder = 0;
// The address serves only as a recognisable non-null token and must not be dereferenced. It is the
// same on every call, so a test can compare the player's menu with a second call.
FlashPiMenu* MakeBuilder()
{
    return reinterpret_cast<FlashPiMenu*>(&sBuilder);
}

// Points process-wide state at this fixture's members and undoes that in the destructor, so the
// tests do not affect each other.
class PlayerTest : public testing::Test
{
protected:
    PlayerTest()
    {
        SetNeighborhood(&town);
        // Saved before the next line overwrites it, so that the destructor can put it back.
        mSlots = NghResFile::s_nNumTavsPerFamily;
        NghResFile::s_nNumTavsPerFamily = 4;
        Player::SetPieMenuMaker(MakeBuilder);
    }
    ~PlayerTest() override
    {
        // The destructor body runs before the members are destroyed, so the global pointer is
        // cleared while the town still exists.
        SetNeighborhood(nullptr);
        NghResFile::s_nNumTavsPerFamily = mSlots;
        GetCameraServices().SetCurrentFamilyNumber(0);
        Player::SetPieMenuMaker(nullptr);
    }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]},
        {"name": "b", "definitions": [{"id": 1, "guid": 5002, "type": 2}]})"};
    Neighborhood town;
    Player player;

private:
    unsigned mSlots = 0;
};

TEST_F(PlayerTest, PrimaryNeighborIsTheFirstOccupiedSlot)
{
    Neighbor* first = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(5001));
    Neighbor* second = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(5002));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Family* family = town.MakeNewFreePlayFamily(3);
    ASSERT_NE(family, nullptr);
    // Slot 0 holds no one; slot 1 the second record.
    family->AddMember(0);
    // Added in the reverse of the order the records were created, so getting the second record
    // shows that slot order decides.
    family->AddMember(5002);
    family->AddMember(5001);
    GetCameraServices().SetCurrentFamilyNumber(3);
    EXPECT_EQ(player.GetPrimaryNeighbor(), second);
    EXPECT_EQ(player.GetStoredPrimaryNeighbor(), second);

    GetCameraServices().SetCurrentFamilyNumber(4);
    EXPECT_EQ(player.GetPrimaryNeighbor(), nullptr) << "no such household";
    // The neighbour stored for household 3 does not survive the failed lookup.
    EXPECT_EQ(player.GetStoredPrimaryNeighbor(), nullptr);
}

TEST_F(PlayerTest, ResetTwiceMakesOnceAndInitialisesTwice)
{
    player.Reset(0);
    ETavsCam* camera = player.GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(player.GetPieMenu(), MakeBuilder());
    // Moves the camera off its initial mode; otherwise the mode check after the second reset would
    // pass even if nothing were initialised again.
    camera->SetMode(ETavsCam::Blueprint);
    player.Reset(0);
    EXPECT_EQ(player.GetCamera(), camera);
    // Still one after two resets: the second reuses the camera and the menu.
    EXPECT_EQ(player.GetCamerasMade(), 1);
    EXPECT_EQ(player.GetPieMenusMade(), 1);
    EXPECT_EQ(camera->GetMode(), ETavsCam::DirectControl) << "initialised again";
    EXPECT_EQ(camera->GetPrevMode(), ETavsCam::DirectControl);
    const EVec3* colour = player.GetInteractorColor();
    EXPECT_EQ(colour->z, 3.0f);
}

TEST_F(PlayerTest, NoSelectedPersonHasNoSelectedNeighbor)
{
    EXPECT_EQ(player.GetSelectedNeighbor(), nullptr);
}

} // namespace
