// The running game's front end asks the game layer's town and save file for
// the households a new game sets up, once there is a town; before, its
// stand-in values answer.
#include "game/standins/GameFrontEnd.h"

#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "tests/simulation/town/GlobsFixture.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kFamiType = static_cast<int>(MakeMagic("FAMI"));

class FrontEndTown : public globstest::GameLayer
{
protected:
    void TearDown() override { SetNghResFile(mPrevious); }

    // The game layer's town with household 2 in house 1, saved into an open
    // save file.
    Neighborhood& MakeTown()
    {
        Globs::InitGameSingletons();
        mPrevious = GetNghResFile();
        SetNghResFile(&file);
        EXPECT_TRUE(file.GetMemoryCardCache()->Init(file.GetLayout()));
        Neighborhood& town = *GetNeighborhood();
        Family* other = town.BaseMakeNewFamily(true, 2);
        other->SetHouseNumber(1);
        EXPECT_EQ(town.Save(&file, Globs::iSaveFileVersion), 0);
        return town;
    }

    GameStandIns::GameFrontEnd frontEnd{{}};
    NghResFile file;
    NghResFile* mPrevious = nullptr;
};

TEST_F(FrontEndTown, WithoutATownTheStandInsHouseholdsAnswer)
{
    frontEnd.families = {{1, 2}};
    frontEnd.houses = {{3, 1}};
    EXPECT_TRUE(frontEnd.HasFamily(1));
    EXPECT_FALSE(frontEnd.HasFamily(2));
    EXPECT_EQ(frontEnd.GetFamilyInHouse(3), 1);
    EXPECT_EQ(frontEnd.GetMemberCount(1), 2);
    frontEnd.MoveInFamily(4, 1);
    EXPECT_EQ(frontEnd.GetFamilyInHouse(4), 1);
    // Neither a missing save file nor a missing town is an error.
    frontEnd.ResetNeighborhoodFile();
    frontEnd.FlushAllHouseContents();
}

// A new game's household set-up reaches the town: household 1 made for free
// play, found in the house it moves into (written into the save file), the
// next unused number after it, and the household living in a house by its
// number.
TEST_F(FrontEndTown, TheHouseholdsAreTheTownsOnceThereIsOne)
{
    Neighborhood& town = MakeTown();
    frontEnd.families = {{1, 5}};
    EXPECT_TRUE(frontEnd.HasNeighborhood());
    EXPECT_FALSE(frontEnd.HasFamily(1)) << "the stand-in's households are not the town's";
    EXPECT_EQ(frontEnd.GetFamilyInHouse(1), 2);
    EXPECT_EQ(frontEnd.GetNextUnusedFamily(), 1);

    frontEnd.MakeNewFreePlayFamily(1);
    ASSERT_TRUE(frontEnd.HasFamily(1));
    EXPECT_EQ(frontEnd.GetMemberCount(1), 0);
    EXPECT_EQ(frontEnd.GetFirstKnownMember(1), 0);
    const short savedBefore = file.Count(kFamiType);
    frontEnd.MoveInFamily(3, 1);
    EXPECT_EQ(frontEnd.GetFamilyInHouse(3), 1);
    EXPECT_EQ(town.GetFamily(1)->GetHouseNumber(), 3);
    EXPECT_GT(file.Count(kFamiType), savedBefore) << "the move is written into the save file";
    EXPECT_EQ(frontEnd.GetNextUnusedFamily(), 3);
    // A household that does not exist moves nowhere.
    frontEnd.MoveInFamily(4, 9);
    EXPECT_EQ(frontEnd.GetFamilyInHouse(4), 0);
}

// The menu's reset empties the open save file's lists.
TEST_F(FrontEndTown, TheMenusResetEmptiesTheOpenSaveFile)
{
    MakeTown();
    ASSERT_GT(file.Count(kFamiType), 0);
    frontEnd.ResetNeighborhoodFile();
    EXPECT_EQ(file.Count(kFamiType), 0);
}

} // namespace
