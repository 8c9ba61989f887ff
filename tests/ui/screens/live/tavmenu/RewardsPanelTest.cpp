// The lifetime reward panel over a tav with lifetime-happiness points: the
// owned and too-young notes, prices only for what can be bought, and a
// purchase that redraws the page at once.
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/screens/live/tavmenu/panels/SMRewardTarget.h"

namespace
{

using namespace tavmenutest;
using Simulation::PersonLifetimeRewardManager;

// Checks the reward panel by granting or buying rewards through the tav's reward manager and
// reading back the names, prices and flags that the movie would show. A test first calls Select,
// which makes the tav with its managers, and then Open, which sets the points and loads the panel;
// Rewards works only after Select. Expected prices come from the manager itself, so they follow
// its table. Row numbers equal reward numbers as long as the first page is shown.
constexpr unsigned short kFirst = 0;

class RewardsPanel : public TavMenuTest
{
protected:
    // The base constructor has already installed its own records. This replaces them before Select
    // creates the tav, so that the tav gets a reward manager.
    RewardsPanel() { SetNeighborServices(&rewardRecords); }

    PersonLifetimeRewardManager& Rewards() { return *Simulation::GetPersonLifetimeRewardManager(tav.get()); }
    void Open(float points)
    {
        tav->SetLifetimeHappinessScore(points);
        panel.SetSubMenuType(6);
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    // value() throws when nothing answers, so a misspelt name fails the test and is not mistaken
    // for an empty text.
    std::string Text(const std::string& name) { return Narrow(movie.Fetch(("getloc:" + name).c_str()).value()); }
    static std::string Cost(unsigned short reward)
    {
        return std::to_string(PersonLifetimeRewardManager::GetRewardCost(reward));
    }

    Simulation::RewardNeighborServices rewardRecords;
    UI::SMRewardTarget panel;
};

TEST_F(RewardsPanel, AnOwnedRewardShowsItsNoteAndNoPrice)
{
    Select(Neighbor::kAdult);
    ASSERT_NE(Simulation::GetPersonLifetimeRewardManager(tav.get()), nullptr);
    // The reward is granted directly, not bought, which is why the full 100000 points are still
    // shown at the end.
    Rewards().AddLifetimeReward(kFirst);
    Open(100000.0f);
    EXPECT_NE(Text("SM1_grid1Name_0").find(", <COLOR_FF001D47><SM1_rewardActive>"), std::string::npos)
        << Text("SM1_grid1Name_0");
    EXPECT_EQ(Text("SM1_grid1RewardPrice_0"), "");
    EXPECT_EQ(movie.Read("SM1_isActive_0"), "1");
    // The next reward is the counterpart: not owned, it keeps its price and its flag stays 0.
    EXPECT_EQ(Text("SM1_grid1RewardPrice_1"), Cost(1));
    EXPECT_EQ(movie.Read("SM1_isActive_1"), "0");
    EXPECT_EQ(Text("SM1_grid1LifetimePts"), "100000");
}

TEST_F(RewardsPanel, AChildIsToldWhatItIsTooYoungFor)
{
    Select(Neighbor::kChild);
    Open(100000.0f);
    bool anyTooYoung = false;
    for (unsigned int reward = 0; reward < UI::SMRewardTarget::kRewardCount; ++reward)
    {
        if (Rewards().IsRewardAgeSuitable(static_cast<unsigned short>(reward)))
            continue;
        anyTooYoung = true;
        EXPECT_FALSE(panel.CanBuyReward(reward)) << reward;
        std::u16string name;
        // The panel is asked by reward number, not through the movie, so that rewards beyond the
        // first page are checked too.
        panel.OnGetGridName(reward, name);
        EXPECT_NE(Narrow(name).find("<SM1_rewardNotAvailable>"), std::string::npos) << reward;
    }
    // Without this the test would pass with nothing checked if a child were old enough for all the
    // rewards.
    EXPECT_TRUE(anyTooYoung);
}

TEST_F(RewardsPanel, BuyingRedrawsThePageWithTheOwnedNote)
{
    Select(Neighbor::kAdult);
    const float cost = static_cast<float>(PersonLifetimeRewardManager::GetRewardCost(kFirst));
    // One point more than the price, so that exactly 1 is left after the purchase.
    Open(cost + 1.0f);
    // This throws away the calls made while opening, so that the comparison below sees just those
    // of the purchase.
    Movie();
    panel.OnButtonSelect("grid1_0");
    EXPECT_TRUE(Rewards().HasLifetimeReward(kFirst));
    EXPECT_EQ(tav->GetLifetimeHappinessScore(), 1.0f);
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateGrid1ListProperties_Flash _root.SM1 1 6"}));
    EXPECT_NE(Text("SM1_grid1Name_0").find("<SM1_rewardActive>"), std::string::npos);
    EXPECT_EQ(movie.Read("SM1_isActive_0"), "1");
    EXPECT_EQ(movie.Read("SM1_grid1Enable_1"), "0") << "one point buys nothing more";
}

TEST_F(RewardsPanel, SixteenRewardsMakeFourPagesTheLastWithOne)
{
    Select(Neighbor::kAdult);
    Open(0.0f);
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "16");
    // Five rewards fill a page, so three steps pass rewards 0 to 14 and leave number 15 alone.
    // Pages count from 0, hence page 3 for the fourth.
    for (int i = 0; i < 3; ++i)
        movie.Write("SM1_grid1_ScrollNext", "1");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "3");
    // The name is asked for by buffer slot, here 5, while the price and the enabled flag below use
    // the place on the page, here 0.
    EXPECT_NE(Text("SM1_grid1Name_5"), "");
    EXPECT_EQ(Text("SM1_grid1Name_6"), "");
    // The price shows whatever the points: only ownership and age hide it.
    EXPECT_EQ(Text("SM1_grid1RewardPrice_0"), Cost(15));
    EXPECT_EQ(movie.Read("SM1_grid1Enable_0"), "0");
}

// The reward's keys name data texts, read as they stand, not as UI texts.
TEST_F(RewardsPanel, NamesAndDescriptionsAreTheRewardsDataTexts)
{
    Select(Neighbor::kAdult);
    Open(0.0f);
    // The square brackets come from GetDataString; a key looked up among the UI texts would come
    // back in angle brackets.
    EXPECT_EQ(Text("SM1_grid1Name_1"), "[objectsdb/misc:LifeTimeReward.Dirt_Defiant.Name]");
    EXPECT_EQ(Text("SM1_grid1Description_1"), "[objectsdb/misc:LifeTimeReward.Dirt_Defiant.Description]");
}

} // namespace
