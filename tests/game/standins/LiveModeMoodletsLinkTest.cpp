// The game's moodlet list while a live-mode display is linked in: the calls
// reach the display while it is there, and the headless list otherwise.
#include "game/standins/ShellStandIns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The link's first callback reads this at each call, so a case can make the display come and go
// while the link itself stays constant.
bool gThere = false;
std::vector<std::string> gShown;

// The callbacks capture nothing, so what they see goes into the globals. The add callback leaves
// out its second argument and the last two, which is why its text is "add 7 -20 3" while the
// headless list's entry ends in " -".
const GameStandIns::LiveModeMoodletsLink kLink = {
    [] { return gThere; },
    [](unsigned int name, unsigned int, int effect, unsigned int hours, const unsigned short*, bool) {
        gShown.push_back("add " + std::to_string(name) + " " + std::to_string(effect) + " " + std::to_string(hours));
    },
    [](unsigned int name) { gShown.push_back("delete " + std::to_string(name)); },
    [](unsigned int name, unsigned int hours) {
        gShown.push_back("update " + std::to_string(name) + " " + std::to_string(hours));
    },
};

TEST(LiveModeMoodlets, TheDisplayGetsTheMoodletsWhileItIsThereAndTheHeadlessListOtherwise)
{
    struct Case
    {
        bool linked;
        bool there;
        std::vector<std::string> shown;
        std::vector<std::string> recorded;
    };
    // The middle row is the telling one: a link is set but reports no display, so all three calls
    // must still land in the headless list.
    const Case cases[] = {
        {false, false, {}, {"add 7 -20 3 -", "update 7 2", "delete 7"}},
        {true, false, {}, {"add 7 -20 3 -", "update 7 2", "delete 7"}},
        {true, true, {"add 7 -20 3", "update 7 2", "delete 7"}, {}},
    };
    for (const Case& c : cases)
    {
        gThere = c.there;
        gShown.clear();
        GameStandIns::SetLiveModeMoodletsLink(c.linked ? &kLink : nullptr);
        GameStandIns::GameMoodServices mood;
        mood.recordLiveMode = true;
        EXPECT_TRUE(mood.HasLiveModeTarget());
        mood.AddMoodletToLiveMode(7, 0, -20, 3, nullptr, false);
        mood.UpdateMoodletInLiveMode(7, 2);
        mood.DeleteMoodletFromLiveMode(7);
        EXPECT_EQ(gShown, c.shown) << c.linked << c.there;
        EXPECT_EQ(mood.liveModeCalls, c.recorded) << c.linked << c.there;
    }
    // The link is set through a free function and outlives each mood object, so it is cleared here
    // for the tests that follow.
    GameStandIns::SetLiveModeMoodletsLink(nullptr);
}

} // namespace
