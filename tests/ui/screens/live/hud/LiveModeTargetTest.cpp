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

// The game as the display sees it, with answers the tests change between refreshes. What the
// display asks for in return is kept too: sounds, menus, pie menus opened, reloads and portraits
// drawn.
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
    bool CanTriggerPieMenu() override { return triggers; }
    void OpenPieMenuOn(unsigned int guid) override { opened.push_back(guid); }
    bool IsPieMenuIdle() override { return pieIdle; }
    bool IsStartupCamera() override { return false; }
    void SpawnNoPhoneWindow() override { ++noPhone; }
    GameTime Now() override { return GameTime(now); }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    // The controller's picture gets a number of its own, so the pending bubble's test can tell it
    // from the wishes' icons 10, 20 and 30.
    unsigned int GetPictureId(const char* name) override { return std::string(name) == "W_DPAD" ? 900u : 1u; }
    std::u16string GetUIString(const char* key) override
    {
        // Any other key comes back in angle brackets, so an expected text such as "<HLM_points>"
        // shows which key was asked for.
        const std::string text = std::string(key) == "SM1_Hour" ? "h" : std::string("<") + key + ">";
        return std::u16string(text.begin(), text.end());
    }
    int GetCurrentLanguage() override { return language; }
    bool IsAuthorMode() override { return false; }
    bool HasWishesManager() override { return true; }
    void ReloadMoodletsAndWishes() override { ++reloads; }
    void DrawPortrait(ERC*, structDrawCBparams*) override { ++portraits; }
    bool PromoteWish(const Wishes::NodeIdentifier&) override { return agree; }
    bool DropWish(const Wishes::NodeIdentifier&) override { return agree; }
    bool IsLifetimeWishChosen() override { return true; }
    float GetLifetimeWishPercentage() override { return lifetime; }
    bool OpenTavMenu(short a, short b) override
    {
        menus.push_back(std::to_string(a) + " " + std::to_string(b));
        return true;
    }

    int mood = 10;
    int language = 1;
    int reloads = 0;
    int portraits = 0;
    bool ghost = false;
    int funds = 1000;
    float happiness = 0.0f;
    bool fastForward = true;
    int now = 100000;
    bool agree = true;
    bool triggers = true;
    bool pieIdle = true;
    std::vector<unsigned int> opened;
    int noPhone = 0;
    float lifetime = 0.0f;
    Lines sounds;
    Lines menus;
};

class Hud : public testing::Test
{
protected:
    Hud()
    {
        // The services must be set before the display is made. Writing the ready value stands in
        // for the movie finishing its load, which already makes the display ask for one reload.
        // The recording is then emptied so that a test sees only the calls it causes.
        LiveModeTarget::SetServices(&game);
        hud = std::make_unique<LiveModeTarget>();
        movie.Write("qlm7_hud_live_mode_ready", "1");
        host.calls.clear();
    }
    ~Hud() override
    {
        // The display is destroyed while the game, router and host still exist. The static pointer
        // is cleared afterwards, since the game ends with this fixture.
        hud.reset();
        LiveModeTarget::SetServices(nullptr);
    }
    // A refresh `seconds` of game time after the last.
    void After(int seconds)
    {
        // The clock moves before the refresh, so the display sees the new time. After(0) is a
        // plain refresh at the same time.
        game.now += seconds;
        hud->Refresh(false);
    }
    // Returns the recorded calls of one movie function and then empties the whole recording, other
    // functions' calls included. A second question about the same refresh therefore finds nothing,
    // and Movie("") serves to throw away what came before. The space after the name keeps a longer
    // name with the same beginning from matching.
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
        // A failed assertion leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(hud->AddMoodlet(id, id, value, hours, kName, value > 0));
    }
    // Reads the whole list, which can be longer than the four slots the movie shows.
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
    // Needs a current pending wish, as the pointer is used without a check.
    unsigned short Shown() { return hud->GetPendingWishes().GetCurrent()->GetIdentifier().treeId; }

    RecordingUIHost host;
    UIRouter router;
    // Built on the router, so it has to be declared after it.
    MovieSide movie{router};
    HudGame game;
    std::unique_ptr<LiveModeTarget> hud;
};

// A moodlet's hours carry the hour word, except in German.
TEST_F(Hud, AMoodletsHoursCarryTheHourWordButInGerman)
{
    struct Case
    {
        int language;
        const char* call;
    };
    // After the movie's path a recorded call gives the number of arguments and then the arguments:
    // "2 0 4h" is two of them, slot 0 and the text "4h".
    for (const Case& c : {Case{1, "call Engine_setMoodletsTime_Flash _root.HLM 2 0 4h"},
                          Case{2, "call Engine_setMoodletsTime_Flash _root.HLM 2 0 4h"},
                          Case{3, "call Engine_setMoodletsTime_Flash _root.HLM 2 0 4"}})
    {
        game.language = c.language;
        // Emptying the list lets id 1 be added again, as an id already held is refused, and puts
        // the moodlet back in slot 0.
        hud->ClearAllMoodlets();
        Moodlet(1, 10, 4);
        Movie("");
        After(0);
        EXPECT_EQ(Movie("Engine_setMoodletsTime_Flash"), Lines{c.call}) << c.language;
    }
}

// The display asks for the selected Tav's moodlets and wishes when its movie
// is ready and again when it is reset for another Tav, emptying what it held.
TEST_F(Hud, MoodletsAndWishesAreAskedForWhenTheMovieIsReadyAndOnAReset)
{
    EXPECT_EQ(game.reloads, 1) << "the fixture's movie reported ready";
    Moodlet(1, 10);
    hud->ResetAndRefresh();
    EXPECT_EQ(game.reloads, 2);
    // The services here only count the request and send nothing back, so the list stays empty.
    EXPECT_EQ(hud->GetMoodlets().Size(), 0) << "what the manager sends again starts afresh";
}

// The movie's "tavHud" control draws the portrait once the movie is ready,
// and the entry goes with the display.
TEST_F(Hud, ThePortraitIsDrawnThroughTheMoviesUserDrawWhileTheDisplayIsThere)
{
    UIUserDrawCBTable::Instance()->ExecuteCallback(nullptr, "tavHud");
    EXPECT_EQ(game.portraits, 1);
    hud.reset();
    // The table outlives the display. Running a name with no entry does nothing, so the count
    // stays at 1.
    UIUserDrawCBTable::Instance()->ExecuteCallback(nullptr, "tavHud");
    EXPECT_EQ(game.portraits, 1) << "no entry without the display";
    EXPECT_EQ(UIUserDrawCBTable::Instance()->FindEntry("tavHud"), nullptr);
}

// The bar's super part follows the mood across 100, the first reading
// included.
TEST_F(Hud, TheSuperPartOfTheMoodBarFollowsTheMoodFromTheFirstReading)
{
    struct Case
    {
        std::vector<int> moods;
        Lines extra;
    };
    // Exactly 100 is not super. In the last case 50 sends a reset, 101 a set, 130 nothing because
    // the part is already shown, and 100 a reset again. The first reading sends a call either way.
    const Case cases[] = {
        {{120}, {"call Engine_setMoodBarExtra_Flash _root.HLM 0"}},
        {{50}, {"call Engine_resetMoodBarExtra_Flash _root.HLM 0"}},
        {{50, 101, 130, 100},
         {"call Engine_resetMoodBarExtra_Flash _root.HLM 0", "call Engine_setMoodBarExtra_Flash _root.HLM 0",
          "call Engine_resetMoodBarExtra_Flash _root.HLM 0"}},
    };
    for (const Case& c : cases)
    {
        // The display's movie commands go with it, so the old one goes first.
        hud.reset();
        // Assigning without the reset above would build the new display before destroying the old
        // one.
        hud = std::make_unique<LiveModeTarget>();
        movie.Write("qlm7_hud_live_mode_ready", "1");
        host.calls.clear();
        Lines extra;
        for (int mood : c.moods)
        {
            game.mood = mood;
            After(1);
            for (const std::string& line : host.Calls("call"))
                if (line.find("MoodBarExtra") != std::string::npos)
                    extra.push_back(line);
            // Emptied after each mood, or the next pass would collect the same calls twice.
            host.calls.clear();
        }
        EXPECT_EQ(extra, c.extra) << c.moods.front();
    }
}

TEST_F(Hud, ANewMoodletStaysInFrontUntilHalfAnHourWithoutAnother)
{
    Moodlet(1, -30);
    Moodlet(2, 20);
    // Puts 1000 seconds between the early and the later additions, so that the wait is seen to run
    // from the last one.
    After(1000);
    Moodlet(3, 30, 4);
    Moodlet(4, 5);
    Moodlet(5, -1);
    Movie("");
    // The order builds up as [20, -30], [30, -30, 20], [5, -30, 30, 20] and last [-1, -30, 30, 20,
    // 5].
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
    // This makes 1801 seconds since the last addition, just past the 1800. The list still reads in
    // its old order here, and the sorted one is seen after the next refresh.
    After(801);
    EXPECT_EQ(Slots(), (std::vector<int>{-1, -30, 30, 20, 5})) << "the refresh that sees the time run out sorts";
    Movie("");
    After(1);
    EXPECT_EQ(Slots(), (std::vector<int>{-30, 30, 20, 5, -1}));
    // The moodlet of 30 with its 4 hours is now second, hence slot 1. The one of -1 has dropped to
    // the fifth place, which has no slot.
    EXPECT_EQ(Movie("Engine_setMoodletsTime_Flash"), Lines{"call Engine_setMoodletsTime_Flash _root.HLM 2 1 4h"})
        << "only the moodlet with hours";
    // Id 3 is already held, so the call is refused whatever its other values are.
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
    // Two wishes added before one refresh make a single sound. The bubble then shows wish 1, the
    // last one added.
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
    // Time goes in single seconds because a step of the turn takes a refresh of its own. One big
    // jump would run through fewer steps.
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
    // The loop below indexes two arrays of four, so any other number of changes has to stop the
    // test here.
    ASSERT_EQ(changes.size(), 4u);
    const unsigned int pictures[] = {900, 20, 900, 30};
    // A turn is 300 seconds, 270 with the wish's icon and 30 with the controller's picture. Wish 1
    // gives way to 2 after 300 and 2 to 3 after 600. The steps' extra refreshes add up, so each
    // change is allowed to come up to 6 seconds late.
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
    // 1000 seconds would be more than three turns, yet wish 3 stays.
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
    // The rows build on each other, as a change is measured from the funds before it: 1000 to 900
    // is a loss and 900 to 1500 a win. The first row equals the starting funds, so it makes no
    // sound and sends one call. With an effect there are two calls, the effect first.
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
    // The score adds up to 50, 101 and 152.9. A gain of exactly 50 shows no effect, and 51 does.
    for (const auto& [gain, win] : {std::pair{50.0f, false}, {51.0f, true}, {51.9f, true}})
    {
        game.happiness += gain;
        hud->NotifyLTHappinessScoreChanged();
        EXPECT_EQ(!Movie("Engine_setHapinessWin_Flash").empty(), win) << gain;
    }
}

TEST_F(Hud, TheSpeedShown)
{
    // The state is held between 0 and 2, so 7 shows as 2 and -1 as 0. State 1 shows as 0 while
    // fast-forward is not enabled.
    for (const auto& [state, fast, shown] :
         {std::tuple{0, true, "0"}, {1, true, "1"}, {1, false, "0"}, {2, true, "2"}, {7, true, "2"}, {-1, true, "0"}})
    {
        game.fastForward = fast;
        hud->NotifySimulatorSpeedChanged(state);
        EXPECT_EQ(Movie("Engine_setSpeed_Flash"), Lines{std::string("call Engine_setSpeed_Flash _root.HLM 1 ") + shown})
            << state;
    }
}

TEST_F(Hud, CurrentWishesAcceptedDeletedAndLocked)
{
    // Each pending wish goes in front and becomes the shown one, so 5 is shown first. Accepting
    // four times takes 5, 4, 3, 2 into slots 0 to 3 and leaves 1 pending.
    for (unsigned short tree : {1, 2, 3, 4, 5})
        ASSERT_TRUE(hud->AddPendingWish(Id(tree), tree, 10u * tree, BString2()));
    // Accepting takes the shown wish; a fifth is refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(hud->OnAddCurrentWish());
    EXPECT_FALSE(hud->OnAddCurrentWish());
    EXPECT_EQ(hud->GetCurrentWishes().Size(), 4);
    EXPECT_EQ(hud->GetPendingWishes().Size(), 1);
    EXPECT_EQ(hud->GetCurrentWishes().GetNthWish(0)->GetIdentifier().treeId, 5) << "the shown wish went first";
    After(0);
    EXPECT_EQ(Movie("Engine_setCurrentWishVisibility_Flash").size(), 4u);
    EXPECT_EQ(movie.Read("HLM_wishNum"), "4");
    EXPECT_EQ(movie.Read("HLM_wishDescription3"), "1");
    unsigned short money[32] = {};
    // The expected amount comes from the same formatter the display's base offers, so the check
    // does not depend on how money is written. Slot 0 holds wish 5, which is worth 10 * 5 = 50.
    UIObjectBase::makeMoneyString(50, money, 32, false);
    std::u16string points;
    for (const unsigned short* c = money; *c; ++c)
        points.push_back(static_cast<char16_t>(*c));
    EXPECT_EQ(movie.Fetch("getloc:HLM_wishPoints_0"), points + u" <HLM_points>");

    // Deleting the last slot needs no reordering; the first does.
    movie.Write("HLM_deleteWish", "3");
    After(0);
    EXPECT_TRUE(Movie("Engine_refreshWishes").empty());
    movie.Write("HLM_deleteWish", "0");
    After(0);
    EXPECT_EQ(Movie("Engine_refreshWishes").size(), 1u);
    EXPECT_EQ(hud->GetCurrentWishes().Size(), 2);
    // Slots out of range and texts that are not numbers leave both wishes in place.
    for (const char* slot : {"7", "-1", "x", ""})
        movie.Write("HLM_deleteWish", slot);
    EXPECT_EQ(hud->GetCurrentWishes().Size(), 2);
    EXPECT_EQ(movie.Read("HLM_wishDescription3"), "0");

    // Under the movie's lock clicks on the wishes open nothing and a marked
    // wish waits.
    movie.Write("HLM_canDeleteWish", "0");
    hud->GetCurrentWishes().GetNthWish(1)->MarkToDelete(5);
    movie.Write("HLM_Choice", "wishes_1");
    movie.Write("HLM_Choice", "lifeTimeWish");
    movie.Write("HLM_Choice", "moods_2");
    // A single menu was opened, by the moodlet; the two wish choices before it added nothing.
    EXPECT_EQ(game.menus, Lines{"1 0"});
    After(0);
    EXPECT_EQ(hud->GetCurrentWishes().Size(), 2);
    movie.Write("HLM_canDeleteWish", "2");
    // Lifting the lock resets the wishes once at the write itself. The wish marked with status 5
    // goes only at the refresh after it.
    EXPECT_EQ(Movie("Engine_resetWishes_Flash").size(), 1u);
    After(0);
    EXPECT_EQ(hud->GetCurrentWishes().Size(), 1);
    EXPECT_EQ(Movie("Engine_deleteWish_Flash"), Lines{"call Engine_deleteWish_Flash _root.HLM 2 1 2"})
        << "a status other than 0 and 2 goes as 2";
    movie.Write("HLM_Choice", "wishes_0");
    movie.Write("HLM_Choice", "moodBar");
    // The menus are not emptied in between, so the first entry is still the one opened under the
    // lock.
    EXPECT_EQ(game.menus, (Lines{"1 0", "2 1", "0 0"}));
}

TEST_F(Hud, MovieValuesOutsideTheirRangeChangeNothing)
{
    struct Row
    {
        const char* value;
        float start;
    };
    // The order matters: the first row sets 0.5, and the three refused values must leave it there.
    // Both ends of the range, 0 and 1, are accepted.
    const Row rows[] = {{"0.5", 0.5f}, {"1.5", 0.5f}, {"-0.1", 0.5f}, {"abc", 0.5f}, {"1", 1.0f}, {"0", 0.0f}};
    for (const Row& row : rows)
    {
        movie.Write("HLM_superMoodValue", row.value);
        EXPECT_FLOAT_EQ(hud->GetSuperMoodStartValue(), row.start) << row.value;
    }
    EXPECT_EQ(movie.Read("HLM_wishDescription0"), "0");
    EXPECT_EQ(movie.Fetch("getloc:HLM_moodName_3"), u"");
    // 150 percent is held to a full meter, "1.00".
    game.lifetime = 150.0f;
    After(0);
    EXPECT_EQ(Movie("Engine_setLifeTimeWishMeter_Flash"),
              Lines{"call Engine_setLifeTimeWishMeter_Flash _root.HLM 1 1.00"});
    After(0);
    EXPECT_TRUE(Movie("Engine_setLifeTimeWishMeter_Flash").empty()) << "unchanged";
}

TEST_F(Hud, ThePhoneAndTheBustOpenThePieMenuWhenTheArbiterLetsThem)
{
    After(0);
    EXPECT_EQ(Movie("Engine_setPhoneEnable_Flash"), Lines{"call Engine_setPhoneEnable_Flash _root.HLM 1 1"});
    movie.Write("HLM_Choice", "phone");
    movie.Write("HLM_Choice", "tavBust");
    // The phone's id comes first and the bust's second, in the order of the two choices.
    EXPECT_EQ(game.opened, (std::vector<unsigned int>{0x750CC3C9u, 0x290F5E0Fu}));

    // In water or busy: shown disabled, and the phone says why unless the
    // pie menu is in use.
    game.triggers = false;
    After(0);
    EXPECT_EQ(Movie("Engine_setTavBustEnable_Flash"), Lines{"call Engine_setTavBustEnable_Flash _root.HLM 1 0"});
    After(0);
    EXPECT_TRUE(Movie("Engine_setTavBustEnable_Flash").empty()) << "sent on a change only";
    movie.Write("HLM_Choice", "phone");
    movie.Write("HLM_Choice", "tavBust");
    // Only the phone brings up the window; the bust does nothing while the menu cannot be opened.
    EXPECT_EQ(game.noPhone, 1);
    game.pieIdle = false;
    movie.Write("HLM_Choice", "phone");
    EXPECT_EQ(game.noPhone, 1);
    // Still the two from the start, so no refused choice got as far as the pie menu.
    EXPECT_EQ(game.opened.size(), 2u);
}

} // namespace
