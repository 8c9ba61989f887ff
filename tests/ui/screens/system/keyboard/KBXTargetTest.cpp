// The naming keyboard over a small town: a baby, its household and the
// household's first member, the names the dialog writes into the baby's
// selector and description, and the game's naming request reaching it.
#include "ui/screens/system/keyboard/KBXTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "engine/formats/data/ERQuickdata.h"
#include "game/GameDataServices.h"
#include "game/GameTextServices.h"
#include "game/flow/StateMachineFlow.h"
#include "game/states/level/LevelScreens.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/SmallTown.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/GameData.h"
#include "ui/screens/system/keyboard/K2YTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using widetest::Narrow;
using widetest::Wide;
using NamingLines = std::vector<std::string>;
using SmallTown = systemscreens::SmallTownOf<4>;

// The keyboard's completion goes through the UI router as in the game.
struct RoutedGame : K2YTarget::Services
{
    // Holds a reference, so the router has to outlive this object. Through it the keyboard's
    // completion gets to the dialog with no test code in between.
    explicit RoutedGame(UIRouter& r) : router(r) {}
    void PlaySound(const char*) override {}
    void RouterSetVariable(const char* name, const char* value) override { router.SetVariable(name, value); }
    void Rumble() override {}
    UIRouter& router;
};

struct Descriptions : KBXTarget::Services
{
    // A record not in the map has no description; the tests use that for a person whose names go
    // on the selector only.
    ITavDescription* GetTavDescription(Neighbor* record) override
    {
        const auto found = of.find(record);
        return found == of.end() ? nullptr : found->second;
    }
    std::map<Neighbor*, ITavDescription*> of;
};

struct NamingTexts : GameTextServices
{
    const unsigned short* GetUIString(const char* name) override
    {
        const auto found = texts.find(name);
        return found == texts.end() ? nullptr : found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

// Sets up the town and the services before any dialog exists. Each test makes its dialog as a
// local, so it is gone before the destructor takes the services away. A confirmed name passes from
// the keyboard through the router to the dialog, which writes it to the named record's selector
// and description.
class Naming : public testing::Test
{
protected:
    Naming()
    {
        K2YTarget::SetServices(&game);
        KBXTarget::SetServices(&descriptions);
        SetGameTextServices(&texts);
        texts.texts["default_player1_first_name"] = Wide("Tav");
        texts.texts["k2y_a"] = Wide("a");
        // The baby (0) in the household of its mother (1), who heads it.
        family.AddMember(town.records[1]->GetGUID());
        // Added second, so the mother stays the first member, whose last name the dialog takes.
        family.AddMember(town.records[0]->GetGUID());
        town.records[0]->SetFamily(&family);
        town.records[1]->SetFamily(&family);
        // Only records 0 and 1 are held by the town; a household led by record 3 therefore has a
        // first member that cannot be found.
        town.Hold(0);
        town.Hold(1);
        // The baby itself has no last name, so a "Lee" found on it can only have come from the
        // household.
        town.selectors[1].SetUserLastName(u"Lee");
        town.selectors[0].SetUserName(u"Baby");
        descriptions.of[town.records[0]] = &description;
    }
    ~Naming() override
    {
        // The person to be named is kept statically and would carry over into the next test if no
        // dialog had cleared it.
        KBXTarget::SetNeighborToBeNamed(nullptr);
        StateMachineFlow::ResetFlowRequest();
        _quickdataman.SetCurrentLanguage(0);
        SetGameTextServices(nullptr);
        KBXTarget::SetServices(nullptr);
        K2YTarget::SetServices(nullptr);
    }

    void Press(const char* name, const char* value = "") { movie.Write(name, value); }
    // How often the dialog's black backdrop was asked to go.
    int Closings() const
    {
        // Counts exact matches of the recorded call; each match adds 1.
        int n = 0;
        for (const std::string& call : host.Calls("call"))
            n += call == "call hideBlackPoly (root) 0";
        return n;
    }
    std::string UserName(int i) const { return Narrow16(town.selectors[i].GetUserName()); }
    std::string UserLastName(int i) const { return Narrow16(town.selectors[i].GetUserLastName()); }
    static std::string Narrow16(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    // The router comes before movie and game, which both refer to it.
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    RoutedGame game{router};
    Descriptions descriptions;
    NamingTexts texts;
    SmallTown town;
    FamilyImpl family{1};
    MakTavDescription description;
};

TEST_F(Naming, TheKeyboardOffersTheDefaultNameAndEightCharactersInAnyLanguage)
{
    for (int language : {1, 3})
    {
        SCOPED_TRACE(language);
        _quickdataman.SetCurrentLanguage(language);
        KBXTarget dialog;
        ASSERT_NE(dialog.GetKeyboard(), nullptr);
        EXPECT_TRUE(dialog.GetKeyboard()->IsActive());
        EXPECT_EQ(dialog.GetKeyboard()->GetFieldCount(), 1);
        // Language 3 allows 10 characters to a keyboard started with kInputLong, so 8 in both
        // languages shows that the dialog asks for the short input.
        EXPECT_EQ(dialog.GetKeyboard()->GetCurrentMaxLength(), 8u);
        EXPECT_EQ(Narrow(K2YTarget::GetCurrentEntry()), "Tav");
        // Its own filter above the one that takes control.
        EXPECT_EQ(host.Calls("push"), (NamingLines{"push KBXTarget", "push KBXTarget"}));
        // Cleared while the dialog still lives, so its pops are recorded afterwards. The second
        // round's clearing wipes the first dialog's pops, which leaves just the second one's two
        // for the count after the loop.
        host.calls.clear();
    }
    EXPECT_EQ(host.Calls("pop").size(), 2u);
    EXPECT_TRUE(host.filters.empty());
}

TEST_F(Naming, AConfirmedNameGoesOnTheSelectorAndTheDescriptionWithTheHouseholdsLastName)
{
    // Set before the dialog is made, as the other naming tests do too.
    KBXTarget::SetNeighborToBeNamed(town.records[0]);
    KBXTarget dialog;
    EXPECT_EQ(host.Calls("call"), NamingLines{"call cursorVisible (root) 1 1"}) << "the keyboard shows the pointer";
    Press("K2Y_add", "k2y_a");
    Press("K2Y_enter");
    // The typed "a" follows the default "Tav" and the result replaces "Baby"; the old name is not
    // offered for editing.
    EXPECT_EQ(UserName(0), "Tava");
    EXPECT_EQ(UserLastName(0), "Lee");
    EXPECT_EQ(Narrow(description.GetFirstName()), "Tava");
    EXPECT_EQ(Narrow(description.GetLastName()), "Lee");
    EXPECT_EQ(Closings(), 1);
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), KBXTarget::kResumeRequest);
    // Done, the keyboard stays until the flow destroys the dialog.
    EXPECT_FALSE(dialog.GetKeyboard()->IsActive());
}

TEST_F(Naming, PrevClosesTheDialogAndLeavesTheNames)
{
    KBXTarget::SetNeighborToBeNamed(town.records[0]);
    KBXTarget dialog;
    // Written straight to the router because the keyboard itself sends "prev" only in flow states
    // 6 and 8.
    Press("K2Y_done", "prev");
    EXPECT_EQ(UserName(0), "Baby");
    EXPECT_EQ(UserLastName(0), "");
    // Compared with a fresh description, so the test need not know what name one starts with.
    EXPECT_EQ(Narrow(description.GetFirstName()), Narrow(MakTavDescription().GetFirstName()));
    EXPECT_EQ(Closings(), 1);
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), KBXTarget::kResumeRequest);
}

TEST_F(Naming, AfterTheDialogGoesANewOneNamesNobody)
{
    KBXTarget::SetNeighborToBeNamed(town.records[0]);
    {
        KBXTarget first;
    }
    // Destroying a dialog clears the person to be named, even when no name was confirmed.
    EXPECT_EQ(KBXTarget::GetNeighborToBeNamed(), nullptr);
    KBXTarget second;
    Press("K2Y_enter");
    EXPECT_EQ(UserName(0), "Baby");
    // The first dialog was destroyed without asking the backdrop to go, so the one call is the
    // second's.
    EXPECT_EQ(Closings(), 1) << "it still closes";
}

TEST_F(Naming, AMissingLinkToTheFirstMemberLeavesTheLastNameEmpty)
{
    EXPECT_EQ(KBXTarget::GetDefaultLastNameFromNeighborFamily(town.records[0]), u"Lee");
    EXPECT_EQ(KBXTarget::GetDefaultLastNameFromNeighborFamily(nullptr), u"");
    // No household.
    EXPECT_EQ(KBXTarget::GetDefaultLastNameFromNeighborFamily(town.records[2]), u"");
    // An empty household.
    FamilyImpl empty(2);
    town.records[2]->SetFamily(&empty);
    EXPECT_EQ(KBXTarget::GetDefaultLastNameFromNeighborFamily(town.records[2]), u"");
    // A first member the town does not hold.
    FamilyImpl stranger(3);
    stranger.AddMember(town.records[3]->GetGUID());
    // The first member does have a last name, so the empty answer below shows that the lookup
    // stopped at the town and not that there was no name to find.
    town.selectors[3].SetUserLastName(u"Far");
    town.records[2]->SetFamily(&stranger);
    EXPECT_EQ(KBXTarget::GetDefaultLastNameFromNeighborFamily(town.records[2]), u"");

    // A person without a description takes the names on its selector only.
    KBXTarget::SetNeighborToBeNamed(town.records[2]);
    KBXTarget dialog;
    Press("K2Y_enter");
    // The default name is confirmed as it stands. The last name stays empty because the household
    // is still the one with the unheld first member.
    EXPECT_EQ(UserName(2), "Tav");
    EXPECT_EQ(UserLastName(2), "");
    // Both households are locals of this test while the town belongs to the fixture, so the record
    // must let go of them before they end.
    town.records[2]->SetFamily(nullptr);
}

TEST_F(Naming, TheGamesNamingRequestOpensTheDialogOverTheRecordItNames)
{
    GameData::InstallGameServices();
    // Connects the naming target, the dialog screen maker and the keyboard entry, which the
    // fixture does not reset; the end of this test does.
    InstallNamingKeyboard();
    GameScreenServices screens;
    SetScreenServices(&screens);

    // The trees name by record id, the birth rules by the record.
    screens.SetNeighborToBeNamed(2);
    // Record ids start at 1 here, so id 2 is the mother at index 1.
    EXPECT_EQ(KBXTarget::GetNeighborToBeNamed(), town.records[1]);
    LifeServices life;
    life.SetNeighborToBeNamed(town.records[0]);
    // A later request replaces the earlier one, whichever of the two ways it came.
    EXPECT_EQ(KBXTarget::GetNeighborToBeNamed(), town.records[0]);
    life.CustomUiMode(3);
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), 22);

    // The flow's naming screen is the dialog.
    {
        std::unique_ptr<LevelDialogScreen> screen = MakeLevelDialogScreen("KBXTarget");
        EXPECT_EQ(screen->kind, "KBXTarget");
        EXPECT_EQ(host.Calls("push").size(), 2u);
        // The entry is read through the general UI hook here, not from K2YTarget directly, which
        // shows that the installation connected it.
        EXPECT_EQ(Narrow(GetUIKeyboardEntry()->GetCurrentEntry()), "Tav");
    }
    // Destroying the screen destroys the dialog in it, and both its filters go.
    EXPECT_TRUE(host.filters.empty());
    // With the naming maker installed, other dialog names still get a screen of their own kind.
    EXPECT_EQ(MakeLevelDialogScreen("M2MTarget")->kind, "M2MTarget");

    // The screen services point to a local object, so they have to be removed before the test
    // returns; the other hooks are global and would stay set for later tests.
    SetScreenServices(nullptr);
    SetLevelDialogScreenMaker(nullptr);
    SetNamingTarget(nullptr);
    SetUIKeyboardEntry(nullptr);
    SetGameDataServices(nullptr);
}

} // namespace
