// The Tav menu on the demo disc's shell: opened by the in-game arbiter, its
// categories and the needs of the selected tav with their bars; a press on
// a category moves the menu to it, and the age panel shows the tav's days
// to its next stage and its place on the age bar.
#include "simulation/town/record/Neighbor.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/tavmenu/TavMenu.h"
#include "uiplayer/player/VurPlayer.h"

namespace
{

using namespace tavmenutest;

// Each row is a key followed by its text; SetUp passes them to the shell's texts in that order.
const char* const kCategoryTitles[][2] = {
    {"sm1_needs", "Needs"},
    {"sm1_moodlets", "Moodlets"},
    {"sm1_wishes_and_opportunities", "Wishes"},
    {"sm1_skills", "Skills"},
    {"sm1_career", "Career"},
    {"sm1_relationships", "Relationships"},
    {"sm1_tavology", "Tavology"},
    {"sm1_rewards", "Rewards"},
    {"sm1_Inventory", "Inventory"},
    {"sm1_LifetimeHappiness", "Happiness"},
    {"sm1_age", "Age"},
    {"cs1_trait", "Traits"},
};

// SetUp builds the record, the services and the shell but leaves arbiter empty. The test body
// makes it, and Menu() may be called only after that because it dereferences arbiter unchecked.
class TavMenuPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        // The services are handed over as pointers to this fixture's members, so TearDown has to
        // set each back to null before those members die.
        SetNeighborServices(&records);
        UI::SetTavMenuServices(&tav);
        UI::InGameArbiter::SetServices(&game);
        UI::InstallTavMenu();
        ShellScene::SetUp();
        UIDB::UIDBInit();
        for (const auto& title : kCategoryTitles)
            texts.Set(title[0], title[1]);
        for (const char* need : {"Hunger", "Energy", "Social", "Bladder", "Hygiene", "Fun"})
            tav.texts[std::string("sm1_") + need] = need;
        tav.texts["SM1_Changing_in_X_Days"] = "Grows up in <ChangingDays> days";
        record = std::make_unique<Neighbor>();
        record->SetTavType(Neighbor::kTeen);
        // The age picture depends on this number: three days past GetStartingAge(4).
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(Neighbor::GetStartingAge(4) + 3));
        // The managers have to be made before the needs are set, since the loop below goes through
        // the record's commodity manager.
        record->InitializeManagers();
        tav.record = record.get();
        const struct
        {
            unsigned int kind;
            float value;
        } needs[] = {{0x01000001, 80.0f},  {0x01000002, -60.0f}, {0x0100000B, 20.0f},
                     {0x01000000, -95.0f}, {0x01000003, 0.0f},   {0x01000004, 50.0f}};
        // The values run from -95 to 80 so that the bars differ from one another; changing one
        // changes the needs picture.
        for (const auto& need : needs)
            Simulation::GetCommodityManager(record.get())
                ->SetCommodity(static_cast<Simulation::CommodityKind>(need.kind), need.value);
    }
    void TearDown() override
    {
        // The arbiter goes first, while the shell, the services and the record it worked with
        // still stand.
        arbiter.reset();
        ShellScene::TearDown();
        UIDB::UIDBShutdown();
        // The factories are static state, so they are emptied here to keep the menu's factory from
        // reaching the next test.
        UI::InGameArbiter::GetFactories() = {};
        UI::InGameArbiter::SetServices(nullptr);
        record.reset();
        UI::SetTavMenuServices(nullptr);
        SetNeighborServices(nullptr);
    }
    // Draws frames until done() holds, at most the given number. The condition is tested before
    // each frame, so one that already holds costs none.
    void Until(const std::function<bool()>& done, int most = 60)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            Frame();
        // On a timeout, what the shell was told is printed before the assertion fails. That
        // assertion leaves Until alone, not the test that called it.
        if (!done())
            for (const std::string& line : systemscreens::Told())
                std::printf("told %s\n", line.c_str());
        ASSERT_TRUE(done());
    }
    // Moves the pointer, then queues two button events that differ in their second argument. A
    // frame follows each step, so the movie meets them one at a time.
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
    // Null when the arbiter holds no such target or one of another type. The pointer is borrowed
    // and dies with the target, so it is fetched anew at each use.
    UI::TavMenu* Menu()
    {
        return dynamic_cast<UI::TavMenu*>(arbiter->GetTarget(UI::InGameArbiter::eIGT_TavMenu).get());
    }

    PersonRecords records;
    SelectedTav tav;
    ingametest::FakeGame game;
    std::unique_ptr<Neighbor> record;
    std::unique_ptr<UI::InGameArbiter> arbiter;
};

TEST_F(TavMenuPicture, TheNeedsOfTheSelectedTavThenItsAge)
{
    arbiter = std::make_unique<UI::InGameArbiter>();
    // Every frame updates the arbiter first; the check keeps the hook harmless once TearDown has
    // reset it.
    beforeFrame = [this] {
        if (arbiter)
            arbiter->Update();
    };
    Until([this] { return arbiter->IsFlashReady(); });
    arbiter->CreateTavMenuTarget(0, 0);
    ASSERT_NE(Menu(), nullptr);
    Until([this] { return Menu()->IsFlashReady(); });
    // Three frames let the movie catch up, and only the third passes true, marking it as the one
    // to compare.
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    EXPECT_TRUE(WasTold("call Engine_updateMenuLvl1_Flash()"));
    ExpectGolden("tavmenu-needs.png");

    // The pointer over the Tavology tile highlights it; its first entry is
    // the age.
    VurSetMousePosition(100, 45 + 34 * 6 + 12, 0);
    // The height is 45 + 34 * 6 + 12 = 261: tiles start at 45 and are 34 high, so this is 12 into
    // the tile of index 6.
    Until([this] { return Menu()->GetLevel0Selected() == 6; }, 10);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    EXPECT_EQ(&Menu()->GetMenuLayout().GetTavologyAge(), Menu()->GetMenuLayout().GetCurLevel2());
    ExpectGolden("tavmenu-age.png");

    // The close tile asks the menu to go, and the arbiter takes it down.
    Press(45, 409);
    // The menu is looked up again on each pass, so the wait ends as soon as the arbiter has
    // dropped its target.
    Until([this] { return Menu() == nullptr; }, 10);
}

} // namespace
