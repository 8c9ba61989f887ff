/*
 * Checks the constant tables and static objects the simulation core starts with. Name lookups,
 * lifetime rewards, notification titles and school grades are sampled at chosen rows, so
 * reordering a table shows up here. Static queues and times are expected in their initial state,
 * and the last test follows a small ring queue and the startup call that empties the exclusion
 * list.
 */
#include "simulation/base/common/SimCoreStatics.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/tree/AlarmManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace
{

TEST(SimCoreStatics, NameLookupsIgnoreCaseAndAnswerZeroForStrangers)
{
    using namespace Simulation::Socializing;
    // The same name has a different id in each table, so ids from one must not be used with the
    // other.
    for (const char* creepy : {"Creepy", "creepy", "CREEPY"})
    {
        EXPECT_EQ(Commodity::ConvertNameToId(creepy), 3) << creepy;
        EXPECT_EQ(STC::ConvertNameToId(creepy), 6) << creepy;
    }
    // Neutral's real id is also the answer for an unknown name, so a 0 from this table does not
    // show whether the name was found.
    EXPECT_EQ(STC::ConvertNameToId("Neutral"), 0);
    // A shortened name and one with a trailing space both miss: the whole name has to match.
    for (const char* stranger : {"", "Creep", "Creepy ", "Unknown"})
    {
        EXPECT_EQ(Commodity::ConvertNameToId(stranger), 0) << stranger;
        EXPECT_EQ(STC::ConvertNameToId(stranger), 0) << stranger;
    }
    EXPECT_EQ(Commodity::ConvertNameToId(nullptr), 0);
    EXPECT_STREQ(LTR::kNameToIdTable[17].name.c_str(), "Spouse");
    // Ids are not row numbers: row 21 holds id 23.
    EXPECT_EQ(STC::kNameToIdTable[21].id, 23);
}

TEST(SimCoreStatics, ThresholdsRewardsAndStartValues)
{
    // Checked at compile time; const is removed first so that the bare type is tested.
    static_assert(std::is_unsigned_v<std::remove_const_t<decltype(kMinimumStirCrazyDurationInSeconds)>>);
    EXPECT_EQ(Simulation::Opportunities::sMaxTimeSpentWithoutAcceptingOpportunity, 21600u);
    // 604800 seconds are seven days of 86400.
    EXPECT_EQ(kMinimumStirCrazyDurationInSeconds, 604800u);

    const Simulation::LifetimeRewardLayout& first = Simulation::kLayoutLifetimeRewards[0];
    // The icon is stored as the id computed from its resource name, so the table must agree with
    // CalcId.
    EXPECT_EQ(first.icon, EResourceManager::CalcId("LR_STEEL_BLADDER"));
    EXPECT_EQ(first.cost, 5000u);
    EXPECT_STREQ(first.nameKey, "objectsdb/misc:LifeTimeReward.Steel_Bladder.Name");
    const Simulation::LifetimeRewardLayout& last = Simulation::kLayoutLifetimeRewards[15];
    EXPECT_EQ(last.youngestAgeGroup, 1);
    EXPECT_FLOAT_EQ(last.customValue, 1.5f);
    EXPECT_STREQ(last.descriptionKey, "objectsdb/misc:LifeTimeReward.Office_Hero.Description");
    EXPECT_EQ(Simulation::kLayoutLifetimeRewards[11].customValue, 0.85f);
    for (const auto& reward : Simulation::kLayoutLifetimeRewards)
        EXPECT_EQ(reward.mayBeBoughtAgain, 0);

    // These are shared static queues, so the check also relies on earlier tests in the same
    // process leaving them empty.
    EXPECT_TRUE(PersonQueues::s_RoutingQueue.IsEmpty());
    EXPECT_TRUE(PersonQueues::s_TrappedQueue.IsEmpty());
    EXPECT_EQ(AlarmManager::NullRepeatLength, GameTime());
    EXPECT_EQ(Simulation::Socializing::SocialManager::smWhenSomeoneAttemptedSocialWithPlayer, GameTime());
    EXPECT_EQ(sHackedAnimRef.id, 0u);
    EXPECT_EQ(GetAutonomyConstantsClient().GetBlock(), 2);
    EXPECT_EQ(sTheClient.GetBlock(), 3);
    EXPECT_EQ(SchoolGradeNameToIdTable[4].letterForm[0], 'F');
    EXPECT_EQ(SchoolGradeNameToIdTable[4].numberForm[0], '5');
}

TEST(SimCoreStatics, TutorialNotificationsShareOneTitle)
{
    for (int type = 5; type <= 10; ++type)
        EXPECT_STREQ(UI::GetTNSTitleKey(type), "TNS_tutorial") << type;
    EXPECT_STREQ(UI::GetTNSTitleKey(23), "TNS_door");
    EXPECT_STREQ(UI::GetTNSTitleKey(24), "TNS_other");
    EXPECT_STREQ(UI::TNSTypeNameToIdTable[0].name.c_str(), "Emergency - Tav Critical Stage");
}

TEST(SimCoreStatics, QueueAndExclusionList)
{
    // A queue of capacity 2 really holds two entries; no slot is sacrificed to tell full from
    // empty.
    Queue<int, 2> queue;
    EXPECT_TRUE(queue.Enqueue(1));
    EXPECT_TRUE(queue.Enqueue(2));
    EXPECT_FALSE(queue.Enqueue(3));
    int out = 0;
    EXPECT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out, 1);
    // Reuses the slot freed by the dequeue, so 3 must come out after 2.
    EXPECT_TRUE(queue.Enqueue(3));
    EXPECT_TRUE(queue.Dequeue(out));
    EXPECT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out, 3);
    EXPECT_FALSE(queue.Dequeue(out));
    // Seven passes through two slots take the ring past its end several times.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_TRUE(queue.Enqueue(i));
        EXPECT_TRUE(queue.Dequeue(out));
        EXPECT_EQ(out, i);
    }
    EXPECT_TRUE(queue.Enqueue(10));
    EXPECT_EQ(queue.Count(), 1u);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.Dequeue(out));

    int a = 0;
    // The address of a local int stands in for a waypoint. The test uses it just as a list entry
    // and does not read through it.
    WaypointExclusionList().push_back(reinterpret_cast<const WayPoint*>(&a));
    SimCoreStaticsStartup();
    EXPECT_TRUE(WaypointExclusionList().empty());
}

} // namespace
