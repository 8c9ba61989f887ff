// The maker's logo against the recording host: only the movie ends it, its
// start plays the sound each time, and it holds every button while it lives.
#include "ui/screens/system/frontend/QZLTarget.h"

#include "engine/resource/EResourceManager.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace
{

// Runs the logo screen by writing its movie variables and calling Update, then reads back whether
// it is done, which sounds it played and which commands it holds. The played ids are global
// because the sound player is a lambda without captures, so the fixture clears them before each
// test.
std::vector<unsigned int> gPlayed;

class MakerLogo : public testing::Test
{
protected:
    MakerLogo()
    {
        gPlayed.clear();
        QZLTarget::SetSoundPlayer([](unsigned int id) { gPlayed.push_back(id); });
    }
    // Removes the player, so no later screen reports into this list.
    ~MakerLogo() override { QZLTarget::SetSoundPlayer(nullptr); }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
};

TEST_F(MakerLogo, OnlyTheMoviesEndFinishesItHoweverLongItRuns)
{
    QZLTarget logo;
    EXPECT_EQ(movie.Read("QZL_exists"), "loaded");
    // Far more frames than any logo lasts, to show there is no time limit.
    for (int frame = 0; frame < 100000; ++frame)
        logo.Update();
    for (const char* name : {"QZL_start", "QZL_select", "QZL_cancel", "QZL_square", "QZL_circle"})
    {
        movie.Write(name, "1");
        EXPECT_FALSE(logo.IsDone()) << name;
    }
    // The value is "0", so the write itself ends the logo, not what it says.
    movie.Write("QZL_end", "0");
    EXPECT_TRUE(logo.IsDone());
}

TEST_F(MakerLogo, EachStartPlaysTheLogoSoundAgain)
{
    QZLTarget logo;
    movie.Write("QZL_start", "");
    movie.Write("QZL_start", "");
    const unsigned int id = EResourceManager::CalcId(QZLTarget::kLogoSound, true);
    EXPECT_EQ(gPlayed, (std::vector<unsigned int>{id, id}));
}

TEST_F(MakerLogo, EveryCommandIsHeldWhileItLivesAndTheScreenGoesWithIt)
{
    std::set<int> all;
    // The filter must hold exactly commands 1 to 81.
    for (int c = 1; c <= 81; ++c)
        all.insert(c);
    {
        QZLTarget logo;
        EXPECT_TRUE(manager.IsScreenManaged(QZLTarget::kScreen));
        ASSERT_EQ(host.filters.size(), 1u);
        EXPECT_EQ(host.filters.begin()->second, all);
    }
    // Leaving the inner scope destroyed the logo, which must take its filter along.
    EXPECT_TRUE(host.filters.empty());
    EXPECT_TRUE(manager.IsUIScreenMarkedForUnloading(QZLTarget::kScreen));
}

} // namespace
