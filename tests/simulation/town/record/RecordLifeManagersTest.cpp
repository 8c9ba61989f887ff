// The record's stored opportunity and reward managers.
#include "simulation/town/record/RecordLifeManagers.h"

#include "simulation/objects/object/cXObject.h"

#include <gtest/gtest.h>

namespace
{

// Drives one StoredOpportunityManager through its target calls, where times and done flags are
// kept under a single id and interaction results under a pair of ids.
TEST(StoredOpportunityManagerTest, KeepsTimesAndCompletion)
{
    Simulation::Opportunities::StoredOpportunityManager opportunities;
    EXPECT_EQ(opportunities.GetTargetInteractionTime(12), 0);
    opportunities.SetTargetInteractionTime(12, 40);
    EXPECT_EQ(opportunities.GetTargetInteractionTime(12), 40);
    opportunities.SetTargetInteractionDone(12, true);
    EXPECT_EQ(opportunities.IsTargetInteractionDone(12), 1);
    opportunities.SetTargetInteractionDone(12, false);
    EXPECT_EQ(opportunities.IsTargetInteractionDone(12), 0);
    opportunities.SetTargetInteraction(3, 9, 77);
    // The lookup needs both numbers to match: 3 with 9 gives back the stored 77, while 3 with 8
    // gives 0.
    EXPECT_EQ(opportunities.HasOpportunityTargetInteraction(3, 9, nullptr), 77);
    EXPECT_EQ(opportunities.HasOpportunityTargetInteraction(3, 8, nullptr), 0);
}

} // namespace
