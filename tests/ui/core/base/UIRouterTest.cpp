/*
 * Checks how names coming from the movie find the object that installed a command for them, and
 * which part of the name that object is given. MovieSide plays the movie's calls into the router,
 * while the test screens echo the name they receive, in their answer for a read and in the shared
 * log for a write.
 */
#include "ui/core/base/UIRouter.h"

#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/core/base/TestScreen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using uitest::Log;
using uitest::TestScreen;

// The three prefixed families and one plain name, each answered by its own
// object, with the movie on the far side of the router.
struct Router : ::testing::Test
{
    Router()
    {
        qd.InstallGetVariableCommand("qd:");
        uidb.InstallGetVariableCommand("uidb:");
        uidb.InstallSetVariableCommand("uidb:");
        audio.InstallSetVariableCommand("audio:");
        plain.InstallGetVariableCommand("hours");
        plain.InstallSetVariableCommand("hours");
        plain.InstallGetVariableCommand(longKey.c_str());
        // Drops lines left by earlier tests, since the log outlives each fixture.
        Log().clear();
    }

    // Declared first so that it exists before the router registers with it and is destroyed after
    // the router has removed itself.
    RecordingUIHost host;
    TestScreen qd{"QD"};
    TestScreen uidb{"UIDB"};
    TestScreen audio{"AUDIO"};
    TestScreen plain{"HUD"};
    const std::string longName = std::string(63, 'x') + "1234567";
    const std::string longKey = std::string(63, 'x');
    UIRouter router;
    MovieSide movie{router};
};

TEST_F(Router, ReadsReachThePrefixsObjectWithTheWholeName)
{
    struct Case
    {
        std::string name;
        std::optional<std::string> answer;
    };
    // Each answer repeats the full name, so "QD:qd:table:3:key" shows that the prefix was not
    // stripped. Plain names must match entirely: "hours2" does not reach "hours".
    const std::vector<Case> cases = {
        {"qd:table:3:key", "QD:qd:table:3:key"},
        {"qd:", "QD:qd:"},
        {"uidb:i:MEM_source", "UIDB:uidb:i:MEM_source"},
        {"hours", "HUD:hours"},
        // A read of "uidb" without its colon is a name of its own.
        {"uidbXkey", std::nullopt},
        {"qd", std::nullopt},
        {"hours2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movie.Read(c.name.c_str()), c.answer) << c.name;
}

TEST_F(Router, WritesTakeTheUidbFamilyByFourCharacters)
{
    struct Case
    {
        std::string name;
        std::string line;
    };
    // An empty line means that no object was called. That holds for "qd:table" too, because the
    // fixture installs only a read command for that prefix.
    const std::vector<Case> cases = {
        {"uidb:i:MAK_mode", "UIDB set uidb:i:MAK_mode=v"},
        {"uidbXkey", "UIDB set uidbXkey=v"},
        {"audio:DEF_Click", "AUDIO set audio:DEF_Click=v"},
        {"hours", "HUD set hours=v"},
        {"audio", ""},
        {"qd:table", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        Log().clear();
        movie.Write(c.name.c_str(), "v");
        EXPECT_EQ(Log(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.name;
    }
}

TEST_F(Router, ALongNameIsLookedUpByItsFirst63CharactersAndPassedWhole)
{
    ASSERT_EQ(longName.size(), 70u);
    // The answer is cut at the 32 bytes of a movie answer; what the object
    // was handed is in the log of a write instead.
    EXPECT_EQ(movie.Read(longName.c_str()), ("HUD:" + longName).substr(0, 31));
    // The fixture installs this key for reads only, so writes need an entry of their own.
    plain.InstallSetVariableCommand(longKey.c_str());
    movie.Write(longName.c_str(), "1");
    EXPECT_EQ(Log(), (std::vector<std::string>{"HUD set " + longName + "=1"}));
}

TEST_F(Router, TheRouterIsTheHostsHandlerWhileItLives)
{
    EXPECT_EQ(host.handler, &router);
    {
        UIRouter second;
        EXPECT_EQ(host.handler, &second);
    }
    // The second router's end clears the handler; it does not hand the place back to the first
    // router.
    EXPECT_EQ(host.handler, nullptr);
    EXPECT_EQ(host.Calls("handler"), (std::vector<std::string>{"handler set", "handler set", "handler removed"}));
}

TEST_F(Router, LocalisedTextsAreFetchedByTheNameAfterTheirPrefix)
{
    plain.InstallGetLocalizableCommand("TITLE");
    // Unlike reads, the object is given only "TITLE", without the prefix, as its answer
    // "HUD/TITLE" shows.
    EXPECT_EQ(movie.Fetch("getloc:TITLE"), std::u16string(u"HUD/TITLE"));
    EXPECT_EQ(movie.Fetch("getloc:OTHER"), std::nullopt);
}

} // namespace
