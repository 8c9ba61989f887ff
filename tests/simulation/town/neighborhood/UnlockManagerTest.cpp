/*
 * Checks that features start locked, that unlocking an unknown name needs the add flag, and that
 * registering a known name locks it again. The first tests each use a manager of their own. The
 * GameUnlocks fixture works on the shared one from GetUnlockManager and follows a ghost flag set
 * on a Neighbor through to an unlocked feature.
 */
#include "simulation/town/neighborhood/UnlockManager.h"

#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

const char* const kFeatures[] = {"MPGhost", "MPGhostNotified", "VovedOravi"};

TEST(UnlockManager, StartsWithTheThreeFeaturesLocked)
{
    UnlockManager unlocks;
    std::map<std::string, bool> listed(unlocks.begin(), unlocks.end());
    EXPECT_EQ(listed,
              (std::map<std::string, bool>{{"MPGhost", false}, {"MPGhostNotified", false}, {"VovedOravi", false}}));
    for (const char* name : kFeatures)
        EXPECT_FALSE(unlocks.IsFeatureUnlocked(name)) << name;
    EXPECT_STREQ(UnlockManager::gUnlockVovedOravi, "VovedOravi");
    EXPECT_STREQ(UnlockManager::gSectionName, "Unlocks");
}

TEST(UnlockManager, OnlyRegisteredFeaturesUnlockUnlessAdded)
{
    UnlockManager unlocks;
    // The second argument decides what happens to an unregistered name: false refuses it, true
    // adds it and unlocks it in the same call.
    EXPECT_FALSE(unlocks.UnlockFeature("Unheard", false));
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("Unheard"));
    EXPECT_EQ(std::distance(unlocks.begin(), unlocks.end()), 3) << "a refused name is not registered either";

    EXPECT_TRUE(unlocks.UnlockFeature("VovedOravi", false));
    EXPECT_TRUE(unlocks.IsFeatureUnlocked("VovedOravi"));
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("vovedoravi")) << "names are matched exactly";

    EXPECT_TRUE(unlocks.UnlockFeature("Unheard", true));
    EXPECT_TRUE(unlocks.IsFeatureUnlocked("Unheard"));
}

TEST(UnlockManager, RegisteringAgainLocks)
{
    UnlockManager unlocks;
    ASSERT_TRUE(unlocks.UnlockFeature("MPGhost", false));
    unlocks.RegisterFeature("MPGhost");
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("MPGhost"));
    unlocks.RegisterFeature("Later");
    EXPECT_FALSE(unlocks.IsFeatureUnlocked("Later"));
    EXPECT_TRUE(unlocks.UnlockFeature("Later", false));
}

// The game's manager is shared by every test: each leaves it as it found it.
class GameUnlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : kFeatures)
            held[name] = GetUnlockManager()->IsFeatureUnlocked(name);
        // Registering locks, so the test starts from a locked notice even if something earlier in
        // the process unlocked it.
        GetUnlockManager()->RegisterFeature("MPGhostNotified");
    }
    void TearDown() override
    {
        for (const auto& [name, unlocked] : held)
        {
            // Registering comes first because it is what locks; a feature held as unlocked is then
            // unlocked again. In the other order every feature would end up locked.
            GetUnlockManager()->RegisterFeature(name.c_str());
            if (unlocked)
                GetUnlockManager()->UnlockFeature(name.c_str(), false);
        }
    }
    std::map<std::string, bool> held;
};

TEST_F(GameUnlocks, ARecordBecomingAGhostUnlocksTheNotice)
{
    EXPECT_EQ(UnlockManager::GetInstance(), GetUnlockManager());
    // With no services set, the record's request still has to reach the game's manager.
    SetNeighborServices(nullptr);
    Neighbor record;
    record.SetIsGhost(false);
    EXPECT_FALSE(GetUnlockManager()->IsFeatureUnlocked("MPGhostNotified"));
    record.SetIsGhost(true);
    EXPECT_TRUE(GetUnlockManager()->IsFeatureUnlocked("MPGhostNotified"));
}

} // namespace
