/*
 * Checks how the game layer is started and ended: which managers and services Globs makes, in
 * which order, and that repeated calls change nothing. The fixture's subsystem hooks write a line
 * to log for each step, and the tests compare that log with the expected sequences and then ask
 * the global getters what exists. InitGameSingletons and ResetGameSingletons frame the simulated
 * world and its managers, while Startup and Shutdown frame the longer-lived services such as the
 * object folder and the sound player. The sound source parameters and the save version are checked
 * on their own at the end.
 */
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "tests/simulation/town/GlobsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using globstest::GameLayer;
using Log = std::vector<std::string>;

// The order is part of the contract: the managers and the world come first, and the build steps
// run once they all exist.
const Log kCreation = {
    "new careerData",   "new relationship",  "world",          "new reward",
    "new conversation", "new socialRule",    "new spawner",    "new weather",
    "new progression",  "new event",         "new socialData", "new socialTests",
    "new callbacks",    "new topicTests",    "build moodlets", "build opportunities",
    "build skills",     "build socialRules",
};

// What the build steps made is released first, while the managers are still there, and in the
// order it was built. The world goes next, and then the managers in exact reverse of their
// creation.
const Log kDestruction = {
    "release moodlets",   "release opportunities", "release skills",     "release socialRules", "no world",
    "delete topicTests",  "delete callbacks",      "delete socialTests", "delete socialData",   "delete event",
    "delete progression", "delete weather",        "delete spawner",     "delete socialRule",   "delete conversation",
    "delete reward",      "delete relationship",   "delete careerData",  "singletons buildBuy", "singletons world",
};

// Uses EXPECT throughout, so one run reports all the getters that still return something and not
// just the first.
void ExpectGameLayerEmpty()
{
    EXPECT_EQ(GetHouse(), nullptr);
    EXPECT_EQ(GetSimulator(), nullptr);
    EXPECT_EQ(GetObjectModule(), nullptr);
    EXPECT_EQ(GetAlarmManager(), nullptr);
    EXPECT_EQ(GetCareerDataManager(), nullptr);
    EXPECT_EQ(GetRelationshipManager(), nullptr);
    EXPECT_EQ(GetRewardManager(), nullptr);
    EXPECT_EQ(GetConversationManager(), nullptr);
    EXPECT_EQ(GetSocialRuleManager(), nullptr);
    EXPECT_EQ(Globs::GetManager(GameManager::kSpawner), nullptr);
    EXPECT_EQ(GetWeatherManager(), nullptr);
    EXPECT_EQ(GetTownProgressionManager(), nullptr);
    EXPECT_EQ(Globs::GetManager(GameManager::kEvent), nullptr);
    EXPECT_EQ(GetSocialManagerData(), nullptr);
    EXPECT_EQ(GetSocialTests(), nullptr);
    EXPECT_EQ(GetSocialCallbacks(), nullptr);
    EXPECT_EQ(GetActiveTopicTests(), nullptr);
    EXPECT_EQ(GetCommunityEventManager(), nullptr);
}

TEST_F(GameLayer, IsMadeAndEndedInItsOrdersOnceHoweverOftenAsked)
{
    Globs::InitGameSingletons();
    EXPECT_EQ(log, kCreation);
    // The log is not cleared in between, so a second creation would append to it and break the
    // comparison.
    Globs::InitGameSingletons();
    EXPECT_EQ(log, kCreation);

    log.clear();
    Globs::ResetGameSingletons();
    EXPECT_EQ(log, kDestruction);
    Globs::ResetGameSingletons();
    EXPECT_EQ(log, kDestruction);
}

TEST_F(GameLayer, HasTheSimulatedWorldAfterInitAndNothingAfterReset)
{
    // Checked before the start as well, so that what is found afterwards was made by
    // InitGameSingletons and not left by an earlier test.
    ExpectGameLayerEmpty();
    Globs::InitGameSingletons();
    ASSERT_NE(GetHouse(), nullptr);
    EXPECT_NE(GetSimulator(), nullptr);
    // The global getter and the class's own accessor must lead to the same module.
    EXPECT_EQ(GetObjectModule(), ObjectModule::Get());
    EXPECT_NE(GetObjectModule(), nullptr);
    EXPECT_NE(GetAlarmManager(), nullptr);
    EXPECT_NE(GetCareerDataManager(), nullptr);
    EXPECT_NE(GetActiveTopicTests(), nullptr);
    // Community events are never set up, even with a subsystem willing to.
    EXPECT_EQ(GetCommunityEventManager(), nullptr);

    Globs::ResetGameSingletons();
    ExpectGameLayerEmpty();
}

TEST_F(GameLayer, LeavesManagersOfMissingSubsystemsNull)
{
    // Without hooks the social subsystem makes nothing and its getters stay null, while career
    // data, which another subsystem makes, is not affected.
    SetGameHooks(GameSubsystem::kSocial, nullptr);
    Globs::InitGameSingletons();
    EXPECT_EQ(GetRelationshipManager(), nullptr);
    EXPECT_EQ(GetSocialTests(), nullptr);
    EXPECT_NE(GetCareerDataManager(), nullptr);
    Globs::ResetGameSingletons();
    // The log still holds both the creation and the reset, so this also shows that nothing social
    // is released that was never made.
    for (const std::string& line : log)
        EXPECT_EQ(line.find("social"), std::string::npos) << line;
}

TEST_F(GameLayer, ServicesStartOnceAndStopWithTheSaveFile)
{
    Globs::Startup();
    // The second call must do nothing. Otherwise the log below would hold the sound player and the
    // tuning steps twice.
    Globs::Startup();
    EXPECT_TRUE(Globs::m_isStartupInit);
    EXPECT_NE(GetObjectFolder(), nullptr);
    EXPECT_NE(GetSoundPlayer(), nullptr);
    EXPECT_EQ(log, (Log{"new sound", "tuning commodity", "tuning passiveInfluence", "tuning traits"}));

    log.clear();
    // The save file is handed over to the globals: the test keeps no pointer to it, and Shutdown
    // has to leave the getter null.
    SetNghResFile(new NghResFile);
    Globs::Shutdown();
    EXPECT_FALSE(Globs::m_isStartupInit);
    EXPECT_EQ(log, (Log{"delete sound"}));
    EXPECT_EQ(GetSoundPlayer(), nullptr);
    EXPECT_EQ(GetNghResFile(), nullptr);
    EXPECT_EQ(GetObjectFolder(), nullptr);
}

TEST_F(GameLayer, SoundSourceParametersStopAtTwentyOne)
{
    struct Case
    {
        int index;
        int result;
        int out;
    };
    // The fixture answers 300 plus the index. 20 is the last index passed on; from 21 the result
    // is 0 and out keeps its -7, so callers must look at the result before they use out.
    for (const Case& c : {Case{0, 1, 300}, Case{20, 1, 320}, Case{21, 0, -7}, Case{40, 0, -7}})
    {
        int out = -7;
        EXPECT_EQ(BoxxGlobalGetSourceParamValue(3, c.index, &out), c.result) << c.index;
        EXPECT_EQ(out, c.out) << c.index;
    }
}

TEST(GameLayerVersion, SavesAtTheCurrentVersion)
{
    // Raising the version means checking the stream code and the save tests that name 226 as the
    // current one.
    EXPECT_EQ(GetSaveFileVersion(), 226);
}

} // namespace
