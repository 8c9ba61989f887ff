// The heads-up display against the recording host: the moodlet slots and
// their sort, the pending-wish bubble's turns, the funds and lifetime
// happiness effects and the speed.
#include "ui/screens/live/hud/LiveModeTarget.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using UI::LiveModeTarget;
using Lines = std::vector<std::string>;

struct HudGame : LiveModeTarget::Services
{
    bool HasSimulator() override { return true; }
    bool HasSelectedRecord() override { return true; }
    int GetMood() override { return mood; }
    bool IsSelectedGhost() override { return ghost; }
    bool GetFunds(int& out) override
    {
        out = funds;
        return true;
    }
    float GetLifetimeHappiness() override { return happiness; }
    bool IsFastForwardEnabled() override { return fastForward; }
    bool CanTriggerPieMenu() override { return true; }
    GameTime Now() override { return GameTime(now); }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    unsigned int GetPictureId(const char* name) override { return std::string(name) == "W_DPAD" ? 900u : 1u; }

    int mood = 10;
    bool ghost = false;
    int funds = 1000;
    float happiness = 0.0f;
    bool fastForward = true;
    int now = 100000;
    Lines sounds;
};

class Hud : public testing::Test
{
protected:
    Hud()
    {
        LiveModeTarget::SetServices(&game);
        hud = std::make_unique<LiveModeTarget>();
        movie.Write("qlm7_hud_live_mode_ready", "1");
        host.calls.clear();
    }
    ~Hud() override
    {
        hud.reset();
        LiveModeTarget::SetServices(nullptr);
    }
    // A refresh `seconds` of game time after the last.
    void After(int seconds)
    {
        game.now += seconds;
        hud->Refresh(false);
    }
    Lines Movie(const std::string& function)
    {
        Lines out;
        for (const std::string& line : host.Calls("call"))
            if (line.rfind("call " + function + " ", 0) == 0)
                out.push_back(line);
        host.calls.clear();
        return out;
    }
    void Moodlet(unsigned int id, int value, unsigned int hours = 0)
    {
        static const unsigned short kName[] = {'m', 0};
        ASSERT_TRUE(hud->AddMoodlet(id, id, value, hours, kName, value > 0));
    }
    std::vector<int> Slots()
    {
        std::vector<int> out;
        for (int i = 0; i < hud->GetMoodlets().Size(); ++i)
            out.push_back(hud->GetMoodlets().GetNthMoodlet(i)->GetValue());
        return out;
    }
    static Wishes::NodeIdentifier Id(unsigned short tree)
    {
        Wishes::NodeIdentifier id;
        id.treeId = tree;
        return id;
    }
    unsigned short Shown() { return hud->GetPendingWishes().GetCurrent()->GetIdentifier().treeId; }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    HudGame game;
    std::unique_ptr<LiveModeTarget> hud;
};

TEST_F(Hud, ANewMoodletStaysInFrontUntilHalfAnHourWithoutAnother)
{
    Moodlet(1, -30);
    Moodlet(2, 20);
    After(1000);
    Moodlet(3, 30, 4);
    Moodlet(4, 5);
    Moodlet(5, -1);
    Movie("");
    After(0);
    // Each addition sorts what was there; only the newest is out of order.
    EXPECT_EQ(Slots(), (std::vector<int>{-1, -30, 30, 20, 5}));
    const Lines visibility = Movie("Engine_setMoodletsVisibility_Flash");
    EXPECT_EQ(visibility.size(), 4u) << "four slots, the fifth moodlet not shown";
    // Once 1800 game seconds have passed since the last addition the slots
    // are sorted.
    Movie("");
    After(1000);
    EXPECT_EQ(Slots(), (std::vector<int>{-1, -30, 30, 20, 5}));
    After(801);
    EXPECT_EQ(Slots(), (std::vector<int>{-1, -30, 30, 20, 5})) << "the refresh that sees the time run out sorts";
    Movie("");
    After(1);
    EXPECT_EQ(Slots(), (std::vector<int>{-30, 30, 20, 5, -1}));
    EXPECT_EQ(Movie("Engine_setMoodletsTime_Flash"), Lines{"call Engine_setMoodletsTime_Flash _root.HLM 2 1 4"})
        << "only the moodlet with hours";
    EXPECT_FALSE(hud->AddMoodlet(3, 3, 9, 0, nullptr, true));
}

TEST_F(Hud, ThePendingBubbleTakesTurnsEveryFiveMinutes)
{
    ASSERT_TRUE(hud->AddPendingWish(Id(3), 30, 100, BString2()));
    After(0);
    EXPECT_EQ(game.sounds, Lines{"UI_WISH_BUBBLE"});
    ASSERT_TRUE(hud->AddPendingWish(Id(2), 20, 100, BString2()));
    ASSERT_TRUE(hud->AddPendingWish(Id(1), 10, 100, BString2()));
    After(0);
    EXPECT_EQ(game.sounds, (Lines{"UI_WISH_BUBBLE", "UI_WISH_NEW"}));
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(hud->GetPendingPicture(), 10u);
    Movie("");

    // A refresh every game second over 700 s: each wish has its own icon
    // for 270 s and the controller's picture for the last 30 of its turn;
    // the new wish's description goes after 120 s.
    std::vector<std::pair<int, unsigned int>> changes;
    unsigned int last = hud->GetPendingPicture();
    int descriptionHiddenAt = -1;
    for (int at = 1; at <= 700; ++at)
    {
        After(1);
        if (!Movie("Engine_setPendingWishDescriptionVisibility_Flash").empty())
            descriptionHiddenAt = at;
        if (hud->GetPendingPicture() != last)
        {
            last = hud->GetPendingPicture();
            changes.emplace_back(at, last);
        }
    }
    EXPECT_GT(descriptionHiddenAt, 120);
    EXPECT_LE(descriptionHiddenAt, 122);
    ASSERT_EQ(changes.size(), 4u);
    const unsigned int pictures[] = {900, 20, 900, 30};
    const int from[] = {270, 300, 570, 600};
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        EXPECT_EQ(changes[i].second, pictures[i]) << i;
        // One refresh for each step of the turn, two a turn.
        EXPECT_GT(changes[i].first, from[i]) << i;
        EXPECT_LE(changes[i].first, from[i] + 6) << i;
    }
    EXPECT_EQ(Shown(), 3);

    // The pointer over the display holds the turn.
    movie.Write("HLM_mouseOver", "1");
    After(1000);
    EXPECT_EQ(Shown(), 3);
    movie.Write("HLM_mouseOut", "1");

    // A ghost's bubble stays hidden.
    game.ghost = true;
    hud->OnSelectedPlayerDeath();
    After(0);
    EXPECT_EQ(Movie("Engine_setPendingWishVisibility_Flash"),
              Lines{"call Engine_setPendingWishVisibility_Flash _root.HLM 1 0"});
}

TEST_F(Hud, FundsAndLifetimeHappiness)
{
    struct Row
    {
        int funds;
        const char* sound;
        const char* effect;
    };
    const Row rows[] = {
        {1000, nullptr, nullptr},
        {900, "UI_BUY", "Engine_setMoneyLoss_Flash"},
        {1500, "UI_SELL", "Engine_setMoneyWin_Flash"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.funds);
        game.funds = row.funds;
        game.sounds.clear();
        hud->NotifyFamilyFundChanged();
        EXPECT_EQ(game.sounds, row.sound ? Lines{row.sound} : Lines{});
        const Lines calls = host.Calls("call");
        EXPECT_EQ(calls.size(), row.effect ? 2u : 1u);
        if (row.effect)
        {
            EXPECT_EQ(calls.front(), std::string("call ") + row.effect + " _root.HLM 0");
        }
        host.calls.clear();
    }
    for (const auto& [gain, win] : {std::pair{50.0f, false}, {51.0f, true}, {51.9f, true}})
    {
        game.happiness += gain;
        hud->NotifyLTHappinessScoreChanged();
        EXPECT_EQ(!Movie("Engine_setHapinessWin_Flash").empty(), win) << gain;
    }
}

TEST_F(Hud, TheSpeedShown)
{
    for (const auto& [state, fast, shown] :
         {std::tuple{0, true, "0"}, {1, true, "1"}, {1, false, "0"}, {2, true, "2"}, {7, true, "2"}, {-1, true, "0"}})
    {
        game.fastForward = fast;
        hud->NotifySimulatorSpeedChanged(state);
        EXPECT_EQ(Movie("Engine_setSpeed_Flash"), Lines{std::string("call Engine_setSpeed_Flash _root.HLM 1 ") + shown})
            << state;
    }
}

} // namespace
