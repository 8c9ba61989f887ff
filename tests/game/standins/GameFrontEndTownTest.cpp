// The running game's front end asks the game layer's town and save file for
// the households a new game sets up, once there is a town; before, its
// stand-in values answer.
#include "game/standins/GameFrontEnd.h"

#include "game/GameDataServices.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/services/ObjectShellServices.h"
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

// The level's calls reach the game data: entering a house notes the entry
// and selects the travelling neighbour only on a travel, else the player's
// primary one (none here: the player has no household). The displayed lot
// goes, and the game's town with it: live mode's start loads the town again
// from the save file the new game stored it in.
TEST_F(FrontEndTown, EnteringAHouseSelectsTheTravellerOnlyOnATravel)
{
    ObjectShellServices& shell = GetObjectShellServices();
    const int type = shell.GetTransitionType();
    const short traveller = shell.GetTransitioningNeighborID();
    struct Case
    {
        int transition;
        int selected;
    };
    for (const Case& row : {Case{4, 7}, Case{5, 0}, Case{0, 0}})
    {
        SCOPED_TRACE(row.transition);
        MakeTown();
        _globals.SetEnteringHouse(false);
        GetGameDataServices().SetSelectedNeighborID(3);
        shell.SetTransitionType(row.transition);
        shell.SetTransitioningNeighborID(7);
        frontEnd.PlayerEnterHouse();
        EXPECT_EQ(GetGameDataServices().GetSelectedNeighborID(), row.selected);
        EXPECT_TRUE(_globals.IsEnteringHouse());
        EXPECT_EQ(_globals.GetCurHouse(), nullptr);
        EXPECT_EQ(GetNeighborhood(), nullptr);
        SetNghResFile(mPrevious);
    }
    EXPECT_EQ(frontEnd.houseEntries, 3);
    shell.SetTransitionType(type);
    shell.SetTransitioningNeighborID(traveller);
    _globals.SetEnteringHouse(false);
    GetGameDataServices().SetSelectedNeighborID(0);
}

TEST_F(FrontEndTown, TheGamePlayResetClearsTheLastGamesFlags)
{
    GameDataServices& data = GetGameDataServices();
    data.SetInteractorBlocked(true);
    data.SetAuthorMode(true);
    frontEnd.GamePlayReset();
    EXPECT_FALSE(data.IsInteractorBlocked());
    EXPECT_FALSE(data.IsAuthorMode());
    EXPECT_FALSE(frontEnd.StartsFromDefault());
    EXPECT_EQ(frontEnd.gamePlayResets, 1);
}

// A default neighbourhood that is not on the disc is no new game's town: the
// read says so, and the town keeps what it had.
TEST_F(FrontEndTown, AMissingDefaultNeighbourhoodIsNotReadAndLeavesTheTown)
{
    Neighborhood& town = MakeTown();
    town.SetNeighborhoodVar(1, 5);
    GameStandIns::GameFrontEnd::Hooks noFile;
    noFile.nghName = "NOSUCH.NGH";
    GameStandIns::GameFrontEnd missing{std::move(noFile)};
    missing.LoadDefaultNeighborhood();
    EXPECT_FALSE(missing.ReadDefaultNeighborhood());
    EXPECT_EQ(town.GetNeighborhoodVar(1), 5);
    EXPECT_TRUE(town.GetFamily(2)) << "the town is not loaded from a file that was not read";
    EXPECT_FALSE(GetGameDataServices().LoadDefaultNeighborhood(nullptr));
    EXPECT_FALSE(GetGameDataServices().LoadDefaultNeighborhood(""));
}

} // namespace
