// The wishes panel over a tav's own wishes manager: only promised wishes
// are listed, from the front, with their points; dropping one asks first and
// redraws the heads-up display at once.
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/town/LifeFixture.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeHappinessTarget.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeWishTarget.h"
#include "ui/screens/live/tavmenu/panels/SMWishTarget.h"

#include <set>

namespace
{

using Simulation::WishesManager;

// Six plain wishes worth 100 to 600 points; 750 for the last.
const char kSource[] = R"(
event 101 0 0 0
event 102 0 0 0
event 103 0 0 0
event 104 0 0 0
event 105 0 0 0
event 106 0 0 0
tree 1
node 101 happiness=100 timeout=1
tree 2
node 102 happiness=200 timeout=1
tree 3
node 103 happiness=300 timeout=1
tree 4
node 104 happiness=400 timeout=1
tree 5
node 105 happiness=500 timeout=1
tree 6
node 106 happiness=750 timeout=1
)";

// Accepts each wish it is handed and reports every tutorial as played, so the manager is not held
// up by the display. It keeps no record; the tests read the manager and the movie variables
// instead.
struct Display : Simulation::WishesDisplay
{
    bool AddPendingWish(const Neighbor*, const Wishes::Bookmark&) override { return true; }
    void RemovePendingWish(const Neighbor*, const Wishes::NodeIdentifier&) override {}
    bool AddCurrentWish(const Neighbor*, const Wishes::Bookmark&) override { return true; }
    void RemoveCurrentWish(const Neighbor*, const Wishes::NodeIdentifier&, int) override {}
    void ResetCurrentWishes(const Neighbor*) override {}
    void OnWishCompletion(Neighbor*) override {}
    bool IsTutorialPlayed(int) override { return true; }
    void SetTutorialPlayed(int) override {}
    void ShowTutorial(int, const char*) override {}
};

// Every neighbor counts as the selected person, so nothing in these tests depends on which tav is
// picked.
struct Records : Simulation::WishesNeighborServices
{
    bool IsSelectedPerson(const Neighbor*) override { return true; }
};

// The plain money style of the text tables.
struct MoneyStyle : ObjectShellServices
{
    BString2 GetNewUIString(const char* key, bool) override
    {
        const std::string name = key;
        // Only the plain money key gets a real template; another key comes back as its own name,
        // which makes an unexpected lookup visible in a failed comparison.
        return WidenText(name == "money_less_than_1000_no_symbol" ? "<100s>" : key);
    }
};

struct WishTav : tavmenutest::SelectedTav
{
    // Keeps the callback instead of answering, so a test can look at the state while the question
    // is still open. The test then calls pending with 0 for yes or 1 for no.
    void ShowYesNoWindow(const char* key, const CBFunctor1<int>& answer) override
    {
        events.push_back(key);
        pending = answer;
    }
    // Goes into the same list as the window keys, so the order of question and redraw can be
    // checked.
    void RefreshLiveModeDisplay() override { events.push_back("display redrawn"); }
    tavmenutest::Lines events;
    CBFunctor1<int> pending;
};

// The tav gets its offered wishes in the constructor, but none is promised and the panel stays
// closed until a test calls Promise and Open.
class WishesPanel : public lifetest::Life
{
protected:
    // The source text is a parameter so that a derived fixture can install other wishes. They are
    // installed in the initializer list, before the body makes the tav whose manager draws on
    // them.
    explicit WishesPanel(const char* source = kSource) : data(wishtest::Bytes(3, source))
    {
        SetNeighborServices(&records);
        Simulation::SetWishesDisplay(&display);
        UI::SetTavMenuServices(&game);
        SetObjectShellServices(&money);
        tav = Person(lifetest::kAdultStart);
        game.record = tav;
        SetClock(1, 12, 0);
        Manager().Update();
        Manager().Update();
        // Keeps offering until the manager refuses another wish. With kSource that leaves six
        // offered, which the first test asserts before relying on it.
        while (Manager().AddNewPendingWish())
            ;
    }
    ~WishesPanel() override
    {
        // The panel has to leave while its services are still registered, since members are
        // destroyed only after this body has cleared them. The services are then cleared in the
        // reverse of the order they were set.
        panel.OnExit();
        SetObjectShellServices(nullptr);
        UI::SetTavMenuServices(nullptr);
        Simulation::SetWishesDisplay(nullptr);
        SetNeighborServices(nullptr);
    }
    WishesManager& Manager() { return *dynamic_cast<WishesManager*>(tav->GetWishesManager()); }
    // Promises the offered wishes of the events, in slot order.
    void Promise(const std::set<unsigned short>& events)
    {
        for (int s = 0; s < WishesManager::kSlotCount; ++s)
        {
            // IsAssigned is tested first because an unassigned slot has no wish whose node could
            // be read.
            if (Manager().GetSlot(s).IsAssigned() && events.count(Manager().GetSlot(s).GetNode()->GetEventID()))
            {
                // A failed assertion here returns from Promise only, not from the calling test,
                // which then goes on with fewer promised wishes.
                ASSERT_TRUE(Manager().Add2ActiveBookmark(Manager().GetSlot(s).GetIdentifier()));
            }
        }
    }
    // The submenu type is set before loading, and the ready variable is written last, as the movie
    // would report itself once its panel is there.
    void Open()
    {
        panel.SetSubMenuType(0);
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    // Skips slots without a wish, so the result has no gaps even if the panel's slots had. Checks
    // on the position of a wish must go through GetWish or Score.
    std::vector<unsigned short> Listed()
    {
        std::vector<unsigned short> events;
        for (unsigned int slot = 0; slot < UI::SMWishTarget::kWishSlots; ++slot)
            if (const Wishes::Bookmark* wish = panel.GetWish(slot))
                events.push_back(wish->GetNode()->GetEventID());
        return events;
    }
    // Dereferences the fetched text directly, so the variable must be one the panel answers; an
    // empty string is a valid answer for a slot without a wish.
    std::string Score(int slot)
    {
        return tavmenutest::Narrow(*movie.Fetch(("getloc:SM1_grid1WishesScore_" + std::to_string(slot)).c_str()));
    }

    // Declared first so that the installed wishes outlive the other members; the panel, declared
    // last, is destroyed first.
    wishtest::InstalledWishes data;
    Records records;
    Display display;
    WishTav game;
    MoneyStyle money;
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    Neighbor* tav = nullptr;
    UI::SMWishTarget panel;
};

TEST_F(WishesPanel, OnlyPromisedWishesAreListedFromTheFront)
{
    ASSERT_EQ(Manager().CountOffered(), 6);
    Promise({102, 104, 106});
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "3");
    std::vector<unsigned short> listed = Listed();
    // Sorted because the slots' order need not follow the event numbers; this compares which
    // wishes are listed, not their order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<unsigned short>{102, 104, 106}));
    // Three promised wishes take slots 0 to 2, so slot 3 is the first that must be blank.
    EXPECT_EQ(Score(3), "") << "past the promised wishes";
    for (int slot = 0; slot < 3; ++slot)
    {
        // The slot of event 106 is not known beforehand, so it is looked up. Its node carries
        // happiness=750, shown with a plus sign.
        if (panel.GetWish(static_cast<unsigned int>(slot))->GetNode()->GetEventID() == 106)
        {
            EXPECT_EQ(Score(slot), "+750");
        }
    }
}

TEST_F(WishesPanel, DroppingAWishAsksFirstThenRedrawsTheDisplayAndMovesTheRestUp)
{
    Promise({101, 103, 105});
    Open();
    const std::vector<unsigned short> before = Listed();
    ASSERT_EQ(before.size(), 3u);
    // Drops the calls made while opening, so the last check sees only what the removal sent to the
    // movie.
    host.calls.clear();
    // Rows count from zero, so this presses the second wish, before[1].
    panel.OnButtonSelect("grid1_1");
    ASSERT_EQ(game.events, (tavmenutest::Lines{"SM1_WishCancelMsg"}));

    game.pending(1);
    EXPECT_EQ(Listed(), before) << "no keeps the wish";
    EXPECT_EQ(Manager().CountPromised(), 3);

    game.pending(0);
    EXPECT_EQ(Manager().CountPromised(), 2);
    // Of three wishes a, b, c the middle one went, so c must now stand in the second place.
    EXPECT_EQ(Listed(), (std::vector<unsigned short>{before[0], before[2]}));
    EXPECT_EQ(game.events.back(), "display redrawn");
    // Comparing the whole list also proves that the earlier "no" sent no call to the movie.
    EXPECT_EQ(host.Calls("call"), (tavmenutest::Lines{"call Engine_removeGridItem_Flash _root.SM1 0"}));
}

TEST_F(WishesPanel, NoPromisedWishShowsTheNoWishText)
{
    // The tav does have offered wishes here, but Promise was never called; offered wishes alone
    // must not fill the list.
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    EXPECT_EQ(tavmenutest::Narrow(*movie.Fetch("getloc:SM1_grid1NoItem")), "<Tav_Menu_No_Wishes>");
}

// One wish and one lifetime wish worth 2500.
const char kLifetimeSource[] = R"(
event 101 0 0 0
lifetime 500 score=2500 icon=lw_rich
tree 1
node 101 happiness=100 timeout=1
)";

class LifetimePanels : public WishesPanel
{
protected:
    LifetimePanels() : WishesPanel(kLifetimeSource)
    {
        // The text database is shared by the process, so it is started only if nobody has done so,
        // and ownsTexts remembers who must shut it down.
        if (!::UIDB::IsInitialized())
        {
            ::UIDB::UIDBInit();
            ownsTexts = true;
        }
    }
    ~LifetimePanels() override
    {
        if (ownsTexts)
            ::UIDB::UIDBShutdown();
    }
    static WishesManager& WishesOf(Neighbor* person)
    {
        return *dynamic_cast<WishesManager*>(person->GetWishesManager());
    }
    // Gives "(none)" for a variable nobody answers, so a missing text fails the comparison instead
    // of dereferencing an empty optional.
    std::string Text(const char* name) { return tavmenutest::Narrow(movie.Fetch(name).value_or(u"(none)")); }

    bool ownsTexts = false;
};

TEST_F(LifetimePanels, AChosenLifetimeWishShowsItsRewardProgressAndPoints)
{
    Manager().SetLifetimeWish(Wishes::LifetimeWish(data.Get().GetLifetimeWish(500)));
    // The fraction is there on purpose: the panel must show 1234, cut down and not rounded to
    // 1235.
    tav->SetLifetimeHappinessScore(1234.9f);
    game.texts["SM1_LifetimeWish_Rewards_Pts"] = "<RewardsPts> points";
    // Two whole numbers around a point and a literal percent sign, so no progress reads "0.0%".
    game.texts["DEF_Percent_Format"] = "%d.%d%%";
    UI::SMLifetimeWishTarget lifetime;
    lifetime.OnLoad();
    ASSERT_TRUE(lifetime.HasLifetimeWish());
    EXPECT_EQ(Text("getloc:SM1_lifetimeWishesReward"), "2500 points");
    EXPECT_EQ(Text("getloc:SM1_lifetimeWishesMoney"), "1234");
    EXPECT_EQ(Text("getloc:SM1_lifetimeWishesPercentage"), "0.0%");
    EXPECT_EQ(movie.Read("SM1_lifetimeWishes_percentagem_number"), "0.000000");
    EXPECT_NE(Text("getloc:SM1_lifetimeWishesDescription"), "<Tav_Menu_No_Wishes>");
    const UI2D::Record* icon = UI2D::Instance()->FindEntry(UI::SMLifetimeWishTarget::kIconName);
    // Stops the test before the null entry would be read on the next line.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->shaderId, Manager().GetLifetimeWishShader());
    lifetime.OnExit();
}

TEST_F(LifetimePanels, AHouseholdOfThreeCountsItsFulfilledLifetimeWishes)
{
    Neighbor* second = Person(lifetest::kAdultStart);
    Neighbor* third = Person(lifetest::kAdultStart);
    Household({tav, second, third});
    UI::SMLifetimeHappinessTarget happiness;
    happiness.OnLoad();
    EXPECT_EQ(happiness.GetFamilyLifetimewishCompleted(), 0);
    for (Neighbor* fulfilled : {second, third})
        WishesOf(fulfilled).GetLifeState().lifetimeWishCompleted = true;
    // The panel is not loaded again after the flags change, so going from 0 to 2 shows that the
    // count is taken afresh on each call. The tav's own flag stays unset, hence two out of three.
    EXPECT_EQ(happiness.GetFamilyLifetimewishCompleted(), 2);
    happiness.OnExit();
}

} // namespace
