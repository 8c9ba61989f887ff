#include "simulation/life/townlife/PartyManager.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerSocialHooks.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

#include <gtest/gtest.h>

namespace
{

using Simulation::PartyEvent;
using Simulation::PartyManager;

// A party that counts what it is told.
class CountedParty : public PartyEvent
{
public:
    explicit CountedParty(Simulation::ePartyType type = Simulation::ePartyType{2}) : mType(type) {}
    void Update() override { ++updates; }
    void Start() override
    {
        PartyEvent::Start();
        ++starts;
    }
    void End() override
    {
        PartyEvent::End();
        ++ends;
    }
    Simulation::ePartyType GetPartyType() const override { return mType; }

    int updates = 0;
    int starts = 0;
    int ends = 0;

private:
    Simulation::ePartyType mType;
};

class Parties : public ::testing::Test
{
protected:
    Parties()
    {
        Globs::pSimulator = &simulator;
        parties.Clear();
    }
    ~Parties() override
    {
        parties.Clear();
        Globs::pSimulator = nullptr;
    }

    cSimulator simulator;
    PartyManager& parties = PartyManager::GetInstance();
    Neighbor hostRecord{1, nullptr};
    Neighbor* host = &hostRecord;
};

// With the game's empty list an update only stores the hour, and nobody
// hosts or prepares a party.
TEST_F(Parties, TheEmptyListOnlyStoresTheHour)
{
    simulator.SetGlobal(0, 14);
    parties.Update();
    EXPECT_EQ(parties.GetLastGlobal(), 14);
    EXPECT_TRUE(parties.GetParties().empty());
    EXPECT_FALSE(parties.IsTavHostOfAParty(host, Simulation::kPartyTypeAny));
    EXPECT_FALSE(parties.IsTavPreparingAParty(host, Simulation::kPartyTypeAny));
    // The social tests ask the same list.
    Simulation::Careers::CareerSocialHooks socialTests;
    EXPECT_FALSE(socialTests.IsHostOfAParty(host, 2));
    EXPECT_FALSE(socialTests.IsPreparingAParty(host, Simulation::kPartyTypeAny));
}

// A party starts when its hour has come and it has an organiser; it ends and
// leaves the list when over, or at once without an organiser.
TEST_F(Parties, PartiesStartAndEndByTheirTimes)
{
    CountedParty party;
    party.SetOrganizer(host);
    party.SetStartTime(GameTime(1000));
    party.SetDuration(2);
    CountedParty orphan;
    orphan.SetStartTime(GameTime(0));
    parties.AddParty(&party);
    parties.AddParty(&orphan);

    parties.StartAndEndParties(GameTime(999));
    EXPECT_EQ(party.starts, 0);
    EXPECT_EQ(orphan.ends, 1) << "a party without an organiser ends at once";
    ASSERT_EQ(parties.GetParties().size(), 1u);
    EXPECT_TRUE(parties.IsTavPreparingAParty(host, Simulation::kPartyTypeAny));
    Simulation::Careers::CareerSocialHooks socialTests;
    EXPECT_TRUE(socialTests.IsPreparingAParty(host, Simulation::kPartyTypeAny)) << "the topic test asks this";

    parties.StartAndEndParties(GameTime(1000));
    EXPECT_EQ(party.starts, 1);
    EXPECT_FALSE(parties.IsTavPreparingAParty(host, Simulation::kPartyTypeAny));
    EXPECT_TRUE(parties.IsTavHostOfAParty(host, Simulation::ePartyType{2}));
    EXPECT_FALSE(parties.IsTavHostOfAParty(host, Simulation::ePartyType{3}));
    EXPECT_TRUE(socialTests.IsHostOfAParty(host, 2));
    EXPECT_EQ(parties.GetPartyHostedByTav(host, Simulation::kPartyTypeAny, Simulation::kPartyStarted), &party);

    parties.StartAndEndParties(GameTime(1000 + 2 * 3600 - 1));
    EXPECT_EQ(party.ends, 0);
    parties.StartAndEndParties(GameTime(1000 + 2 * 3600));
    EXPECT_EQ(party.ends, 1);
    EXPECT_TRUE(parties.GetParties().empty());
}

// An update runs the start-and-end pass only when the hour changed or it
// is forced, and updates every party each time.
TEST_F(Parties, AnUpdatePassesOnlyWhenTheHourChanges)
{
    CountedParty orphan;
    CountedParty hosted;
    hosted.SetOrganizer(host);
    hosted.SetStartTime(GameTime(0x7FFF0000));
    parties.AddParty(&hosted);
    parties.Update();
    EXPECT_EQ(hosted.updates, 1);
    parties.AddParty(&orphan);
    parties.Update();
    EXPECT_EQ(orphan.ends, 0) << "same hour: no pass";
    EXPECT_EQ(orphan.updates, 1);
    parties.ForceUpdate();
    parties.Update();
    EXPECT_EQ(orphan.ends, 1);
    EXPECT_EQ(hosted.updates, 3);
}

TEST(PartyEvent, QueriesAndLeaving)
{
    Simulation::PartyEvent party;
    Neighbor hostRecord(1, nullptr);
    Neighbor guestRecord(2, nullptr);
    Neighbor* host = &hostRecord;
    Neighbor* guest = &guestRecord;
    party.SetOrganizer(host);
    party.AddGuest(guest);
    party.AddGuest(host);
    party.AddGuest(guest);
    party.SetCommodity(Simulation::CommodityKind(3), 0.5f);
    EXPECT_TRUE(party.HasCommodity(Simulation::CommodityKind(3)));
    EXPECT_FLOAT_EQ(party.GetCommodity(Simulation::CommodityKind(3)), 0.5f);
    EXPECT_FALSE(party.HasCommodity(Simulation::CommodityKind(4)));
    EXPECT_FLOAT_EQ(party.GetCommodity(Simulation::CommodityKind(4)), 0.0f);

    party.RemoveFromParty(guest);
    EXPECT_TRUE(party.HasOrganizer());
    EXPECT_EQ(party.GetGuests().size(), 2u) << "the first entry of the guest goes";
    party.RemoveFromParty(host);
    EXPECT_FALSE(party.HasOrganizer());
    EXPECT_EQ(party.GetGuests(), std::vector<Neighbor*>{guest});

    // A long party near the end of the clock's range is not over at once.
    party.SetStartTime(GameTime(0x7FFFFFFF - 100));
    party.SetDuration(5);
    EXPECT_FALSE(party.IsTimeOver(GameTime(0x7FFFFFFF)));
}

} // namespace
