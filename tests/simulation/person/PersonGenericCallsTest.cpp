// The generic call's households as the town keeps them.
#include "simulation/person/PersonGenericCalls.h"
#include "simulation/town/Family.h"
#include "simulation/town/Neighbor.h"
#include "simulation/town/Neighborhood.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

namespace
{

class TownHouseholds : public testing::Test
{
protected:
    TownHouseholds() { SetNeighborhood(&town); }
    ~TownHouseholds() override { SetNeighborhood(nullptr); }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]})"};
    Neighborhood town;
    PersonGenericCalls calls;
};

// A record taken out of its household without deleting the household still
// names it; putting it back (as a failed move does) must work all the same.
TEST_F(TownHouseholds, ARecordGoesBackIntoTheHouseholdItLeft)
{
    Neighbor* record = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(5001));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(calls.FamilyExists(3));
    ASSERT_TRUE(calls.MakeNewFreePlayFamily(3));
    EXPECT_EQ(calls.AddToFamily(record, 3), 0);
    EXPECT_EQ(calls.CountFamilyMembers(3), 1);
    EXPECT_EQ(calls.RemoveFromFamily(record, false), 0);
    EXPECT_EQ(calls.CountFamilyMembers(3), 0);
    EXPECT_EQ(calls.AddToFamily(record, 3), 0);
    EXPECT_EQ(calls.CountFamilyMembers(3), 1);
    EXPECT_NE(calls.AddToFamily(record, 3), 0) << "already a member";
    EXPECT_NE(calls.AddToFamily(record, 99), 0) << "no such household";
}

} // namespace
