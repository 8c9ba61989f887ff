// The lifetime wish panel of a tav who has chosen no lifetime wish, and the
// lifetime-happiness page: days played, whole points, statistics.
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeHappinessTarget.h"
#include "ui/screens/live/tavmenu/panels/SMLifetimeWishTarget.h"

namespace
{

using namespace tavmenutest;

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
