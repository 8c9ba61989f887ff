// The kick-out screen over a small town: who is listed, marking and
// unmarking through the movie, the confirmation and what it takes from the
// household, and the answer the waiting tree hears.
#include "ui/screens/system/hud/KickOutTarget.h"

#include "game/GameTextServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/SmallTown.h"
#include "tests/ui/screens/system/hud/FakeHUDGame.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using KickOutTown = systemscreens::SmallTownOf<10>;

// The first day of a life stage under the current life span.
short FirstDayOf(int stage)
{
    // Searches upward from day 0, so the result is the lower edge of the stage, whatever the life
    // span in force. A stage not reached within 5000 days gives 0, which is also the right answer
    // for a stage that starts at birth.
    for (unsigned int days = 0; days < 5000; ++days)
        if (Neighbor::GetAgeType(days) == stage)
            return static_cast<short>(days);
    return 0;
}

// No real movie runs here. MovieSide writes and reads the router's variables in its place, the
// host records the calls the screen makes, and the fake game keeps each question with its answer
// callback until the test answers it.
class KickOut : public testing::Test
{
protected:
    // Record 0 is the selected adult; its household holds, in member
    // order, adults 1 and 2, a child (3), adult 4, a teen (5) and adults 6,
    // 7 and 8. Record 9 lives elsewhere.
    KickOut()
    {
        SetHUDServices(&game);
        for (int i = 0; i < KickOutTown::kRecords; ++i)
        {
            // Of the eight others in the household, 3 and 5 are too young. That leaves the adults
            // 1, 2, 4, 6, 7 and 8, one more than the list takes.
            const int stage = i == 3 ? Neighbor::kAgeChild : i == 5 ? Neighbor::kAgeTeen : Neighbor::kAgeAdult;
            town.records[i]->SetNeighborPersonData(Neighbor::kAgeInDays, FirstDayOf(stage));
            town.Hold(i);
        }
        // Stops at 9, so record 9 has an age and is held but belongs to no family here.
        for (int i = 0; i < 9; ++i)
        {
            family.AddMember(town.records[i]->GetGUID());
            town.records[i]->SetFamily(&family);
        }
        game.record = town.records[0];
        game.family = &family;
    }
    // Fields are destroyed in reverse order, the family before the town, so the records must let
    // go of the family first.
    ~KickOut() override
    {
        for (int i = 0; i < KickOutTown::kRecords; ++i)
            town.records[i]->SetFamily(nullptr);
        SetHUDServices(nullptr);
    }
    // Gathers the rows as pointers, so one comparison checks who is listed, in which order and how
    // many.
    std::vector<const Neighbor*> Listed(const UI::KickOutTarget& screen) const
    {
        std::vector<const Neighbor*> listed;
        for (int i = 0; i < screen.GetMemberCount(); ++i)
            listed.push_back(screen.GetMember(i)->neighbor);
        return listed;
    }
    // Writes the highlight and then the choice, both with the same button name. The names
    // kickout_0 to kickout_4 are the member rows, and kickout_5 is the confirm button.
    void Choose(const char* button)
    {
        movie.Write("KO1_Highlight", button);
        movie.Write("KO1_Choice", button);
    }

    // The router must stand before the movie side, which is constructed from it.
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    hudtest::FakeHUDGame game;
    KickOutTown town;
    FamilyImpl family{1};
};

TEST_F(KickOut, TheFirstFiveOtherAdultsAreListedInMemberOrder)
{
    UI::KickOutTarget screen;
    // Row numbers are not record numbers: the child and the teen are skipped, so row 2 is record 4
    // and row 3 is record 6. Record 8 would be the sixth and is left out.
    EXPECT_EQ(Listed(screen), (std::vector<const Neighbor*>{town.records[1], town.records[2], town.records[4],
                                                            town.records[6], town.records[7]}));
    EXPECT_EQ(movie.Read("KO1_tavNum"), "5");
    EXPECT_EQ(movie.Read("KO1_exists"), "loaded");
    EXPECT_EQ(movie.Read("KO1_isOut_4"), "0");
}

TEST_F(KickOut, AChildSelectedListsNobody)
{
    // The selection is changed before the screen is built, so the member list is drawn up for the
    // child.
    game.record = town.records[3];
    UI::KickOutTarget screen;
    EXPECT_EQ(screen.GetMemberCount(), 0);
    EXPECT_EQ(movie.Read("KO1_tavNum"), "0");
    EXPECT_EQ(movie.Read("KO1_isOut_0"), "0") << "a missing member is not out";
}

TEST_F(KickOut, ChoosingAMemberTwiceMovesItOutAndBack)
{
    UI::KickOutTarget screen;
    // Drops what the construction recorded, so the call checked below can only come from the
    // choice.
    host.calls.clear();
    Choose("kickout_1");
    EXPECT_EQ(screen.GetSelected(), 1);
    EXPECT_EQ(movie.Read("KO1_isOut_1"), "1");
    EXPECT_EQ(movie.Read("KO1_kickout_selected"), "1");
    EXPECT_EQ(host.Calls("call"), std::vector<std::string>{"call Engine_updateTavList_Flash _root.KO1 0"});
    Choose("kickout_1");
    EXPECT_EQ(movie.Read("KO1_isOut_1"), "0");
}

TEST_F(KickOut, ConfirmingWithNobodyMarkedAnswersZero)
{
    UI::KickOutTarget screen;
    // Confirming only asks the question. The waiting tree gets its code once the answer callback
    // runs, where 0 means yes and 1 means no.
    Choose("kickout_5");
    ASSERT_EQ(game.questions, std::vector<std::string>{"KickOut_Confirm"});
    EXPECT_EQ(game.questionCaller, UI::KickOutTarget::kScreen);
    game.answer(0);
    EXPECT_EQ(game.returnCodes, std::vector<int>{0});
    EXPECT_TRUE(screen.ToExit());
}

TEST_F(KickOut, NoKeepsTheScreenAsItIs)
{
    UI::KickOutTarget screen;
    Choose("kickout_0");
    Choose("kickout_5");
    // After a no, neither a return code nor an exit follows, and the mark on row 0 stays for
    // another try.
    game.answer(1);
    EXPECT_TRUE(game.returnCodes.empty());
    EXPECT_FALSE(screen.ToExit());
    EXPECT_EQ(movie.Read("KO1_isOut_0"), "1");
    EXPECT_TRUE(family.TestMember(town.records[1]->GetGUID()));
}

TEST_F(KickOut, AMarkedMemberAwayFromTheWorldLeavesTheHouseholdButKeepsItsRecord)
{
    UI::KickOutTarget screen;
    // Row 2 is record 4, as the child is not listed. After the yes the household falls from 9
    // members to 8, and the code is 1 because somebody left.
    Choose("kickout_2");
    Choose("kickout_5");
    game.answer(0);
    const int guid = town.records[4]->GetGUID();
    EXPECT_FALSE(family.TestMember(guid));
    EXPECT_EQ(family.CountMembers(), 8);
    // The town still finds the record: leaving the household does not delete the neighbor.
    EXPECT_EQ(town.town.FindNeighborByGUID(guid), town.records[4]);
    EXPECT_TRUE(game.despawned.empty());
    EXPECT_EQ(game.returnCodes, std::vector<int>{1});
    EXPECT_TRUE(screen.ToExit());
}

TEST_F(KickOut, CancelLeavesWithZero)
{
    UI::KickOutTarget screen;
    // A member is marked first, to show that the cancel discards the mark. The code 0 arrives
    // without any answer from the test.
    Choose("kickout_0");
    movie.Write("KO1_Choice", "-1");
    EXPECT_EQ(game.returnCodes, std::vector<int>{0});
    EXPECT_TRUE(family.TestMember(town.records[1]->GetGUID())) << "a cancel removes nobody";
}

} // namespace
