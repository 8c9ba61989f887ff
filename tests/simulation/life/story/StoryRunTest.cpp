// Many seeded story actions of every household and tav kind on a small
// town: whatever runs, the town stays sound.
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/services/PersonServices.h"
#include "tests/simulation/life/story/StoryHouses.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace storytest;

// The run draws from these names and hands them to Make, so a name Make cannot turn into an action
// stops the test at its null check. The list has 14 entries, and at least 10 of them must have
// executed by the end.
const char* const kStoryNames[] = {"Create Household",   "Create and Move In",
                                   "Emigrate Household", "Add Tav",
                                   "Have Baby",          "Kill Tav",
                                   "Merge Households",   "Split Household",
                                   "Move In Household",  "Move In Household (new)",
                                   "Move Out Household", "Befriend",
                                   "Antagonize",         "Romance"};

class StoryRun : public StoryHouses
{
protected:
    // The player's couple on lot 1; families, exes, teens and a pregnancy on
    // lots 2 to 6; two households out of town; a boss, a coworker and a
    // spawned tav who must stay.
    void Build()
    {
        player = Household(1);
        Neighbor& me = Member(player, kAdultDays);
        Relate(me, Member(player, kAdultDays, true), LTR::kSpouse);
        Select(&me);
        // Taken once both members are in, because CheckTown compares the whole set: a tav gained
        // by the player's household fails the run just as a lost one does.
        playerMembers = Guids(player);

        FamilyImpl* family = Household(2);
        Neighbor& mother = Member(family, kAdultDays, true);
        Relate(mother, Member(family, kAdultDays), LTR::kSpouse);
        Member(family, kTeenDays);
        Member(family, 3);

        FamilyImpl* exes = Household(3);
        Relate(Member(exes, kYoungAdultDays), Member(exes, kYoungAdultDays, true), LTR::kEx);

        FamilyImpl* expecting = Household(4);
        Neighbor& pregnant = Member(expecting, kYoungAdultDays, true);
        Pregnant(pregnant);
        Relate(pregnant, Member(expecting, kElderDays), LTR::kPartner);

        FamilyImpl* workers = Household(5);
        Neighbor& boss = Member(workers, kAdultDays);
        Careers(boss).SetBossOf(0x7777, true, false);
        Neighbor& coworker = Member(Household(6), kAdultDays, true);
        Careers(coworker).SetCoworkerOf(0x7778, true, false);
        Neighbor& spawned = Member(workers, kElderDays, true);
        GetSpawnerManager().RegisterTav(Live(spawned), false);
        // GUIDs are kept rather than pointers, so CheckTown can look each tav up afresh and get
        // null for a record that is gone.
        held = {boss.GetGUID(), coworker.GetGUID(), spawned.GetGUID()};

        FamilyImpl* away = Household(kOutOfTown);
        Member(away, kAdultDays);
        Member(away, kAdultDays, true);
        Member(Household(LotsLayout::kOutOfTownLots[1]), kElderDays);
    }
    static std::set<int> Guids(const FamilyImpl* household)
    {
        std::set<int> guids;
        for (const FamilyMember& member : household->GetMembers())
            guids.insert(member.guid);
        return guids;
    }
    // Every rule of the run, after one action.
    void CheckTown(const std::string& what)
    {
        // Counts the households seen on each house lot. A new key starts at 0, so the first
        // household makes it 1 and a second on the same lot makes it 2 and fails.
        std::map<int, int> lots;
        for (FamilyImpl* household : GetNeighborhood()->GetFamilyList())
        {
            // This stands before the out-of-town skip, so the limit of six, unborn babies
            // included, binds households away from town too. Only the lot rules below are for
            // those in town.
            ASSERT_LE(household->CountMembersIncludingPregnancy(), 6) << what;
            const int lot = household->GetHouseNumber();
            if (LotsLayout::IsLotOutOfTown(lot))
                continue;
            ASSERT_TRUE(HouseholdTerms::IsHouseLot(lot)) << what << ": lot " << lot;
            ASSERT_EQ(++lots[lot], 1) << what << ": two households on lot " << lot;
        }
        ASSERT_EQ(Guids(player), playerMembers) << what;
        ASSERT_EQ(player->GetHouseNumber(), 1) << what;
        for (int guid : held)
        {
            Neighbor* tav = GetNeighborhood()->FindNeighborByGUID(guid);
            ASSERT_NE(tav, nullptr) << what;
            ASSERT_NE(tav->GetFamily(), nullptr) << what << ": a held tav left the town";
            ASSERT_FALSE(tav->IsGhost()) << what;
        }
    }

    FamilyImpl* player = nullptr;
    std::set<int> playerMembers;
    std::set<int> held;
};

TEST_F(StoryRun, AThousandRandomActionsKeepTheTownSound)
{
    // A name gets a key here only once an action of that kind has executed, so the size is the
    // number of kinds that really ran, not of those drawn.
    std::map<std::string, int> ran;
    for (unsigned run = 0; run < 1000; ++run)
    {
        // Run 0 builds the first town and every fiftieth run a new one, 20 in all. In between, the
        // actions pile up on one town: run 137 meets whatever runs 100 to 136 left behind, so its
        // seed alone does not bring its town back.
        if (run % 50 == 0)
        {
            ClearTown();
            Build();
        }
        SeedRand(run + 1);
        const char* name = kStoryNames[static_cast<unsigned>(Rand()) % std::size(kStoryNames)];
        Count();
        std::unique_ptr<StoryAction> action = Make(name);
        ASSERT_NE(action, nullptr) << name;
        // Victim and household are already chosen when Make returns, so these two checks come
        // before IsValid and Execute: even an action that turns out invalid may not have picked a
        // held tav.
        if (auto* kill = dynamic_cast<KillTav*>(action.get()); kill && kill->GetVictim())
        {
            ASSERT_EQ(held.count(kill->GetVictim()->GetGUID()), 0u) << "a held tav chosen to die";
        }
        if (auto* emigrate = dynamic_cast<EmigrateHousehold*>(action.get()); emigrate && emigrate->GetHousehold())
        {
            for (int guid : held)
                ASSERT_FALSE(emigrate->GetHousehold()->TestMember(guid)) << "a held tav's household emigrates";
        }
        if (!action->IsValid())
            continue;
        // The list is empty and the multiplier is dropped. The calls are here to run the scoring
        // code on whatever state the town has reached.
        std::vector<Demographic*> none;
        action->UpdateDemographics(none);
        action->GetMultiplier();
        action->Execute();
        ++ran[name];
        CheckTown(std::string(name) + " in run " + std::to_string(run));
        // A failed ASSERT in CheckTown returns from CheckTown alone. Without this test the loop
        // would go on with a broken town.
        if (HasFatalFailure())
            return;
    }
    // Most kinds had their turn.
    EXPECT_GE(ran.size(), 10u);
}

} // namespace
