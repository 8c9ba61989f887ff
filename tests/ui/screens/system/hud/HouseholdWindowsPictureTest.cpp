// The kick-out screen and the lifetime-happiness window on the demo disc's
// shell: each sub-screen loaded through the real screen manager, its texts
// read from the game, a member moved to the leaving column by a choice, and
// each removed again when its object goes.
#include "ui/screens/system/hud/KickOutTarget.h"
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

#include "simulation/town/household/FamilyImpl.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "tests/ui/screens/system/SmallTown.h"
#include "tests/ui/screens/system/hud/FakeHUDGame.h"

namespace
{

using WindowsTown = systemscreens::SmallTownOf<3>;

// Each test builds its screen on the running shell and drives it through the router, frame by
// frame. The services and the household are fields here, so they outlast the screens that read
// them.
class HouseholdWindowsPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        SetHUDServices(&game);
        ShellScene::SetUp();
    }
    // The window is a singleton and would carry its state into the next test, so it goes first,
    // while the shell and the services still exist. The records then drop their family pointer,
    // because the family field is destroyed before the town.
    void TearDown() override
    {
        UI::LifetimeHappinessTarget::DestroySingleton();
        ShellScene::TearDown();
        for (int i = 0; i < WindowsTown::kRecords; ++i)
            town.records[i]->SetFamily(nullptr);
        SetHUDServices(nullptr);
    }
    // Only the last frame gets true: Frames(3) runs Frame(false) twice and then Frame(true). A
    // count of 0 runs nothing.
    void Frames(int count)
    {
        for (int frame = 1; frame <= count; ++frame)
            Frame(frame == count);
    }

    hudtest::FakeHUDGame game;
    WindowsTown town;
    FamilyImpl family{1};
};

TEST_F(HouseholdWindowsPicture, AChosenMemberMovesToTheLeavingColumn)
{
    texts.Set("KO1_kickout", "Move out");
    texts.Set("KO1_keep", "Keep");
    texts.Set("DEF_done", "Done");
    texts.Set("DEF_cancel", "Cancel");
    const char16_t* names[] = {u"Ivy", u"Oren", u"Pia"};
    // Membership is set from both sides: the family takes the member's GUID and the record takes
    // the family pointer.
    for (int i = 0; i < WindowsTown::kRecords; ++i)
    {
        town.records[i]->SetNeighborPersonData(Neighbor::kAgeInDays, 400);
        town.selectors[i].SetUserName(names[i]);
        town.Hold(i);
        family.AddMember(town.records[i]->GetGUID());
        town.records[i]->SetFamily(&family);
    }
    // A selected child would list nobody, so the age is checked before the screen is built.
    ASSERT_TRUE(town.records[0]->IsYoungAdultOrAbove());
    game.record = town.records[0];
    game.family = &family;
    auto screen = std::make_unique<UI::KickOutTarget>();
    // Loading takes several frames. The wait stops after 30, and the assertion below turns a
    // screen that never loads into a failure.
    for (int frame = 0; frame < 30 && !screen->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(screen->IsFlashReady());
    // Three records less the selected one leave two rows: Oren in row 0 and Pia in row 1.
    ASSERT_EQ(screen->GetMemberCount(), 2);
    Frames(3);
    // The player picks Pia: she goes to the right.
    router->SetVariable("KO1_Highlight", "kickout_1");
    router->SetVariable("KO1_Choice", "kickout_1");
    ASSERT_TRUE(screen->GetMember(1)->kickedOut);
    Frames(4);
    ExpectGolden("ko1-one-leaving.png");
    screen.reset();
    Frames(3);
    EXPECT_FALSE(Managed(UI::KickOutTarget::kScreen)) << "the sub-screen told the manager it is gone";
}

TEST_F(HouseholdWindowsPicture, TheWindowExplainsTheGoal)
{
    texts.Set("SM1_Lifetime_Happiness_Description_Part1", "Lead your household to a happy life.");
    texts.Set("SM1_Lifetime_Happiness_Play_100_days", "Play 100 days");
    texts.Set("SM1_Lifetime_Happiness_Description_Part2", "Every wish fulfilled earns lifetime happiness.");
    texts.Set("DEF_continue", "Continue");
    // With this false the window has no household to report on.
    game.tav = false;
    UI::LifetimeHappinessTarget& window = UI::LifetimeHappinessTarget::GetSingleton();
    // The empty functor is enough, since this test closes the window with HideDialog, which calls
    // nobody back.
    window.ShowWindow(UI::kLifetimeHappinessExplanation, CBFunctor0());
    for (int frame = 0; frame < 30 && !window.IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(window.IsFlashReady());
    Frames(4);
    ExpectGolden("hpw-explanation.png");
    window.HideDialog();
    Frames(3);
    EXPECT_FALSE(window.IsShowing());
}

} // namespace
