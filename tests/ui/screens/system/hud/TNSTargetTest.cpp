// The notification stack against the recording host: what it tells the movie
// as notifications are queued, shown, timed out and pushed out, and how the
// movie's reports of its animations pace it.
#include "ui/screens/system/hud/TNSTarget.h"

#include "game/GameTextServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using widetest::Wide;
using Lines = std::vector<std::string>;

// A localised text as the movie fetches it; "?" when nobody answers.
std::string Fetched(MovieSide& movie, const char* name)
{
    // The prefix marks a request for a localised text, which the router answers by name.
    const std::optional<std::u16string> text = movie.Fetch((std::string("getloc:") + name).c_str());
    if (!text)
        return "?";
    std::string out;
    for (char16_t c : *text)
        out.push_back(static_cast<char>(c));
    return out;
}

// The pause flag and the frame time are read on every call, so a test can change them between two
// refreshes.
struct FakeGame : UI::TNSTarget::Services
{
    bool IsSimulationPaused() override { return paused; }
    float FrameSeconds() override { return dt; }
    void PlaySound(const char* name) override { sounds.emplace_back(name); }

    bool paused = false;
    float dt = 0.1f;
    Lines sounds;
};

// An unset key comes back in angle brackets, so a title such as <TNS_door> proves that the key was
// looked up and not written out directly.
struct Titles : GameTextServices
{
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            found = texts.emplace(name, Wide((std::string("<") + name + ">").c_str())).first;
        return found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

// The tests play the movie's part: the stack asks for an animation, and nothing further moves
// until the test writes the report that it is done.
class Notifications : public testing::Test
{
protected:
    // The stack is a field, so it is built before this body runs and destroyed after the
    // destructor's body. The services are therefore set for its use in a test, not for its
    // construction or destruction.
    Notifications()
    {
        UI::TNSTarget::SetServices(&game);
        SetGameTextServices(&titles);
    }
    ~Notifications() override
    {
        SetGameTextServices(nullptr);
        UI::TNSTarget::SetServices(nullptr);
    }

    // The wide text is gone when this returns, yet tests read it back later, so they rely on
    // AddToQueue keeping its own copy.
    void Queue(UI::eTNSTypes type, const char* text)
    {
        std::vector<unsigned short> wide = Wide(text);
        UI::stTNSParams params;
        params.type = type;
        params.message = wide.data();
        stack.AddToQueue(params);
    }
    // The movie's calls since the last look.
    Lines Movie()
    {
        // The whole log is cleared, not only the calls returned, so each look shows just what
        // happened since the one before.
        Lines calls = host.Calls("call");
        host.calls.clear();
        return calls;
    }
    std::string Text(const char* name) { return Fetched(movie, name); }
    // Refreshes until the stack next asks the movie for something.
    int RefreshUntilCall(int most = 1000)
    {
        // The result counts the refresh that made the call. The log must be empty on entry, or the
        // first pass returns 1 for an old call. When nothing comes within the limit the result is
        // -1.
        for (int n = 1; n <= most; ++n)
        {
            stack.Refresh();
            if (!host.Calls("call").empty())
                return n;
        }
        return -1;
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeGame game;
    Titles titles;
    UI::TNSTarget stack;
};

TEST_F(Notifications, ThreeQueuedShowTwoAfterEachAddAnimationAndTheThirdAfterATimeOut)
{
    // Quarters add up exactly in a float, so the count below is precise: 20 refreshes bring 5 s
    // down to 0 and the 21st takes it below. Two of them have passed before the counting starts,
    // which leaves 19.
    game.dt = 0.25f;
    Queue(UI::kTNSCurfew, "one");
    Queue(UI::kTNSDoor, "two");
    Queue(UI::kTNSOther, "three");
    EXPECT_TRUE(Movie().empty()) << "nothing shows before a refresh";

    stack.Refresh();
    EXPECT_EQ(Movie(), Lines{"call Engine_addMessage_Flash _root.TNS 1 3"});
    // Until the movie reports its animation done, nothing more moves.
    stack.Refresh();
    EXPECT_TRUE(Movie().empty());
    movie.Write("TNS_messageAdded", "");
    stack.Refresh();
    EXPECT_EQ(Movie(), Lines{"call Engine_addMessage_Flash _root.TNS 1 3"});
    movie.Write("TNS_messageAdded", "");
    EXPECT_EQ(Text("TNS_contentText_0"), "one");
    EXPECT_EQ(Text("TNS_contentText_1"), "two");

    // Both slots full: the third waits for the first to run out its 5 s,
    // of which half a second went by on the two refreshes above; it goes
    // once its time is below 0, not at 0.
    EXPECT_EQ(RefreshUntilCall(), 19);
    // In a removal the last number is the slot, here the oldest at 0. In an add it is the class of
    // the type.
    EXPECT_EQ(Movie(), Lines{"call Engine_deleteMessage_Flash _root.TNS 1 0"});
    // The remaining notification moves down a slot as soon as the removal starts, before the movie
    // reports it done.
    EXPECT_EQ(Text("TNS_contentText_0"), "two");
    stack.Refresh();
    EXPECT_TRUE(Movie().empty()) << "the removal animation holds the add";
    movie.Write("TNS_messageDeleted", "");
    stack.Refresh();
    EXPECT_EQ(Movie(), Lines{"call Engine_addMessage_Flash _root.TNS 1 3"});
    EXPECT_EQ(Text("TNS_contentText_1"), "three");
    EXPECT_EQ(game.sounds, (Lines{"UI_TNS_OPEN", "UI_TNS_OPEN", "UI_TNS_CLOSE", "UI_TNS_OPEN"}));
}

TEST_F(Notifications, AMoreUrgentClassReplacesTheOldestShown)
{
    Queue(UI::kTNSCurfew, "curfew");
    Queue(UI::kTNSDoor, "door");
    // Fills both slots, reporting each add so that the next one is not held back.
    for (int i = 0; i < 2; ++i)
    {
        stack.Refresh();
        movie.Write("TNS_messageAdded", "");
    }
    Movie();
    // An opportunity is of class 0 and the door of class 3, and the lower class is the more
    // urgent.
    Queue(UI::kTNSOpportunity, "opportunity");
    EXPECT_TRUE(stack.HasHigherPriorityMessageInQueue());
    stack.Refresh();
    // The replacement is a single add with no removal call. The curfew drops out, the door moves
    // to slot 0 and the newcomer takes slot 1.
    EXPECT_EQ(Movie(), Lines{"call Engine_addMessage_Flash _root.TNS 1 0"});
    EXPECT_EQ(Text("TNS_contentText_0"), "door");
    EXPECT_EQ(Text("TNS_contentText_1"), "opportunity");
    // A class no more urgent than the newest shown waits.
    movie.Write("TNS_messageAdded", "");
    // This type is also of class 0, like the opportunity now shown as the newest. An equal class
    // does not push anything out.
    Queue(UI::kTNSTavCriticalStage, "critical");
    EXPECT_FALSE(stack.HasHigherPriorityMessageInQueue());
}

TEST_F(Notifications, TheSmallestTypeShowsFirstAndTheTitleFollowsTheNewest)
{
    // The less urgent one is queued first on purpose, so the order shown can only come from the
    // types.
    Queue(UI::kTNSCurfew, "curfew");
    Queue(UI::kTNSOpportunity, "opportunity");
    EXPECT_EQ(Text("TNS_title"), "") << "nothing displayed";
    stack.Refresh();
    EXPECT_EQ(Text("TNS_contentText_0"), "opportunity");
    EXPECT_EQ(Text("TNS_title"), "<TNS_opportunity>");
    movie.Write("TNS_messageAdded", "");
    stack.Refresh();
    EXPECT_EQ(Text("TNS_contentText_1"), "curfew");
    EXPECT_EQ(Text("TNS_title"), "<TNS_curfew>");
    // Fetching again gives the same text, so a read does not use it up.
    EXPECT_EQ(Text("TNS_contentText_1"), "curfew");
}

TEST(NotificationTypes, TypesPastTheTableAreOtherAndClassThree)
{
    // The cases sit on both edges of each class: 0 to 4, 5 to 10, 11 to 13, and 14 upward. Values
    // from 24 on, and negative ones, get the general title and class 3.
    const struct
    {
        int type;
        int flashType;
        const char* title;
    } cases[] = {
        {0, 0, "<TNS_tavCriticalStage>"}, {4, 0, "<TNS_missingIngredient>"},
        {5, 1, "<TNS_tutorial>"},         {10, 1, "<TNS_tutorial>"},
        {11, 2, "<TNS_skillLevelUp>"},    {13, 2, "<TNS_workRelatedEvent>"},
        {14, 3, "<TNS_moodMoodlets>"},    {23, 3, "<TNS_door>"},
        {24, 3, "<TNS_other>"},           {25, 3, "<TNS_other>"},
        {-1, 3, "<TNS_other>"},
    };
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeGame game;
    Titles titles;
    UI::TNSTarget::SetServices(&game);
    SetGameTextServices(&titles);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // A new stack for each case, so no slot is taken and no animation is pending from the case
        // before.
        UI::TNSTarget one;
        // Removes what the construction recorded, leaving only the add to compare.
        host.calls.clear();
        // The message is left at its default, so the text shown must be empty and not missing.
        UI::stTNSParams params;
        params.type = static_cast<UI::eTNSTypes>(c.type);
        one.AddToQueue(params);
        one.Refresh();
        EXPECT_EQ(host.Calls("call"), Lines{"call Engine_addMessage_Flash _root.TNS 1 " + std::to_string(c.flashType)});
        EXPECT_EQ(Fetched(movie, "TNS_title"), c.title);
        EXPECT_EQ(Fetched(movie, "TNS_contentText_0"), "") << "neither text nor pointer";
    }
    SetGameTextServices(nullptr);
    UI::TNSTarget::SetServices(nullptr);
}

TEST_F(Notifications, WhilePausedNothingIsAddedTimesOutOrCountsDown)
{
    Queue(UI::kTNSCurfew, "one");
    stack.Refresh();
    movie.Write("TNS_messageAdded", "");
    Movie();
    // Paused only once the first notification is up, so both its countdown and the adding of the
    // second are put to the test.
    game.paused = true;
    Queue(UI::kTNSDoor, "two");
    // At 0.1 s a refresh this would be 20 s, four times the display time, so a countdown running
    // on would surely show.
    for (int i = 0; i < 200; ++i)
        stack.Refresh();
    EXPECT_TRUE(Movie().empty());
    // Still the full 5 s: the refresh that shows a notification takes nothing off its time.
    EXPECT_FLOAT_EQ(stack.GetDisplayed().at(0)->remaining, 5.0f);
    EXPECT_EQ(stack.GetQueuedCount(), 1u);
}

TEST_F(Notifications, ABurstOfTenHalvesTheFirstDisplayOnly)
{
    for (int i = 0; i < 10; ++i)
        Queue(UI::kTNSCurfew, "burst");
    std::vector<float> times;
    // With no time passing, each reading is the time a notification was given, not what is left of
    // it. With ten waiting, the first gets half of 5 s, which is 2.5.
    game.dt = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        stack.Refresh();
        movie.Write("TNS_messageAdded", "");
        times.push_back(stack.GetDisplayed().back()->remaining);
    }
    EXPECT_EQ(times, (std::vector<float>{2.5f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}));
    EXPECT_EQ(stack.GetDisplayed().size(), 2u);
}

TEST_F(Notifications, TheMoviesRequestsAndAnswers)
{
    EXPECT_EQ(movie.Read("TNS_exists"), "loaded");
    EXPECT_EQ(movie.Read("TNS_numMessageMax"), "2");
    // The movie's ready message does two things: it marks the stack as ready and is answered with
    // the init call, checked below.
    movie.Write("qlm7_text_notification_system_ready", "");
    EXPECT_TRUE(stack.IsFlashReady());
    stack.ScreenToTop();
    EXPECT_EQ(Movie(), (Lines{"call Engine_Init_Flash _root.TNS 0", "call Engine_setScreenToTop_Flash _root.TNS 0"}));

    // A removal for an index with nothing, or during an animation, is
    // dropped, not kept for later.
    movie.Write("TNS_numMessageToDelete", "0");
    Queue(UI::kTNSCurfew, "one");
    stack.Refresh();
    // This request falls within the add animation. The refresh after the report finds nothing to
    // remove, which shows that it was not stored.
    movie.Write("TNS_numMessageToDelete", "0");
    EXPECT_EQ(Movie(), Lines{"call Engine_addMessage_Flash _root.TNS 1 3"});
    movie.Write("TNS_messageAdded", "");
    stack.Refresh();
    EXPECT_TRUE(Movie().empty());
    // Hovering takes the buttons and a removal gives them back.
    movie.Write("TNS_mouseOver", "");
    // Taking the buttons shows up as one filter registered with the host.
    EXPECT_EQ(host.filters.size(), 1u);
    // Now that the stack is idle, the removal happens on the write itself, without a refresh.
    movie.Write("TNS_numMessageToDelete", "0");
    EXPECT_EQ(Movie(), Lines{"call Engine_deleteMessage_Flash _root.TNS 1 0"});
    EXPECT_TRUE(host.filters.empty());
    EXPECT_TRUE(stack.GetDisplayed().empty());
}

TEST(NotificationServices, ProducersReachTheLevelsStackOnly)
{
    RecordingUIHost host;
    FakeGame game;
    UI::TNSTarget::SetServices(&game);
    UI::NotificationDialogServices services;
    UI::stTNSParams params;
    EXPECT_FALSE(services.HasNotificationTarget()) << "outside a level";
    // Dropped, since no stack is registered yet. The count of 1 further down shows that it was not
    // kept for the stack that comes later.
    services.AddToQueue(params);
    auto stack = std::make_shared<UI::TNSTarget>();
    UI::SetNotificationStack(stack);
    EXPECT_TRUE(services.HasNotificationTarget());
    services.AddToQueue(params);
    EXPECT_EQ(stack->GetQueuedCount(), 1u);
    // Unregistered before the game services are withdrawn. The local pointer still keeps the stack
    // alive until the test ends.
    UI::SetNotificationStack(nullptr);
    UI::TNSTarget::SetServices(nullptr);
}

} // namespace
