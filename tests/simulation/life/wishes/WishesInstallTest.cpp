// The wishes' record services: a record's own wishes manager, the selected
// tav the wishes are shown to, and the lifetime wish a record is given.
#include "simulation/life/wishes/WishesInstall.h"

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "tests/simulation/life/WishesFixture.h"

#include <gtest/gtest.h>

namespace
{

struct Household : HouseholdServices
{
    Neighbor* GetSelectedRecord() override { return selected; }
    Neighbor* selected = nullptr;
};

class WishesServices : public testing::Test
{
protected:
    WishesServices() : data(wishtest::Bytes())
    {
        SetNeighborServices(&services);
        SetHouseholdServices(&household);
        record.InitializeManagers();
        other.InitializeManagers();
    }
    ~WishesServices() override
    {
        SetHouseholdServices(nullptr);
        SetNeighborServices(nullptr);
    }
    wishtest::InstalledWishes data;
    Simulation::WishesNeighborServices services;
    Household household;
    Neighbor record{1, nullptr};
    Neighbor other{2, nullptr};
};

TEST_F(WishesServices, EachRecordHasItsOwnManagerAndOnlyTheSelectedOneIsShown)
{
    Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(&record);
    ASSERT_NE(wishes, nullptr);
    EXPECT_EQ(wishes->GetNeighbor(), &record);
    EXPECT_NE(Simulation::GetPersonWishesManager(&other), wishes);
    EXPECT_EQ(Simulation::GetPersonWishesManager(nullptr), nullptr);
    EXPECT_FALSE(services.IsSelectedPerson(&record));
    household.selected = &record;
    EXPECT_TRUE(services.IsSelectedPerson(&record));
    EXPECT_FALSE(services.IsSelectedPerson(&other));
    EXPECT_FALSE(services.IsSelectedPerson(nullptr));
}

// A lifetime wish the resource holds is set and not completed; one it lacks
// leaves none.
TEST_F(WishesServices, TheLifetimeWishGivenIsTheResourcesOrNone)
{
    Simulation::WishesManager::LifeState& life = Simulation::GetPersonWishesManager(&record)->GetLifeState();
    life.lifetimeWishCompleted = true;
    services.SetLifetimeWish(&record, 700);
    EXPECT_EQ(life.lifetimeWish.GetEventId(), 700);
    EXPECT_FALSE(life.lifetimeWishCompleted);
    for (int unknown : {0, 10, 600, -1, 0x10000 + 700})
    {
        services.SetLifetimeWish(&record, unknown);
        EXPECT_EQ(life.lifetimeWish.Get(), nullptr) << unknown;
    }
    services.SetLifetimeWish(nullptr, 700);
}

// The life rules' marriage news and the careers' end of a work day reach
// the record's own manager once the wishes are installed.
TEST_F(WishesServices, AMarriageEndedAndADayOverReachTheRecordsManager)
{
    Simulation::InstallWishesServices();
    record.InitializeManagers();
    Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(&record);
    ASSERT_NE(wishes, nullptr);
    wishes->GetLifeState().richSpouseGuid = 5;
    GetLifeServices().NotifySpouseChange(&record, &other, false);
    EXPECT_EQ(wishes->GetLifeState().richSpouseGuid, 0);
    GetLifeServices().WorkOrSchoolDayOver(&record);
    EXPECT_TRUE(wishes->GetLifeState().workDayOver);
    SetLifeServices(nullptr);
    SetNeighborServices(nullptr);
}

} // namespace
