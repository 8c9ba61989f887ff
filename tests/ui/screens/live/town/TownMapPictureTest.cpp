// The town map and its lot window on the demo disc's shell, in the disc's
// English: the entry map's banner and flags placed where the game projects
// them, a press on a flag opening the window with the lot's name, the
// option it offers and its price, and its cancel; a move's window with the
// household's members, one added by its button and the option that then
// asks to confirm.
#include "engine/formats/data/ERBinary.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/ui/screens/live/town/TownMapFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "tests/ui/screens/system/SmallTown.h"
#include "ui/core/text/Localization.h"
#include "uiplayer/player/VurPlayer.h"

namespace
{

using namespace towntest;

std::u16string Wide(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

// The fake game, but the screens are loaded and focused by the shell's own
// screen manager, and the texts are the disc's.
struct ShellGame : FakeGame
{
    void SetScreenFocus(int screen, bool focus) override { UI::TownViewServices::SetScreenFocus(screen, focus); }
    void LoadScreen(int screen) override { UI::TownViewServices::LoadScreen(screen); }
    void UnloadScreen(int screen) override { UI::TownViewServices::UnloadScreen(screen); }
    std::u16string GetUIString(const char* key) override
    {
        const unsigned short* text = localization::GetLocalizedUIString(key);
        return text ? Wide(text) : FakeGame::GetUIString(key);
    }
};

// The money texts' templates are the disc's.
struct DiscTexts : ObjectShellServices
{
    BString2 GetNewUIString(const char* key, bool) override
    {
        const unsigned short* text = localization::GetLocalizedUIString(key);
        return text ? BString2(text) : WidenText(key);
    }
};

class TownMapPicture : public systemscreens::ShellScene, public TownFixture
{
protected:
    void SetUp() override
    {
        UI::SetTownViewServices(&game);
        tav.SetFamily(&family);
        game.tav = &tav;
        family.SetFunds(20000, nullptr);
        Add({1, 100, 140, 140, 180})->SetName("Bay Road 1");
        lots[0]->SetTerrainPrice(5000);
        Add({2, 200, 300, 240, 340})->SetName("Bay Road 2");
        Add({3, 260, 60, 300, 100})->SetName("Hill Lane");
        SetObjectShellServices(&texts);
        ShellScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(_binaryman, "binaries");
        ASSERT_TRUE(localization::LoadLanguageStrings(0)) << localization::GetLoadReason();
    }
    void TearDown() override
    {
        view.reset();
        localization::UnloadLanguageStrings();
        SetObjectShellServices(nullptr);
        ShellScene::TearDown();
        UI::SetTownViewServices(nullptr);
        UI::TownViewTable::DestroySingleton();
    }
    void Until(const std::function<bool()>& done, int most = 60)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            Frame();
        ASSERT_TRUE(done());
    }
    void Press(int x, int y)
    {
        constexpr std::uint8_t kPointerButton = 1;
        VurSetMousePosition(x, y, 0);
        Frame();
        VurAddToInputQueue(0, 0, kPointerButton, 0);
        Frame();
        VurAddToInputQueue(0, 1, kPointerButton, 0);
        Frame();
    }

    ShellGame game;
    DiscTexts texts;
    CountingFamily family;
    Neighbor tav;
    std::unique_ptr<UI::TownViewTarget> view;
};

TEST_F(TownMapPicture, TheEntryMapsFlagsAndALotWindow)
{
    view = std::make_unique<UI::TownViewTarget>(UI::eTVM_EntryMap, 4u, static_cast<short>(0));
    beforeFrame = [this] {
        if (view)
            view->Update();
    };
    Until([this] { return view->IsFlashReady() && view->GetWindow().IsFlashReady(); });
    EXPECT_TRUE(WasTold("call Engine_showTopBanner_Flash(\"1\")"));
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-entry-flags.png");

    // Bay Road 1 stands at world (160, 120): its flag at (224, 104). The
    // pointer over it shows what it stands for.
    ASSERT_EQ(view->GetList().GetNodeByLotID(1)->screenPos.x, 224.0f);
    VurSetMousePosition(227, 96, 0);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-flag-tooltip.png");
    Press(227, 96);
    ASSERT_EQ(view->GetStatus().state, UI::eTVS_LotWindow);
    EXPECT_EQ(view->GetWindow().GetSelectedLotID(), 1);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-lot-window.png");

    // The cancel closes the window back to the map.
    Press(430, 332);
    EXPECT_EQ(view->GetWindow().GetCurrentState(), UI::eTVWS_Closed);
    Frame();
    EXPECT_EQ(view->GetStatus().state, UI::eTVS_ChoosingFlag);
}

// A move's window on a house: the lot's price, each option's over its
// button, the household's two members in a row with their buttons; one
// added shows beside "done", and an option pressed then goes back to
// buying before it asks to confirm.
TEST_F(TownMapPicture, AMovesWindowListsTheMembersAndOneIsChosen)
{
    systemscreens::SmallTownOf<2> people;
    for (int i = 0; i < 2; ++i)
    {
        people.Hold(i);
        family.AddMember(100 + i);
        people.records[i]->SetNeighborPersonData(Neighbor::kAgeInDays, 5000);
    }
    // A house stands on the lot the household moves to.
    shells.push_back(new cXObject(nullptr));
    lots[1]->SetShell(shells.back());
    lots[1]->SetTerrainPrice(2000);
    layout.SetPlayerLogicalLot(1);
    family.SetHouseNumber(1);
    view = std::make_unique<UI::TownViewTarget>(UI::eTVM_InGameMap, 4u, static_cast<short>(0));
    beforeFrame = [this] {
        if (view)
            view->Update();
    };
    Until([this] { return view->IsFlashReady() && view->GetWindow().IsFlashReady(); });
    view->SetVariable("TV1_Choice", "moving_0");
    ASSERT_EQ(view->GetWindow().GetCurrentState(), UI::eTVWS_Sell);
    view->GetWindow().SetVariable("TVW_Choice", "choice_1");
    Frame();
    ASSERT_TRUE(view->IsMovingMapMode());
    const UI::TownViewNodePtr lot = view->GetList().GetNodeByLotID(2);
    ASSERT_TRUE(lot);
    view->SetVariable("TV1_Choice", ("flag_" + std::to_string(lot->flagId)).c_str());
    ASSERT_EQ(view->GetWindow().GetCurrentState(), UI::eTVWS_MovingBuy);
    ASSERT_EQ(view->GetWindow().GetCandidates().size(), 2u);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-members.png");

    // The second member's button, the row's second cell.
    Press(250, 226);
    ASSERT_EQ(view->GetWindow().GetChosen().size(), 1u);
    EXPECT_EQ(view->GetWindow().GetChosen()[0], people.records[1]);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-member-chosen.png");

    // Two adults: either may go alone; the option asks to confirm.
    Press(200, 332);
    EXPECT_EQ(view->GetWindow().GetCurrentState(), UI::eTVWS_MovingBuy);
    EXPECT_EQ(view->GetWindow().GetStatus().buyOption, 0u);
    ASSERT_FALSE(game.windows.empty());
    EXPECT_EQ(game.windows.back(), "Buy this lot and move in?");
    EXPECT_EQ(view->GetWindow().GetChosen().size(), 1u) << "the choice is kept";
}

} // namespace
