// The opportunities panel over a tav who took opportunities: the deadline
// and available-hours block, the new flag and progress of the shown page's
// slots, and cancelling through the yes/no question.
#include "tests/simulation/life/opportunities/OpportunityGame.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/live/tavmenu/panels/SMOpportunityTarget.h"

namespace
{

using namespace opptest;

// Runs the opportunities panel over a tav who has taken some of twelve defined opportunities. The
// fixture defines the rows, Take accepts the first few through the manager's own question, and
// Open loads the panel and marks the movie ready. Tests then move the save or alarm times of a
// status and read the result by direct calls or through the movie. Opportunities are named from 1
// but listed from 0, so item n is name n + 1. Cancelling is split in two: the panel asks, and the
// test answers later through the stored callback.
constexpr unsigned int kTimedName = 1;
constexpr int kHour = GameTime::SecondsInAnHour;

struct OpportunityTav : tavmenutest::SelectedTav
{
    // The panel reads the same clock from which the tests reckon their alarm and save times.
    GameTime Now() override { return GameTime::Now(); }
    // Only the minutes are padded, so 9 and 0 give "9:00".
    std::u16string GetTimeString(int hour, int minute) override
    {
        const std::string text = std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
        return std::u16string(text.begin(), text.end());
    }
    // The question is kept and not answered at once, so a test can look at the panel while it is
    // open. The callback takes 0 for yes and 1 for no, and may be called more than once.
    void ShowYesNoWindow(const char* key, const CBFunctor1<int>& answer) override
    {
        questions.push_back(key);
        pending = answer;
    }
    std::vector<std::string> questions;
    CBFunctor1<int> pending;
};

class OpportunitiesPanel : public OpportunityGame
{
protected:
    OpportunitiesPanel()
    {
        UI::SetTavMenuServices(&game);
        std::vector<tavsdisc::OpportunityDataSourceRow> rows;
        // Icons run from 501 to 512, so a picture tells which opportunity it belongs to. Only name
        // 1 gets a timeout.
        for (unsigned int name = 1; name <= 12; ++name)
        {
            tavsdisc::OpportunityDataSourceRow row;
            row.name = name;
            row.icon = 500 + name;
            row.targetStartTime = 9 * kHour;
            row.targetEndTime = 17 * kHour;
            if (name == kTimedName)
            {
                row.timingKind = 1;
                row.timeoutDays = 2;
            }
            rows.push_back(row);
        }
        Define(rows);
        tav = Adult();
        game.record = tav;
    }
    ~OpportunitiesPanel() override
    {
        // The panel leaves while its services are still installed.
        panel.OnExit();
        UI::SetTavMenuServices(nullptr);
    }

    void Take(unsigned int count)
    {
        for (unsigned int name = 1; name <= count; ++name)
        {
            Manager(tav).ShowOpportunityUI(nullptr, name);
            // Showing the opportunity only raises the question; answer 0 accepts it, and the
            // status exists from then on.
            services.Answer(0);
            ASSERT_NE(Manager(tav).GetActiveStatus(name), nullptr) << name;
        }
    }
    // The name must be active, since the status is dereferenced unchecked: take it first, and do
    // not ask again once it is cancelled.
    OpportunityStatus& Status(unsigned int name) { return *Manager(tav).GetActiveStatus(name); }
    void Open()
    {
        panel.SetSubMenuType(1);
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    std::string Read(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }
    std::string Description(unsigned int index)
    {
        std::u16string text;
        panel.OnGetGridDesc(index, text);
        return tavmenutest::Narrow(text);
    }

    OpportunityTav game;
    RecordingUIHost host;
    // The router must be declared before the movie side, which is built on it.
    UIRouter router;
    MovieSide movie{router};
    Neighbor* tav = nullptr;
    UI::SMOpportunityTarget panel;
};

TEST_F(OpportunitiesPanel, TheDeadlineInDaysAndHoursAndTheAvailableHours)
{
    Take(1);
    Open();
    // 30 hours split into 1 day and 6 hours. A part that comes to zero is left out, so 24 shows
    // days only and 5 shows hours only, and at 0 the whole deadline line goes.
    const struct
    {
        int hoursLeft;
        const char* block;
    } cases[] = {
        {30, "<SM1_OpportunityTimeout> 1 <SM1_Days> 6 <SM1_Hour>\n<SM1_OpportunityTimeAvailable> 9:00 - 17:00\n"},
        {24, "<SM1_OpportunityTimeout> 1 <SM1_Days>\n<SM1_OpportunityTimeAvailable> 9:00 - 17:00\n"},
        {5, "<SM1_OpportunityTimeout> 5 <SM1_Hour>\n<SM1_OpportunityTimeAvailable> 9:00 - 17:00\n"},
        {0, "<SM1_OpportunityTimeAvailable> 9:00 - 17:00\n"},
    };
    for (const auto& c : cases)
    {
        Status(kTimedName).SetAlarmTime(GameTime(GameTime::Now().GetSeconds() + c.hoursLeft * kHour));
        EXPECT_EQ(tavmenutest::Narrow(panel.GetOpportunityData(0)), c.block) << c.hoursLeft;
    }
}

TEST_F(OpportunitiesPanel, AnUntimedOpportunityHasOnlyTheAvailableHours)
{
    Take(2);
    Open();
    // Index 1 is opportunity 2, which has no timeout. The available-hours block ends in one line
    // break and the description adds two more.
    EXPECT_EQ(Description(1), "<SM1_OpportunityTimeAvailable> 9:00 - 17:00\n\n\n");
    EXPECT_EQ(Description(7), "") << "past the list";
}

TEST_F(OpportunitiesPanel, AnOpportunitySetMoreThanADayAgoIsFlagged)
{
    Take(2);
    const int now = GameTime::Now().GetSeconds();
    // The limit is 24 hours, so 25 is past it and 23 is not.
    Status(1).SetSaveTime(GameTime(now - 25 * kHour));
    Status(2).SetSaveTime(GameTime(now - 23 * kHour));
    Open();
    EXPECT_EQ(Read("SM1_grid1New_0"), "1");
    EXPECT_EQ(Read("SM1_grid1New_1"), "0");
    EXPECT_EQ(Read("SM1_grid1New_2"), "0") << "an empty slot";
    EXPECT_EQ(Read("SM1_grid1Progress_0"), "0.00");
    EXPECT_EQ(Read("SM1_grid1Progress_3"), "0.00");
}

// The third page lies in the same half of the buffer as the first: the
// flags of its slots belong to items 10 and 11, not to items 0 and 1.
TEST_F(OpportunitiesPanel, TheFlagsOfTheThirdPageBelongToItsOwnItems)
{
    Take(12);
    const int now = GameTime::Now().GetSeconds();
    // Names 11 and 12 are items 10 and 11; they alone are set far enough back to be flagged.
    for (unsigned int name = 1; name <= 12; ++name)
        Status(name).SetSaveTime(GameTime(now - (name >= 11 ? 25 : 1) * kHour));
    Open();
    EXPECT_EQ(Read("SM1_grid1New_0"), "0");
    movie.Write("SM1_grid1_ScrollNext", "1");
    movie.Write("SM1_grid1_ScrollNext", "1");
    // Pages count from 0 and hold five items, so two scrolls bring item 10 into slot 0.
    ASSERT_EQ(Read("SM1_grid1_currentPage"), "2");
    EXPECT_EQ(Read("SM1_grid1New_0"), "1");
    EXPECT_EQ(Read("SM1_grid1New_1"), "1");
    EXPECT_EQ(Read("SM1_grid1New_2"), "0");
    EXPECT_EQ(tavmenutest::Narrow(*movie.Fetch("getloc:SM1_grid1Name_0")), "");
    const UI2D::Record* icon = UI2D::Instance()->FindEntry("SM1_grid1Icon_0");
    ASSERT_NE(icon, nullptr);
    // Item 10 is name 11, whose row has icon 500 + 11.
    EXPECT_EQ(icon->shaderId, 511u) << "the icon of item 10";
}

TEST_F(OpportunitiesPanel, CancellingAsksFirstAndOnlyYesEndsTheOpportunity)
{
    Take(3);
    Open();
    panel.OnButtonSelect("grid1_1");
    ASSERT_EQ(game.questions, (std::vector<std::string>{"SM1_OpportunityCancelMsg"}));
    EXPECT_EQ(panel.GetPendingIndex(), 1u);
    // Drops the calls made while loading and asking, so that only those caused by the answers are
    // compared.
    host.calls.clear();

    game.pending(1);
    EXPECT_EQ(panel.GetTotalInPages(), 3u) << "no keeps it";
    EXPECT_TRUE(host.Calls("call").empty());

    // Item 1 is opportunity 2: it ends, while 3 stays active and moves up in the list.
    game.pending(0);
    EXPECT_EQ(panel.GetTotalInPages(), 2u);
    EXPECT_EQ(Manager(tav).GetActiveStatus(2), nullptr);
    EXPECT_NE(Manager(tav).GetActiveStatus(3), nullptr);
    EXPECT_EQ(host.Calls("call"), (tavmenutest::Lines{"call Engine_removeGridItem_Flash _root.SM1 0"}));
    EXPECT_EQ(Read("SM1_grid1_selected"), "0");

    // A late answer for an index the list no longer reaches changes nothing.
    panel.DisplayWarningWindow(5);
    // Only two items are left, so index 5 must be checked again when the answer arrives, not just
    // when the question is asked.
    game.pending(0);
    EXPECT_EQ(panel.GetTotalInPages(), 2u);
}

TEST_F(OpportunitiesPanel, WithoutASelectedTavTheListStaysAndItsBlockIsEmpty)
{
    Take(2);
    Open();
    game.record = nullptr;
    // Refilling without a tav keeps the two listed items, but their deadline text and time come
    // back empty and 0.
    panel.InitGridData();
    EXPECT_EQ(panel.GetTotalInPages(), 2u);
    EXPECT_EQ(tavmenutest::Narrow(panel.GetOpportunityData(0)), "");
    EXPECT_EQ(panel.GetOpportunityTime(0), 0);
}

} // namespace
