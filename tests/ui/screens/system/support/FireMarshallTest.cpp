// The fire code as the build tools meet it: the stages a filling lot passes,
// one warning a launch, placement refused at the limit, the reset below the
// second stage, the fire asked of the HUD layer, and building past the code.
#include "ui/screens/system/support/UISimulatorSupport.h"

#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/hud/FakeHUDGame.h"
#include "ui/core/screens/GameData.h"
#include "ui/screens/system/hud/H2DTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Marshall = UISimulatorSupport::FireMarshall;
using Warnings = std::vector<std::string>;

class FireCode : public testing::Test
{
protected:
    // The members are built before this body runs, so the game is whole when it is installed; the
    // destructor takes it out before the game goes.
    FireCode() { SetHUDServices(&game); }
    ~FireCode() override { SetHUDServices(nullptr); }

    // Updates at each meter reading in turn.
    void Readings(Marshall& marshall, std::initializer_list<float> values)
    {
        for (float value : values)
        {
            game.meter = value;
            marshall.UpdateFireCode();
        }
    }
    // Returns what one launch showed and nothing older, because the list is cleared first.
    Warnings Launch(Marshall& marshall)
    {
        game.warnings.clear();
        marshall.LaunchWarnings();
        return game.warnings;
    }

    hudtest::FakeHUDGame game;
};

TEST_F(FireCode, TheFirstStageStartsAbove090)
{
    struct Row
    {
        float value;
        bool warned;
    };
    // The stage needs a reading strictly above 0.90: 0.90 itself stays silent and 0.9001 warns.
    for (const Row& row : {Row{0.90f, false}, Row{0.9001f, true}, Row{0.5f, false}})
    {
        // The meter is zeroed before the marshall is built, because a stage already reached at
        // construction counts as passed and would give no warning.
        game.meter = 0.0f;
        Marshall marshall;
        Readings(marshall, {row.value});
        EXPECT_EQ(marshall.IsWarningPending(1), row.warned) << row.value;
    }
}

TEST_F(FireCode, PlacementStopsAtTheLimitAndShowsAWaitingWarning)
{
    struct Row
    {
        float value;
        bool allowed;
    };
    // All three readings lie above 0.90, so the first warning waits in each row, while placement
    // is refused from 1.0 upwards.
    for (const Row& row : {Row{1.0f, false}, Row{0.9999f, true}, Row{1.2f, false}})
    {
        game.meter = 0.0f;
        Marshall marshall;
        Readings(marshall, {row.value});
        game.warnings.clear();
        EXPECT_EQ(marshall.AllowPlacement(), row.allowed) << row.value;
        EXPECT_EQ(game.warnings, Warnings{"firecode_text_1"}) << "placement launches in every case";
    }
}

TEST_F(FireCode, ALotThatJumpsPastTheStagesWarnsOnceAnUpdateAndThenCounts)
{
    Marshall marshall;
    // 0.99 lies past all three stages, yet one update raises one stage. Three updates bring the
    // three warnings, and the two after them make the over-limit count 2.
    Readings(marshall, {0.99f});
    EXPECT_TRUE(marshall.IsWarningPending(1));
    EXPECT_FALSE(marshall.IsWarningPending(2));
    Readings(marshall, {0.99f});
    EXPECT_TRUE(marshall.IsWarningPending(2));
    Readings(marshall, {0.99f});
    EXPECT_TRUE(marshall.IsWarningPending(3));
    EXPECT_EQ(marshall.GetOverLimitCount(), 0);
    Readings(marshall, {0.99f, 0.99f});
    EXPECT_EQ(marshall.GetOverLimitCount(), 2);

    // Waiting warnings come out in stage order, one a launch, and a fourth launch finds none left.
    EXPECT_EQ(Launch(marshall), Warnings{"firecode_text_1"});
    EXPECT_EQ(Launch(marshall), Warnings{"firecode_text_2"});
    EXPECT_EQ(Launch(marshall), Warnings{"firecode_text_3"});
    EXPECT_TRUE(Launch(marshall).empty());
}

TEST_F(FireCode, FallingBelowTheSecondStageWarnsAgainOnTheNextRise)
{
    Marshall marshall;
    Readings(marshall, {0.96f, 0.96f, 0.96f, 0.96f});
    EXPECT_TRUE(marshall.IsThirdStage());
    // Three launches use up the three waiting warnings, so the one seen at the end can come only
    // from the new rise.
    Launch(marshall);
    Launch(marshall);
    Launch(marshall);
    // 0.93 is below the second stage but still above the first. The count and the upper stages
    // reset while the first stays passed, so the rise to 0.96 warns with the second text and not
    // the first.
    Readings(marshall, {0.93f});
    EXPECT_FALSE(marshall.IsAbove95());
    EXPECT_FALSE(marshall.IsThirdStage());
    EXPECT_EQ(marshall.GetOverLimitCount(), 0);
    EXPECT_TRUE(marshall.IsAbove90());
    Readings(marshall, {0.96f});
    EXPECT_EQ(Launch(marshall), Warnings{"firecode_text_2"});
}

TEST_F(FireCode, AValueAlreadyThereWhenTheScreenOpensIsNotWarnedFor)
{
    game.meter = 0.96f;
    Marshall marshall;
    EXPECT_TRUE(marshall.IsAbove90());
    EXPECT_TRUE(marshall.IsAbove95());
    // Built at 0.96, the marshall takes stages one and two as passed, so its first update goes
    // straight to the third warning.
    marshall.UpdateFireCode();
    EXPECT_FALSE(marshall.IsWarningPending(1));
    EXPECT_FALSE(marshall.IsWarningPending(2));
    EXPECT_TRUE(marshall.IsWarningPending(3));
}

class FireRequest : public FireCode
{
protected:
    // The host is built before a test body makes its H2DTarget and goes after it.
    RecordingUIHost host;
};

TEST_F(FireRequest, ALotKeptOverTheCodeAsksTheHUDLayerForAFire)
{
    H2DTarget layer;
    Marshall marshall;
    // Three updates pass the stages and the fourth counts one over the limit. The fifth, below,
    // makes the count two, which is enough to ask for the fire.
    Readings(marshall, {0.97f, 0.97f, 0.97f, 0.97f});
    marshall.EnforceFireCode();
    EXPECT_FALSE(layer.GetStartFire()) << "one update over the third stage is not enough";
    Readings(marshall, {0.97f});
    marshall.EnforceFireCode();
    EXPECT_TRUE(layer.GetStartFire());
}

TEST_F(FireRequest, BuildingPastTheCodeReadsTheFullMeterAs097AndAsksForNoFire)
{
    H2DTarget layer;
    game.buildPast = true;
    Marshall marshall;
    game.meter = 1.2f;
    EXPECT_FLOAT_EQ(marshall.GetCompositeFireValue(), 0.97f);
    // Six updates would be more than enough for a fire at a plain 0.97; building past the code
    // must hold the request back however long the lot stays full.
    Readings(marshall, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f});
    EXPECT_TRUE(marshall.AllowPlacement());
    marshall.EnforceFireCode();
    EXPECT_FALSE(layer.GetStartFire());
    game.meter = 0.99f;
    EXPECT_FLOAT_EQ(marshall.GetCompositeFireValue(), 0.99f) << "below the limit the meter reads as it is";
}

} // namespace
