// The lifetime wish panel of a tav who has chosen no lifetime wish, and the
// lifetime-happiness page: days played, whole points, statistics.
#include "simulation/life/wishes/WishesManager.h"
#include "tests/simulation/life/opportunities/OpportunityGame.h"
#include "tests/ui/screens/live/tavmenu/HappinessRecords.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeHappinessTarget.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeWishTarget.h"

namespace
{

using namespace tavmenutest;

// Checks the texts and pictures of the lifetime wish panel and the lifetime-happiness panel by
// asking for them under the movie's names. The first test uses the plain menu fixture. The
// happiness tests swap in services with a settable clock, and the last group builds a household of
// three so that its statistics have something to count. The panels work out their texts at each
// request, so a test can change the clock or a wish after OnLoad and simply ask again.
TEST_F(TavMenuTest, WithoutALifetimeWishOnlyTheNoWishTextShows)
{
    Select();
    UI::SMLifetimeWishTarget panel;
    panel.OnLoad();
    EXPECT_FALSE(panel.HasLifetimeWish());
    for (const char* name : {"SM1_lifetimeWishesName", "SM1_lifetimeWishesReward", "SM1_lifetimeWishesMoney",
                             "SM1_lifetimeWishesPercentage"})
        EXPECT_EQ(Narrow(panel.GetText(name)), "") << name;
    EXPECT_EQ(Narrow(*movie.Fetch("getloc:SM1_lifetimeWishesDescription")), "<Tav_Menu_No_Wishes>");
    // The blank picture is a real entry that stays until OnExit; once it is removed, the lookup
    // gives 0.
    EXPECT_EQ(Picture(UI::SMLifetimeWishTarget::kIconName), UIObjectBase::get_blank_shader_id());
    panel.OnExit();
    EXPECT_EQ(Picture(UI::SMLifetimeWishTarget::kIconName), 0u);
}

} // namespace

namespace
{

using namespace tavmenutest;

// The clock the panel reads, set by the test.
struct ClockedTav : SelectedTav
{
    GameTime Now() override { return now; }
    GameTime now;
};

class LifetimeHappinessPanel : public TavMenuTest
{
protected:
    LifetimeHappinessPanel()
    {
        // Select returns the tav it selected, and the clocked services must report that same tav
        // before they are installed.
        clocked.record = &Select();
        UI::SetTavMenuServices(&clocked);
    }
    std::string Text(const char* name) { return Narrow(panel.GetText(name)); }

    ClockedTav clocked;
    UI::SMLifetimeHappinessTarget panel;
};

TEST_F(LifetimeHappinessPanel, DaysPlayedFromTheGamesStartDate)
{
    panel.OnLoad();
    // The start day itself counts as 0 days played, so day 28 gives 27.
    const struct
    {
        short day;
        const char* text;
    } cases[] = {{1, "0 / 50"}, {2, "1 / 50"}, {28, "27 / 50"}};
    for (const auto& c : cases)
    {
        clocked.now = GameTime(GameTime::GameStartYear, GameTime::GameStartMonth, c.day, 9, 0, 0);
        EXPECT_EQ(Text("SM1_lifetimeHapinessDays"), c.text) << c.day;
    }
    panel.OnExit();
}

TEST_F(LifetimeHappinessPanel, PointsAreWholeAndTheStatisticsNeedAHousehold)
{
    // The fraction is cut, not rounded: 1234.9 shows as 1234, where rounding would give 1235.
    tav->SetLifetimeHappinessScore(1234.9f);
    panel.OnLoad();
    EXPECT_EQ(Text("SM1_lifetimeHapinessPoints"), "1234");
    EXPECT_EQ(Text("SM1_lifetimeHapinessStats"), "") << "a tav of no household";
    EXPECT_EQ(panel.GetFamilyLifetimewishCompleted(), 0);
    EXPECT_EQ(Text("SM1_lifetimeHapinessInstructions"),
              "<SM1_Lifetime_Happiness_Description_Part1>\n<SM1_Lifetime_Happiness_Play_100_days>\n"
              "<SM1_Lifetime_Happiness_Description_Part2>");
    panel.OnExit();
}

} // namespace

namespace
{

using namespace tavmenutest;

// A household of three whose members carry their own wishes and
// opportunities.
class HouseholdStatistics : public opptest::OpportunityGame
{
protected:
    HouseholdStatistics()
    {
        SetNeighborServices(&records);
        for (Neighbor*& member : members)
            member = Person(lifetest::kAdultStart + 1);
        Household({members[0], members[1], members[2]});
        // The first member is the selected tav, and the household is reached through it.
        tav.record = members[0];
        UI::SetTavMenuServices(&tav);
        // The spaces matter: the statistics show them as underscores, so "wishes done" comes out
        // as wishes_done.
        tav.texts["SM1_Wishes_Completed"] = "wishes done";
        tav.texts["SM1_Opportunities_Completed"] = "jobs done";
        tav.texts["SM1_LTWishes_Completed"] = "life goals";
    }
    // The services object is a member of this fixture, so the global pointer is cleared before it
    // goes.
    ~HouseholdStatistics() override { UI::SetTavMenuServices(nullptr); }
    static Simulation::WishesManager& WishesOf(Neighbor* member)
    {
        return *dynamic_cast<Simulation::WishesManager*>(member->GetWishesManager());
    }

    HappinessRecords records;
    SelectedTav tav;
    Neighbor* members[3] = {};
};

TEST_F(HouseholdStatistics, TheThirdLineCountsTheHouseholdsFulfilledLifetimeWishes)
{
    UI::SMLifetimeHappinessTarget panel;
    panel.OnLoad();
    const std::string none = "0 <COLOR_FF001D47>wishes_done\n0 <COLOR_FF001D47>jobs_done\n0 <COLOR_FF001D47>life_goals";
    EXPECT_EQ(Narrow(panel.GetText("SM1_lifetimeHapinessStats")), none);
    // The selected tav, members[0], is left out on purpose. A count of 2 therefore proves that the
    // whole household is counted and not just the tav on screen.
    for (Neighbor* fulfilled : {members[1], members[2]})
        WishesOf(fulfilled).GetLifeState().lifetimeWishCompleted = true;
    EXPECT_EQ(Narrow(panel.GetText("SM1_lifetimeHapinessStats")),
              "0 <COLOR_FF001D47>wishes_done\n0 <COLOR_FF001D47>jobs_done\n2 <COLOR_FF001D47>life_goals");
    panel.OnExit();
}

} // namespace
